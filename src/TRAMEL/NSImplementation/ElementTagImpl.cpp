// The implementation object of ElementTag.
#include "TRAMEL/NSImplementation/Implementations.h"

TRAMEL_DEFINE_IMPLEMENTATION(ElementTag)
