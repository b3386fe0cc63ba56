// The state record of Diagram and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_DEFINE_RECORD(Diagram)

TRAMEL_BEGIN_COPY(Diagram)
  changedValue(this, s, td, sd, &T::getLocked, &T::setLocked);
  reference(this, s, td, sd, &T::getOwner, &T::setOwner);
  list(this, s, td, sd, &T::getOwnedTags);
  // No semantic model of its own: a diagram's is its owner.
  graphElementLists(this, s, td, sd);
  diagramElementValues(this, s, td, sd);
TRAMEL_END_COPY
