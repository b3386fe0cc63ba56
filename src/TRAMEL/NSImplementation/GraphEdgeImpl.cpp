// The implementation object of GraphEdge.
#include "TRAMEL/NSImplementation/Implementations.h"

TRAMEL_DEFINE_IMPLEMENTATION(GraphEdge)

// ---- Attribute and reference-end accessors ------------------------------------
#include "TRAMEL/NSImplementation/Accessors.h"

namespace TRAMEL {
namespace NSInterface {

TRAMEL_ATTRIBUTE_ACCESSORS_WITH_ONLY(GraphEdge, Path, diagram::Path)

// srcElement and dstElement: the edge joins the element's raw out-edge or
// in-edge list.
typedef ::TRAMEL::NSImplementation::accessors::RawListEnd<GraphElementIntf, ::TRAMEL::GraphEdge,
                                                          &GraphElementIntf::getOutEdgesWithoutAssociation>
    OutEdgeListEnd;
typedef ::TRAMEL::NSImplementation::accessors::RawListEnd<GraphElementIntf, ::TRAMEL::GraphEdge,
                                                          &GraphElementIntf::getInEdgesWithoutAssociation>
    InEdgeListEnd;
TRAMEL_FIELD_REFERENCE_ACCESSORS(GraphEdge, SrcElement, GraphElement, ::TRAMEL::GraphEdgePropertyId::SRC_ELEMENT, 720,
                                 748, OutEdgeListEnd, 0)
TRAMEL_FIELD_REFERENCE_ACCESSORS(GraphEdge, DstElement, GraphElement, ::TRAMEL::GraphEdgePropertyId::DST_ELEMENT, 824,
                                 852, InEdgeListEnd, 0)

}  // namespace NSInterface
}  // namespace TRAMEL
// ---- end of attribute and reference-end accessors -----------------------------

// ---- Anchor views ---------------------------------------------------------------
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

namespace {
// The source part, then the destination part, as one sequence.
::NIMBA::Sequence< ::TRAMEL::GraphElement> anchors(::NIMBA::Sequence< ::TRAMEL::GraphElement>& src,
                                                   ::NIMBA::Sequence< ::TRAMEL::GraphElement>& dst, ::NIMBA::Deviant d) {
  using ::NIMBA::combined_sequence_internal::GenericCombinedSequence;
  GenericCombinedSequence* combined = new GenericCombinedSequence;
  ::NIMBA::Sequence< ::TRAMEL::GraphElement> result(combined, d);
  combined->reserve(2);
  combined->append< ::TRAMEL::GraphElement, ::TRAMEL::GraphElement>(src, nullptr);
  combined->append< ::TRAMEL::GraphElement, ::TRAMEL::GraphElement>(dst, nullptr);
  ::NIMBA::destroySequenceHandleArray(src, dst);
  return result;
}
}  // namespace

// The edge's source and destination ends, source first; the element's own
// edge list plays no part.
::NIMBA::Sequence< ::TRAMEL::GraphElement> GraphEdgeIntf::getAnchorGraphElementsWithoutAssociation(
    ::NIMBA::Deviant d) const {
  using ::TRAMEL::NSImplementation::makePropertyToSequenceProxy;
  ::NIMBA::Sequence< ::TRAMEL::GraphElement> src =
      makePropertyToSequenceProxy(this, d, ::TRAMEL::GraphEdgePropertyId::SRC_ELEMENT, 1);
  ::NIMBA::Sequence< ::TRAMEL::GraphElement> dst =
      makePropertyToSequenceProxy(this, d, ::TRAMEL::GraphEdgePropertyId::DST_ELEMENT, 1);
  return anchors(src, dst, d);
}
// The same; an element added to (removed from) a part gets (loses) the edge
// among its out-edges (in-edges).
::NIMBA::Sequence< ::TRAMEL::GraphElement> GraphEdgeIntf::getAnchorGraphElements(::NIMBA::Deviant d) {
  using ::TRAMEL::NSImplementation::makePropertyToSequenceProxy;
  namespace views = ::TRAMEL::NSImplementation::views;
  ::NIMBA::Sequence< ::TRAMEL::GraphElement> src = views::associationView(
      this, d, makePropertyToSequenceProxy(this, d, ::TRAMEL::GraphEdgePropertyId::SRC_ELEMENT, 1),
      GraphElementIntf::sIntrospectiveMethods, ::TRAMEL::GraphElementPropertyId::OUT_EDGE);
  ::NIMBA::Sequence< ::TRAMEL::GraphElement> dst = views::associationView(
      this, d, makePropertyToSequenceProxy(this, d, ::TRAMEL::GraphEdgePropertyId::DST_ELEMENT, 1),
      GraphElementIntf::sIntrospectiveMethods, ::TRAMEL::GraphElementPropertyId::IN_EDGE);
  return anchors(src, dst, d);
}

}  // namespace NSInterface
}  // namespace TRAMEL
// ---- end of anchor views ----------------------------------------------------------
