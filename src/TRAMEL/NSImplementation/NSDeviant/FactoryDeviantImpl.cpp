// The state record of Factory and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_BEGIN_COPY(Factory)
  // No properties of its own.
TRAMEL_END_COPY
