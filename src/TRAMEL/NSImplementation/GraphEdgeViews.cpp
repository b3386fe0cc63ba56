// The hand-written views of GraphEdge: its anchors, the source and the
// destination element. Its stored properties' accessors are generated
// (GraphEdgeAccessors.cpp).
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

namespace views = ::TRAMEL::NSImplementation::views;

namespace {
// srcElement or dstElement of edge as a sequence of zero or one element.
::NIMBA::Sequence< ::TRAMEL::GraphElement> endOf(const GraphEdgeIntf* edge, ::NIMBA::Deviant d, unsigned int id) {
  return views::singleEnd< ::TRAMEL::GraphElement>(edge, d, GraphEdgeIntf::sIntrospectiveMethods, id);
}
}  // namespace

// The edge's source and destination ends, source first; the element's own
// edge list plays no part.
::NIMBA::Sequence< ::TRAMEL::GraphElement> GraphEdgeIntf::getAnchorGraphElementsWithoutAssociation(
    ::NIMBA::Deviant d) const {
  ::NIMBA::Sequence< ::TRAMEL::GraphElement> src = endOf(this, d, ::TRAMEL::GraphEdgePropertyId::SRC_ELEMENT);
  ::NIMBA::Sequence< ::TRAMEL::GraphElement> dst = endOf(this, d, ::TRAMEL::GraphEdgePropertyId::DST_ELEMENT);
  return views::combined< ::TRAMEL::GraphElement>(d, src, dst);
}
// The same; an element added to (removed from) a part gets (loses) the edge
// among its out-edges (in-edges).
::NIMBA::Sequence< ::TRAMEL::GraphElement> GraphEdgeIntf::getAnchorGraphElements(::NIMBA::Deviant d) {
  ::NIMBA::Sequence< ::TRAMEL::GraphElement> src =
      views::associationView(this, d, endOf(this, d, ::TRAMEL::GraphEdgePropertyId::SRC_ELEMENT),
                             GraphElementIntf::sIntrospectiveMethods, ::TRAMEL::GraphElementPropertyId::OUT_EDGE);
  ::NIMBA::Sequence< ::TRAMEL::GraphElement> dst =
      views::associationView(this, d, endOf(this, d, ::TRAMEL::GraphEdgePropertyId::DST_ELEMENT),
                             GraphElementIntf::sIntrospectiveMethods, ::TRAMEL::GraphElementPropertyId::IN_EDGE);
  return views::combined< ::TRAMEL::GraphElement>(d, src, dst);
}

}  // namespace NSInterface
}  // namespace TRAMEL
