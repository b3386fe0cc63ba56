// The implementation object of CoreSemanticModelBridge.
#include "TRAMEL/NSImplementation/Implementations.h"

TRAMEL_DEFINE_IMPLEMENTATION(CoreSemanticModelBridge)
