// The hand-written views of Diagram: what a diagram owns, as NIMBA's containee
// views. Its stored properties' accessors are generated (DiagramAccessors.cpp).
#include <iterator>

#include "TRAMEL/Diagram.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/SemanticModelBridge.h"
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

namespace views = ::TRAMEL::NSImplementation::views;

namespace {

// What the diagram owns: applied stereotype instances, contained elements, its
// owner (in place of a semantic model; both bridge ends follow in the
// association version), then its owned tags, as the combined view of the
// parts' views.
::NIMBA::Sequence< ::NIMBA::ClassObject> madeContainees(::NIMBA::NSInterface::ClassObjectIntf* object,
                                                        const ::NIMBA::Deviant& d) {
  DiagramIntf* self = static_cast<DiagramIntf*>(object);
  ::NIMBA::Sequence< ::NIMBA::StereotypeObject> stereotypes = self->getAppliedStereotypeInstances(d);
  ::NIMBA::Sequence< ::TRAMEL::DiagramElement> contained = self->getContained(d);
  ::NIMBA::Sequence< ::NIMBA::ClassObject> owner = views::associationView(
      self, d,
      views::associationView(self, d,
                             views::singleEnd< ::NIMBA::ClassObject>(self, d, DiagramIntf::sIntrospectiveMethods,
                                                                     ::TRAMEL::DiagramPropertyId::OWNER),
                             SemanticModelBridgeIntf::sIntrospectiveMethods,
                             ::TRAMEL::SemanticModelBridgePropertyId::DIAGRAM),
      SemanticModelBridgeIntf::sIntrospectiveMethods, ::TRAMEL::SemanticModelBridgePropertyId::GRAPH_ELEMENT);
  ::NIMBA::Sequence< ::TRAMEL::ElementTag> tags = self->getOwnedTags(d);
  return views::containees(d, stereotypes, contained, owner, tags);
}
::NIMBA::Sequence< ::NIMBA::ClassObject> madeContaineesWithoutAssociation(::NIMBA::NSInterface::ClassObjectIntf* object,
                                                                          const ::NIMBA::Deviant& d) {
  const DiagramIntf* self = static_cast<const DiagramIntf*>(object);
  ::NIMBA::Sequence< ::NIMBA::StereotypeObject> stereotypes = self->getAppliedStereotypeInstancesWithoutAssociation(d);
  ::NIMBA::Sequence< ::TRAMEL::DiagramElement> contained = self->getContainedWithoutAssociation(d);
  ::NIMBA::Sequence< ::NIMBA::ClassObject> owner = views::singleEnd< ::NIMBA::ClassObject>(
      self, d, DiagramIntf::sIntrospectiveMethods, ::TRAMEL::DiagramPropertyId::OWNER);
  ::NIMBA::Sequence< ::TRAMEL::ElementTag> tags = self->getOwnedTagsWithoutAssociation(d);
  return views::containees(d, stereotypes, contained, owner, tags);
}

constexpr views::CombinedPartRecipe kContaineeParts[] = {
    views::kStereotypesPart,
    views::listPart<&GraphElementIntf::getContained>(GraphElementIntf::sIntrospectiveMethods,
                                                     ::TRAMEL::GraphElementPropertyId::CONTAINED),
    views::singleEndPart(DiagramIntf::sIntrospectiveMethods, ::TRAMEL::DiagramPropertyId::OWNER),
    views::listPart<&DiagramIntf::getOwnedTags>(DiagramIntf::sIntrospectiveMethods,
                                                ::TRAMEL::DiagramPropertyId::OWNED_TAG)};
constexpr views::CombinedRecipe kContainees = {kContaineeParts, std::size(kContaineeParts), &madeContainees};
constexpr views::CombinedRecipe kContaineesWithoutAssociation = {kContaineeParts, std::size(kContaineeParts),
                                                                 &madeContaineesWithoutAssociation};

}  // namespace

// Described: a loop reads the parts in place; the views are made for any
// other call.
::NIMBA::Sequence< ::NIMBA::ClassObject> DiagramIntf::getContaineeNIMBAs(::NIMBA::Deviant d) {
  return views::describedContainees(kContainees, this, d);
}
::NIMBA::Sequence< ::NIMBA::ClassObject> DiagramIntf::getContaineeNIMBAsWithoutAssociation(::NIMBA::Deviant d) const {
  return views::describedContainees(kContaineesWithoutAssociation, this, d);
}

}  // namespace NSInterface
}  // namespace TRAMEL
