// The implementation object of GraphNode.
#include "TRAMEL/NSImplementation/Implementations.h"
