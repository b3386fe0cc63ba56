// The implementation object of GraphEdge.
#include "TRAMEL/NSImplementation/Implementations.h"

TRAMEL_DEFINE_IMPLEMENTATION(GraphEdge)
