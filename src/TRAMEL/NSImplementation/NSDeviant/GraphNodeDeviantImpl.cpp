// The state record of GraphNode and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_BEGIN_COPY(GraphNode)
  graphElementValues(this, s, td, sd);
TRAMEL_END_COPY
