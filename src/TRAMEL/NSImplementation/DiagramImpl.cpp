// The implementation object of Diagram.
#include "TRAMEL/NSImplementation/Implementations.h"

// ---- Attribute and reference-end accessors ------------------------------------
#include "TRAMEL/NSImplementation/Accessors.h"

namespace TRAMEL {
namespace NSInterface {

// owner (composite): the bridge takes the diagram as its container, seen by
// both of its ends.
TRAMEL_FIELD_REFERENCE_ACCESSORS(Diagram, Owner, SemanticModelBridge, ::TRAMEL::DiagramPropertyId::OWNER, 801, 832,
                                 ::TRAMEL::NSImplementation::accessors::BridgeOfDiagramEnd, 1)

// A diagram's semanticModel is its owner: the accessors forward, the setters
// after refusing another model's value, or one absent in the deviant, under
// GraphElement's end.
bool DiagramIntf::hasSemanticModel(::NIMBA::Deviant d) const { return hasOwner(d); }
void DiagramIntf::removeSemanticModel(::NIMBA::Deviant d) { removeOwner(d); }
void DiagramIntf::removeOnlySemanticModel(::NIMBA::Deviant d) { removeOnlyOwner(d); }
::TRAMEL::SemanticModelBridge DiagramIntf::getSemanticModel(::NIMBA::Deviant d) const { return getOwner(d); }

void DiagramIntf::setSemanticModel(::NIMBA::Deviant d, const ::TRAMEL::SemanticModelBridge& v) {
  ::TRAMEL::NSImplementation::accessors::refuseValue(d, v, GraphElementIntf::sIntrospectiveMethods,
                                                     ::TRAMEL::GraphElementPropertyId::SEMANTIC_MODEL,
                                                     TRAMEL_IMPL_SOURCE_PATH(Diagram), 609);
  setOwner(d, ::TRAMEL::SemanticModelBridge(v));
}

void DiagramIntf::setOnlySemanticModel(::NIMBA::Deviant d, const ::TRAMEL::SemanticModelBridge& v) {
  ::TRAMEL::NSImplementation::accessors::refuseValue(d, v, GraphElementIntf::sIntrospectiveMethods,
                                                     ::TRAMEL::GraphElementPropertyId::SEMANTIC_MODEL,
                                                     TRAMEL_IMPL_SOURCE_PATH(Diagram), 619);
  if (!v.isValid()) {
    removeSemanticModel(d);
    return;
  }
  {
    ::TRAMEL::SemanticModelBridge old = getReadDeviantI(d, this)->getSemanticModel(d);
    if (old.isValid() && ::TRAMEL::NSImplementation::accessors::sameObject(old, v)) return;
  }
  setOnlyOwner(d, ::TRAMEL::SemanticModelBridge(v));
}

}  // namespace NSInterface
}  // namespace TRAMEL
// ---- end of attribute and reference-end accessors -----------------------------

// ---- Many-valued ends and containees ----------------------------------------------
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

namespace views = ::TRAMEL::NSImplementation::views;

// ownedTag: no opposite end in the package; NIMBA's container end of each tag
// follows.
TRAMEL_STORED_MANY_VALUED_END(Diagram, OwnedTags, ElementTag, ::TRAMEL::DiagramPropertyId::OWNED_TAG,
                              ::NIMBA::NSInterface::ClassObjectIntf::sIntrospectiveMethods,
                              ::NIMBA::CLASS_OBJECT_CONTAINER)

// What the diagram owns: applied stereotype instances, contained elements, its
// owner (in place of a semantic model; both bridge ends follow in the
// association version), then its owned tags.
::NIMBA::Sequence< ::NIMBA::ClassObject> DiagramIntf::getContaineeNIMBAs(::NIMBA::Deviant d) {
  ::NIMBA::Sequence< ::NIMBA::StereotypeObject> stereotypes = getAppliedStereotypeInstances(d);
  ::NIMBA::Sequence< ::TRAMEL::DiagramElement> contained = getContained(d);
  ::NIMBA::Sequence< ::NIMBA::ClassObject> owner = views::associationView(
      this, d,
      views::associationView(
          this, d, views::singleEnd< ::NIMBA::ClassObject>(this, d, sIntrospectiveMethods, ::TRAMEL::DiagramPropertyId::OWNER),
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
// ---- end of many-valued ends and containees ---------------------------------------
