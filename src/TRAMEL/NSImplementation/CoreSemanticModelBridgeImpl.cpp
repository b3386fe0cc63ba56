// The implementation object of CoreSemanticModelBridge.
#include "TRAMEL/NSImplementation/Implementations.h"
