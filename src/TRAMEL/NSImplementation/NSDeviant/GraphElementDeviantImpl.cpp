// The state record of GraphElement and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_BEGIN_COPY(GraphElement)
  graphElementValues(this, s, td, sd);
TRAMEL_END_COPY
