// The implementation object of TerminalNode.
#include "TRAMEL/NSImplementation/Implementations.h"

TRAMEL_DEFINE_IMPLEMENTATION(TerminalNode)
