// The state record of ElementTag and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_DEFINE_RECORD(ElementTag)

TRAMEL_BEGIN_COPY(ElementTag)
  changedValue(this, s, td, sd, &T::getName, &T::setName);
  list(this, s, td, sd, &T::getElements);
TRAMEL_END_COPY
