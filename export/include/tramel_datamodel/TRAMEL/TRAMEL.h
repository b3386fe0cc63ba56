#pragma once
// The package as a host meets it: initialisation, the configuration entry and
// every handle and interface class.
#include "TRAMEL/Configuration.h"
#include "TRAMEL/Handles.h"
