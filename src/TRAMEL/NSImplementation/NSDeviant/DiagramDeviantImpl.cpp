// The state record of Diagram and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_BEGIN_COPY(Diagram)
  changedValue<&T::getLocked, &T::setLocked>(this, s, td, sd);
  reference<&T::getOwner, &T::setOwner>(this, s, td, sd);
  list<&T::getOwnedTags>(this, s, td, sd);
  // No semantic model of its own: a diagram's is its owner.
  graphElementLists(this, s, td, sd);
  diagramElementValues(this, s, td, sd);
TRAMEL_END_COPY
