// The state record of ElementTag and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_BEGIN_COPY(ElementTag)
  changedValue<&T::getName, &T::setName>(this, s, td, sd);
  list<&T::getElements>(this, s, td, sd);
TRAMEL_END_COPY
