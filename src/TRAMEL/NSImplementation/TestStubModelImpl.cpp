// The implementation object of TestStubModel.
#include "TRAMEL/NSImplementation/Implementations.h"

TRAMEL_DEFINE_IMPLEMENTATION(TestStubModel)
