// The hand-written views of GraphElement: the out-edge and in-edge views of
// the edge list, and what an element owns, as NIMBA's containee views. Its
// stored properties' accessors are generated (GraphElementAccessors.cpp).
#include <iterator>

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
  return views::edgeEnd(this, d, true);
}
::NIMBA::Sequence< ::TRAMEL::GraphEdge> GraphElementIntf::getInEdges(::NIMBA::Deviant d) {
  return views::edgeEnd(this, d, false);
}

namespace {

// What the element owns: applied stereotype instances, contained elements,
// then the semantic model (whose graphElement end follows in the association
// version), as the combined view of the parts' views.
::NIMBA::Sequence< ::NIMBA::ClassObject> madeContainees(::NIMBA::NSInterface::ClassObjectIntf* object,
                                                        const ::NIMBA::Deviant& d) {
  GraphElementIntf* self = static_cast<GraphElementIntf*>(object);
  ::NIMBA::Sequence< ::NIMBA::StereotypeObject> stereotypes = self->getAppliedStereotypeInstances(d);
  ::NIMBA::Sequence< ::TRAMEL::DiagramElement> contained = self->getContained(d);
  ::NIMBA::Sequence< ::NIMBA::ClassObject> model = views::associationView(
      self, d,
      views::singleEnd< ::NIMBA::ClassObject>(self, d, GraphElementIntf::sIntrospectiveMethods,
                                              ::TRAMEL::GraphElementPropertyId::SEMANTIC_MODEL),
      SemanticModelBridgeIntf::sIntrospectiveMethods, ::TRAMEL::SemanticModelBridgePropertyId::GRAPH_ELEMENT);
  return views::containees(d, stereotypes, contained, model);
}
::NIMBA::Sequence< ::NIMBA::ClassObject> madeContaineesWithoutAssociation(::NIMBA::NSInterface::ClassObjectIntf* object,
                                                                          const ::NIMBA::Deviant& d) {
  const GraphElementIntf* self = static_cast<const GraphElementIntf*>(object);
  ::NIMBA::Sequence< ::NIMBA::StereotypeObject> stereotypes = self->getAppliedStereotypeInstancesWithoutAssociation(d);
  ::NIMBA::Sequence< ::TRAMEL::DiagramElement> contained = self->getContainedWithoutAssociation(d);
  ::NIMBA::Sequence< ::NIMBA::ClassObject> model = views::singleEnd< ::NIMBA::ClassObject>(
      self, d, GraphElementIntf::sIntrospectiveMethods, ::TRAMEL::GraphElementPropertyId::SEMANTIC_MODEL);
  return views::containees(d, stereotypes, contained, model);
}

constexpr views::CombinedPartRecipe kContaineeParts[] = {
    views::kStereotypesPart,
    views::listPart<&GraphElementIntf::getContained>(GraphElementIntf::sIntrospectiveMethods,
                                                     ::TRAMEL::GraphElementPropertyId::CONTAINED),
    views::singleEndPart(GraphElementIntf::sIntrospectiveMethods, ::TRAMEL::GraphElementPropertyId::SEMANTIC_MODEL)};
constexpr views::CombinedRecipe kContainees = {kContaineeParts, std::size(kContaineeParts), &madeContainees};
constexpr views::CombinedRecipe kContaineesWithoutAssociation = {kContaineeParts, std::size(kContaineeParts),
                                                                 &madeContaineesWithoutAssociation};

}  // namespace

// Described: a loop reads the parts in place; the views are made for any
// other call.
::NIMBA::Sequence< ::NIMBA::ClassObject> GraphElementIntf::getContaineeNIMBAs(::NIMBA::Deviant d) {
  return views::describedContainees(kContainees, this, d);
}
::NIMBA::Sequence< ::NIMBA::ClassObject> GraphElementIntf::getContaineeNIMBAsWithoutAssociation(
    ::NIMBA::Deviant d) const {
  return views::describedContainees(kContaineesWithoutAssociation, this, d);
}

}  // namespace NSInterface
}  // namespace TRAMEL
