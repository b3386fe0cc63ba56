// The implementation object of TestStubModel.
#include "TRAMEL/NSImplementation/Implementations.h"
