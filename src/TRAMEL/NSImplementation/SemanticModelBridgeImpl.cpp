// The implementation object of SemanticModelBridge.
#include "TRAMEL/NSImplementation/Implementations.h"

TRAMEL_DEFINE_IMPLEMENTATION(SemanticModelBridge)
