// The implementation object of TerminalNode.
#include "TRAMEL/NSImplementation/Implementations.h"
