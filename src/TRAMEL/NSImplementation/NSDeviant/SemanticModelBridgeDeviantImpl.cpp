// The state record of SemanticModelBridge and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_BEGIN_COPY(SemanticModelBridge)
  changedValue<&T::getPresentation, &T::setPresentation>(this, s, td, sd);
TRAMEL_END_COPY
