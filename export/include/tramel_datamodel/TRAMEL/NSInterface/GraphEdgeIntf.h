#pragma once
#include "TRAMEL/NSInterface/GraphElementIntf.h"

namespace TRAMEL {
namespace NSInterface {

// An edge from a source to a destination element, along a path.
class TRAMEL_EXPORT GraphEdgeIntf : public GraphElementIntf {
  TRAMEL_ROW_GraphEdge(TRAMEL_INTERFACE_COMMON)

  // Hand-written edge operations.
  virtual ::NIMBA::Boolean connect(::NIMBA::Deviant d, ::TRAMEL::GraphElement src, ::TRAMEL::GraphElement dst);
  virtual void disconnect(::NIMBA::Deviant d);
  virtual void route(::NIMBA::Deviant d);

  TRAMEL_OPS_MANY(AnchorGraphElements, GraphElement)
  TRAMEL_OPS_VALUE6(Path, diagram::Path)
  TRAMEL_OPS_REFERENCE(SrcElement, GraphElement)
  TRAMEL_OPS_REFERENCE(DstElement, GraphElement)

  TRAMEL_LOOKUP_PAIR(GraphEdge)
};

}  // namespace NSInterface
}  // namespace TRAMEL
