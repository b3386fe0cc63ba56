// The implementation object of GraphElement.
#include "TRAMEL/NSImplementation/Implementations.h"

// ---- Many-valued ends, edge views and containees --------------------------------
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

namespace views = ::TRAMEL::NSImplementation::views;

// contained: each element's container follows.
TRAMEL_STORED_MANY_VALUED_END(GraphElement, Contained, DiagramElement, ::TRAMEL::GraphElementPropertyId::CONTAINED,
                              DiagramElementIntf::sIntrospectiveMethods, ::TRAMEL::DiagramElementPropertyId::CONTAINER)
// edge: read-only in the schema; the anchors of an edge are its two ends.
TRAMEL_STORED_MANY_VALUED_END(GraphElement, Edges, GraphEdge, ::TRAMEL::GraphElementPropertyId::EDGE,
                              GraphEdgeIntf::sIntrospectiveMethods, ::TRAMEL::GraphEdgePropertyId::ANCHOR_GRAPH_ELEMENT)

// The edges of the edge list whose source (destination) is this element.
::NIMBA::Sequence< ::TRAMEL::GraphEdge> GraphElementIntf::getOutEdgesWithoutAssociation(::NIMBA::Deviant d) const {
  return views::filteredEdges(this, d, views::outEdgeFilter);
}
::NIMBA::Sequence< ::TRAMEL::GraphEdge> GraphElementIntf::getInEdgesWithoutAssociation(::NIMBA::Deviant d) const {
  return views::filteredEdges(this, d, views::inEdgeFilter);
}
// The same views; an edge added (removed) gets (loses) this element as its
// source (destination).
::NIMBA::Sequence< ::TRAMEL::GraphEdge> GraphElementIntf::getOutEdges(::NIMBA::Deviant d) {
  return views::associationView(this, d, getOutEdgesWithoutAssociation(d), GraphEdgeIntf::sIntrospectiveMethods,
                                ::TRAMEL::GraphEdgePropertyId::SRC_ELEMENT);
}
::NIMBA::Sequence< ::TRAMEL::GraphEdge> GraphElementIntf::getInEdges(::NIMBA::Deviant d) {
  return views::associationView(this, d, getInEdgesWithoutAssociation(d), GraphEdgeIntf::sIntrospectiveMethods,
                                ::TRAMEL::GraphEdgePropertyId::DST_ELEMENT);
}

// What the element owns: applied stereotype instances, contained elements,
// then the semantic model (whose graphElement end follows in the association
// version).
::NIMBA::Sequence< ::NIMBA::ClassObject> GraphElementIntf::getContaineeNIMBAs(::NIMBA::Deviant d) {
  ::NIMBA::Sequence< ::NIMBA::StereotypeObject> stereotypes = getAppliedStereotypeInstances(d);
  ::NIMBA::Sequence< ::TRAMEL::DiagramElement> contained = getContained(d);
  ::NIMBA::Sequence< ::NIMBA::ClassObject> model = views::associationView(
      this, d,
      views::singleEnd< ::NIMBA::ClassObject>(this, d, sIntrospectiveMethods,
                                              ::TRAMEL::GraphElementPropertyId::SEMANTIC_MODEL),
      SemanticModelBridgeIntf::sIntrospectiveMethods, ::TRAMEL::SemanticModelBridgePropertyId::GRAPH_ELEMENT);
  return views::containees(d, stereotypes, contained, model);
}
::NIMBA::Sequence< ::NIMBA::ClassObject> GraphElementIntf::getContaineeNIMBAsWithoutAssociation(
    ::NIMBA::Deviant d) const {
  ::NIMBA::Sequence< ::NIMBA::StereotypeObject> stereotypes = getAppliedStereotypeInstancesWithoutAssociation(d);
  ::NIMBA::Sequence< ::TRAMEL::DiagramElement> contained = getContainedWithoutAssociation(d);
  ::NIMBA::Sequence< ::NIMBA::ClassObject> model = views::singleEnd< ::NIMBA::ClassObject>(
      this, d, sIntrospectiveMethods, ::TRAMEL::GraphElementPropertyId::SEMANTIC_MODEL);
  return views::containees(d, stereotypes, contained, model);
}

}  // namespace NSInterface
}  // namespace TRAMEL
// ---- end of many-valued ends, edge views and containees --------------------------
