#pragma once
// The deviant record is public (Deviant's queries are inline).
#include "nimba/kernel/deviant/DeviantImpl.h"
#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
