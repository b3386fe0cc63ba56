// The implementation object of GraphElement.
#include "TRAMEL/NSImplementation/Implementations.h"

TRAMEL_DEFINE_IMPLEMENTATION(GraphElement)
