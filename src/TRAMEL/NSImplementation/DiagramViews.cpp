// The hand-written views of Diagram: what a diagram owns, as NIMBA's containee
// views. Its stored properties' accessors are generated (DiagramAccessors.cpp).
#include "TRAMEL/Diagram.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/SemanticModelBridge.h"
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

namespace views = ::TRAMEL::NSImplementation::views;

// What the diagram owns: applied stereotype instances, contained elements, its
// owner (in place of a semantic model; both bridge ends follow in the
// association version), then its owned tags.
::NIMBA::Sequence< ::NIMBA::ClassObject> DiagramIntf::getContaineeNIMBAs(::NIMBA::Deviant d) {
  ::NIMBA::Sequence< ::NIMBA::StereotypeObject> stereotypes = getAppliedStereotypeInstances(d);
  ::NIMBA::Sequence< ::TRAMEL::DiagramElement> contained = getContained(d);
  ::NIMBA::Sequence< ::NIMBA::ClassObject> owner = views::associationView(
      this, d,
      views::associationView(
          this, d,
          views::singleEnd< ::NIMBA::ClassObject>(this, d, sIntrospectiveMethods, ::TRAMEL::DiagramPropertyId::OWNER),
          SemanticModelBridgeIntf::sIntrospectiveMethods, ::TRAMEL::SemanticModelBridgePropertyId::DIAGRAM),
      SemanticModelBridgeIntf::sIntrospectiveMethods, ::TRAMEL::SemanticModelBridgePropertyId::GRAPH_ELEMENT);
  ::NIMBA::Sequence< ::TRAMEL::ElementTag> tags = getOwnedTags(d);
  return views::containees(d, stereotypes, contained, owner, tags);
}
::NIMBA::Sequence< ::NIMBA::ClassObject> DiagramIntf::getContaineeNIMBAsWithoutAssociation(::NIMBA::Deviant d) const {
  ::NIMBA::Sequence< ::NIMBA::StereotypeObject> stereotypes = getAppliedStereotypeInstancesWithoutAssociation(d);
  ::NIMBA::Sequence< ::TRAMEL::DiagramElement> contained = getContainedWithoutAssociation(d);
  ::NIMBA::Sequence< ::NIMBA::ClassObject> owner =
      views::singleEnd< ::NIMBA::ClassObject>(this, d, sIntrospectiveMethods, ::TRAMEL::DiagramPropertyId::OWNER);
  ::NIMBA::Sequence< ::TRAMEL::ElementTag> tags = getOwnedTagsWithoutAssociation(d);
  return views::containees(d, stereotypes, contained, owner, tags);
}

}  // namespace NSInterface
}  // namespace TRAMEL
