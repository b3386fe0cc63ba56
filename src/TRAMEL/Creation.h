#pragma once
// How the creation functions of the handle classes (generated with the
// handles' other members in <X>HandleMembers.cpp) make an object: the short
// forms make it in the model's deviant; the long forms then set the class's
// required properties through the ordinary setters.
#include <memory>
#include <utility>

#include "TRAMEL/HandleSupport.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"

namespace TRAMEL {
namespace NSImplementation {

// The writability check on the creating deviant, while the deviant
// assertions are on.
inline void assertWritable(const NIMBA::Deviant& d) { NIMBA::DeviantAssertions::assertWritableIfEnabled(d, nullptr); }

// The model's interface; an empty model handle is refused by the handle's
// own null-reference check.
inline NIMBA::NSInterface::ModelIntf* modelOf(const NIMBA::Model& model) { return model.operator->(); }

// Hands the creation functions the tag that wraps a just-made object in its
// handle without a cast lookup.
struct CreationAccess {
  static MadeObjectTag madeObject() { return MadeObjectTag(); }
};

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
  // Every implementation class derives from ClassObjectIntf along one chain,
  // so the upcast is the pointer a cast lookup would answer.
  root.addObjectToModel(made.get());

  Handle result;
  if (Setters::kHoldsBeforeRegistration) result = Handle(made.release(), d, CreationAccess::madeObject());
  Impl* object = result.isNull() ? made.get() : static_cast<Impl*>(result.getIntf());
  d.markObjectCreated(object);
  // The record the object was just given in d; its model is set there
  // directly rather than through the generic record lookup.
  NIMBA::NSInterface::ObjectIntf* record = object->internal_createDeviation(d);
  if (result.isNull()) result = Handle(made.release(), d, CreationAccess::madeObject());

  // Its model is set before the model takes it in (id and object list in
  // one write); nothing reads the one while the other is done.
  if (record != nullptr)
    static_cast<NIMBA::NSInterface::ClassObjectIntf*>(record)->setModelNIMBA(d, model);
  else
    result.getIntf()->setModelNIMBA(d, model);
  modelIntf->enterNewObject(d, NIMBA::ClassObject(static_cast<NIMBA::NSInterface::ClassObjectIntf*>(object), d), id);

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

}  // namespace NSImplementation
}  // namespace TRAMEL
