// The state record of GraphEdge and its copy.
#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

TRAMEL_DEFINE_RECORD(GraphEdge)

TRAMEL_BEGIN_COPY(GraphEdge)
  value(this, s, td, sd, &T::getPath, &T::setPath);
  reference(this, s, td, sd, &T::getSrcElement, &T::setSrcElement);
  reference(this, s, td, sd, &T::getDstElement, &T::setDstElement);
  graphElementValues(this, s, td, sd);
TRAMEL_END_COPY
