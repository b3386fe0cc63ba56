// The state record of TerminalNode and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_BEGIN_COPY(TerminalNode)
  graphElementValues(this, s, td, sd);
TRAMEL_END_COPY
