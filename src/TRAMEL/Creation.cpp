// The creation functions of the nine creatable handle classes: the short
// forms make the object in the model's deviant; the long forms then set the
// class's required properties through the ordinary setters.
#include <memory>
#include <utility>

#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/Implementations.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"

namespace TRAMEL {
namespace NSImplementation {
namespace {

using NIMBA::NSInterface::ClassObjectIntf;
using NIMBA::NSInterface::ObjectIntf;

// The writability check on the creating deviant, while the deviant
// assertions are on.
void assertWritable(const NIMBA::Deviant& d) {
  NIMBA::DeviantAssertions::assertWritableIfEnabled(d, nullptr);
}

// The model's interface; an empty model handle is refused by the handle's
// own null-reference check.
NIMBA::NSInterface::ModelIntf* modelOf(const NIMBA::Model& model) { return model.operator->(); }

// No required property: the short forms.
struct NoRequiredValues {
  static constexpr bool kHoldsBeforeRegistration = false;
  template <class Intf>
  void operator()(Intf*, const NIMBA::Deviant&) const {}
};

// Makes an object of class Impl under `id` in the model's deviant d and
// returns its handle. A long form (Setters holding the required values) takes
// the handle's reference before the object is marked created and given its
// state, then runs the setters once the object is registered. An object the
// creation cannot finish is withdrawn again, so a refused creation leaves no
// half-made object behind.
template <class Handle, class Impl, class Setters>
Handle createObject(const NIMBA::Model& model, const NIMBA::Integer& id, const Setters& setRequired) {
  const NIMBA::Deviant d = model.getDeviant();
  assertWritable(d);
  NIMBA::NSInterface::ModelIntf* modelIntf = modelOf(model);

  // Until the handle holds it, the object is freed with the pointer (its
  // destructor takes it out of the model again).
  std::unique_ptr<Impl> made(new Impl());
  const NIMBA::Deviant root = d.getRootDeviant();
  made->bindRootDeviant(root);
  root.addObjectToModel(NIMBA::visitorCast<ClassObjectIntf>(static_cast<ObjectIntf*>(made.get())));

  Handle result;
  if (Setters::kHoldsBeforeRegistration) result = Handle(made.release(), d);
  Impl* object = result.isNull() ? made.get() : static_cast<Impl*>(result.getIntf());
  d.markObjectCreated(NIMBA::visitorCast<ClassObjectIntf>(static_cast<ObjectIntf*>(object)));
  object->internal_createDeviation(d);
  if (result.isNull()) result = Handle(made.release(), d);

  const NIMBA::ClassObject asClassObject = result;
  modelIntf->bindObjectId(d, asClassObject, id);
  result.getIntf()->setModelNIMBA(d, model);
  modelIntf->getObjects(d).push_back(asClassObject);

  try {
    setRequired(result.getIntf(), d);
  } catch (...) {
    // Withdraw the object with the links the earlier setters made; the
    // caller gets the setter's failure.
    try {
      result.getIntf()->destroy(d);
    } catch (const NIMBA::Exception&) {
    }
    throw;
  }
  return result;
}

// create: draws a fresh id from the model, then creates under it.
template <class Handle, class Impl, class Setters>
Handle createObject(const NIMBA::Model& model, const Setters& setRequired) {
  assertWritable(model.getDeviant());
  const NIMBA::Integer id = modelOf(model)->getNextObjectId(model.getDeviant());
  return createObject<Handle, Impl>(model, id, setRequired);
}

// The required values of the long forms, each set in argument order.

// A bridge (semantic model or owner) and the visibility.
template <class Intf, void (Intf::*setBridge)(NIMBA::Deviant, const SemanticModelBridge&)>
struct BridgeAndVisibility {
  static constexpr bool kHoldsBeforeRegistration = true;
  SemanticModelBridge bridge;
  NIMBA::Boolean isVisible;
  void operator()(Intf* object, const NIMBA::Deviant& d) const {
    (object->*setBridge)(d, bridge);
    object->setIsVisible(d, isVisible);
  }
};
typedef BridgeAndVisibility<NSInterface::GraphElementIntf, &NSInterface::GraphElementIntf::setSemanticModel>
    GraphElementValues;
typedef BridgeAndVisibility<NSInterface::DiagramIntf, &NSInterface::DiagramIntf::setOwner> DiagramValues;

struct GraphEdgeValues {
  static constexpr bool kHoldsBeforeRegistration = true;
  GraphElement srcElement;
  GraphElement dstElement;
  SemanticModelBridge semanticModel;
  NIMBA::Boolean isVisible;
  void operator()(NSInterface::GraphEdgeIntf* object, const NIMBA::Deviant& d) const {
    object->setSrcElement(d, srcElement);
    object->setDstElement(d, dstElement);
    object->setSemanticModel(d, semanticModel);
    object->setIsVisible(d, isVisible);
  }
};

// One text: a bridge's presentation or a tag's name.
template <class Intf, void (Intf::*setText)(NIMBA::Deviant, const NIMBA::String&)>
struct TextValue {
  static constexpr bool kHoldsBeforeRegistration = true;
  NIMBA::String text;
  void operator()(Intf* object, const NIMBA::Deviant& d) const { (object->*setText)(d, text); }
};
typedef TextValue<NSInterface::SemanticModelBridgeIntf, &NSInterface::SemanticModelBridgeIntf::setPresentation>
    PresentationValues;
typedef TextValue<NSInterface::ElementTagIntf, &NSInterface::ElementTagIntf::setName> NameValues;

}  // namespace
}  // namespace NSImplementation

// The short forms of a class.
#define TRAMEL_DEFINE_CREATE_SHORT_(Name)                                                                    \
  Name Name::create(const ::NIMBA::Model& model) {                                                           \
    return NSImplementation::createObject<Name, NSImplementation::Name##Impl>(                              \
        model, NSImplementation::NoRequiredValues());                                                       \
  }                                                                                                          \
  Name Name::createWithId(const ::NIMBA::Model& model, const ::NIMBA::Integer& id) {                         \
    return NSImplementation::createObject<Name, NSImplementation::Name##Impl>(                              \
        model, id, NSImplementation::NoRequiredValues());                                                   \
  }

// The long forms of a class: Params is the parameter list after the model
// (and id), Values the braced initialiser of its required-values record.
#define TRAMEL_DEFINE_CREATE_LONG_(Name, ValuesRecord, Params, Values)                                       \
  Name Name::create(::NIMBA::Model model, TRAMEL_UNPAREN_ Params) {                                          \
    return NSImplementation::createObject<Name, NSImplementation::Name##Impl>(                              \
        model, NSImplementation::ValuesRecord TRAMEL_UNPAREN_ Values);                                      \
  }                                                                                                          \
  Name Name::createWithId(::NIMBA::Model model, const ::NIMBA::Integer& id, TRAMEL_UNPAREN_ Params) {        \
    return NSImplementation::createObject<Name, NSImplementation::Name##Impl>(                              \
        model, id, NSImplementation::ValuesRecord TRAMEL_UNPAREN_ Values);                                  \
  }
#define TRAMEL_UNPAREN_(...) __VA_ARGS__

#define TRAMEL_NODE_CREATION_(Name)                                                                        \
  TRAMEL_DEFINE_CREATE_SHORT_(Name)                                                                        \
  TRAMEL_DEFINE_CREATE_LONG_(Name, GraphElementValues,                                                     \
                             (SemanticModelBridge semanticModel, ::NIMBA::Boolean isVisible),              \
                             ({semanticModel, isVisible}))
TRAMEL_NODE_CREATION_(GraphElement)
TRAMEL_NODE_CREATION_(GraphNode)
TRAMEL_NODE_CREATION_(TerminalNode)

TRAMEL_DEFINE_CREATE_SHORT_(Diagram)
TRAMEL_DEFINE_CREATE_LONG_(Diagram, DiagramValues, (SemanticModelBridge owner, ::NIMBA::Boolean isVisible),
                           ({owner, isVisible}))

TRAMEL_DEFINE_CREATE_SHORT_(GraphEdge)
TRAMEL_DEFINE_CREATE_LONG_(GraphEdge, GraphEdgeValues,
                           (GraphElement srcElement, GraphElement dstElement, SemanticModelBridge semanticModel,
                            ::NIMBA::Boolean isVisible),
                           ({srcElement, dstElement, semanticModel, isVisible}))

TRAMEL_DEFINE_CREATE_SHORT_(SemanticModelBridge)
TRAMEL_DEFINE_CREATE_LONG_(SemanticModelBridge, PresentationValues, (::NIMBA::String presentation), ({presentation}))
TRAMEL_DEFINE_CREATE_SHORT_(CoreSemanticModelBridge)
TRAMEL_DEFINE_CREATE_LONG_(CoreSemanticModelBridge, PresentationValues, (::NIMBA::String presentation),
                           ({presentation}))

TRAMEL_DEFINE_CREATE_SHORT_(ElementTag)
TRAMEL_DEFINE_CREATE_LONG_(ElementTag, NameValues, (::NIMBA::String name), ({name}))

TRAMEL_DEFINE_CREATE_SHORT_(TestStubModel)

}  // namespace TRAMEL
