// The hand-written views of GraphElement: the out-edge and in-edge views of
// the edge list, and what an element owns, as NIMBA's containee views. Its
// stored properties' accessors are generated (GraphElementAccessors.cpp).
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/SemanticModelBridge.h"
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

namespace views = ::TRAMEL::NSImplementation::views;

// The edges of the edge list whose source (destination) is this element.
::NIMBA::Sequence< ::TRAMEL::GraphEdge> GraphElementIntf::getOutEdgesWithoutAssociation(::NIMBA::Deviant d) const {
  return views::filteredEdges(this, d, views::outEdgeView);
}
::NIMBA::Sequence< ::TRAMEL::GraphEdge> GraphElementIntf::getInEdgesWithoutAssociation(::NIMBA::Deviant d) const {
  return views::filteredEdges(this, d, views::inEdgeView);
}
// The same views; an edge added (removed) gets (loses) this element as its
// source (destination).
::NIMBA::Sequence< ::TRAMEL::GraphEdge> GraphElementIntf::getOutEdges(::NIMBA::Deviant d) {
  return views::edgeEnd(this, d, getOutEdgesWithoutAssociation(d), true);
}
::NIMBA::Sequence< ::TRAMEL::GraphEdge> GraphElementIntf::getInEdges(::NIMBA::Deviant d) {
  return views::edgeEnd(this, d, getInEdgesWithoutAssociation(d), false);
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
