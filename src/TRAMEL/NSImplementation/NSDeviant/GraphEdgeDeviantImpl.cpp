// The state record of GraphEdge and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_BEGIN_COPY(GraphEdge)
  value<&T::getPath, &T::setPath>(this, s, td, sd);
  reference<&T::getSrcElement, &T::setSrcElement>(this, s, td, sd);
  reference<&T::getDstElement, &T::setDstElement>(this, s, td, sd);
  graphElementValues(this, s, td, sd);
TRAMEL_END_COPY
