#pragma once
// What every interface class of the package builds on: NIMBA's interface
// roots, deviants, sequences and failures, the package's forward declarations
// and its failure sites.
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "kesto/diagram/Point.h"
#include "TRAMEL/FailureSites.h"
#include "TRAMEL/Fwd.h"
