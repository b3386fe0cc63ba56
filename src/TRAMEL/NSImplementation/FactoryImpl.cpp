// The implementation object of Factory.
#include "TRAMEL/NSImplementation/FactoryImpl.h"

#include <memory>

#include "TRAMEL/NSImplementation/DestroyPasses.h"
#include "nimba/NIMBA/MetaIntf.h"
#include "nimba/NIMBA/ValueObject.h"

namespace TRAMEL {
namespace NSImplementation {

FactoryImpl::FactoryImpl(const NIMBA::Model& m) {
  // Held at 1 while references are taken and dropped here.
  fRefCount = 1;
  try {
    NIMBA::Deviant d = m.getDeviant();
    fRootDeviant = d.getRootDeviant();
    fRootDeviant.addObjectToModel(
        NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(static_cast<NIMBA::NSInterface::ObjectIntf*>(this)));
    const NIMBA::DeviantAssertions::Suspended assertionsOff;
    // The record is freed here if the deviant refuses it.
    std::unique_ptr<FactoryDeviantImpl> record(FactoryDeviantImpl::create());
    deviations.replaceState(d, record.get());
    record.release();
    initObjectKindMap();
    setOnlyModelNIMBA(d, m);
    setOnlyContainerNIMBA(d, NIMBA::ClassObject(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(
                                                    static_cast<NIMBA::NSInterface::ObjectIntf*>(m.getIntf())),
                                                d));
  } catch (...) {
    fRefCount = 0;
    throw;
  }
  fRefCount = 0;
}

FactoryImpl::FactoryImpl() {
  sites::fail(sites::FactorySites::kDefaultConstruction, "factory cannot be default constructed");
}

FactoryImpl::~FactoryImpl() {}

// ---------------------------------------------------------------- creation by name

FactoryImpl::ObjectKindMap& FactoryImpl::getObjectKindMap() {
  // Built on the first call, so it does not depend on the initialization order of other statics.
  static ObjectKindMap kinds;
  return kinds;
}

void FactoryImpl::initObjectKindMap() {
  ObjectKindMap& kinds = getObjectKindMap();
  // Later factories find the table filled and leave it alone.
  if (!kinds.empty()) return;
  for (const ObjectKindName& known : kObjectKindNames) kinds.emplace(known.name, known.kind);
}

NIMBA::Object FactoryImpl::createFromString(NIMBA::Deviant d, NIMBA::String type) {
  NIMBA::Model model = getModelNIMBA(d);
  const NIMBA::Integer id = model->getNextObjectId(d);
  // A null value means that no text was given, which differs from an empty text: a value type then
  // gets its default.
  return createFromStringWithId(d, type, id, nullptr);
}

NIMBA::Object FactoryImpl::createFromString(NIMBA::Deviant d, NIMBA::String type, NIMBA::String value) {
  NIMBA::Model model = getModelNIMBA(d);
  const NIMBA::Integer id = model->getNextObjectId(d);
  // The pointer stays good for the whole call, since value is this function's own parameter.
  return createFromStringWithId(d, type, id, &value);
}

NIMBA::Object FactoryImpl::createFromString(NIMBA::Deviant d, NIMBA::String type, NIMBA::Integer id) {
  return createFromStringWithId(d, type, id, nullptr);
}

// Classes are looked up before value types, so a name known to both makes a class object. The id
// matters only for classes; a value type ignores it.
NIMBA::Object FactoryImpl::createFromStringWithId(NIMBA::Deviant d, NIMBA::String type, NIMBA::Integer id,
                                                  const NIMBA::String* value) {
  const std::string key = type.narrow();
  const ObjectKindMap& kinds = getObjectKindMap();
  ObjectKindMap::const_iterator found = kinds.find(key);
  if (found != kinds.end()) {
    // A class is made bare: the value text plays no part.
    NIMBA::DeviantAssertions::assertWritableIfEnabled(d, nullptr);
    return createObjectOfKind(found->second, getModelNIMBA(d), id);
  }
  // An unknown name is no error here: the caller gets an empty object and must check for it.
  if (!NIMBA::ValueObjectFactory::isValueObjectType(key)) return NIMBA::Object();
  if (value) return NIMBA::ValueObjectFactory::createFromString(key, *value);
  return NIMBA::ValueObjectFactory::createDefault(key);
}

// ---------------------------------------------------------------- the static functions

}  // namespace NSImplementation

namespace NSInterface {

// The new factory comes back with a count of 0, so the caller must take a reference: incRef makes
// it 1, and the matching decRef deletes the factory.
FactoryIntf* FactoryIntf::createNewFactory(::NIMBA::Model model) {
  // The copy is released also when the construction fails; the new
  // expression frees the object's storage then.
  const ::NIMBA::Model copy = model;
  return new NSImplementation::FactoryImpl(copy);
}

::NIMBA::Model FactoryIntf::createNewModel() {
  const ::NIMBA::String name(::NIMBA::ModelCache::UNTITLED);
  ::NIMBA::Model model = ::NIMBA::NSInterface::FactoryIntf::createNewModel();
  // The model is set up with the deviant assertions off.
  const NIMBA::DeviantAssertions::Suspended assertionsOff;
  const ::NIMBA::String uri = ::NIMBA::ModelCache::instance().getNextAvailableModelUri(name.text());
  // The model carries its URI before the cache binds it under that same URI.
  model->setUri(model.getDeviant(), uri);
  ::NIMBA::ModelCache::instance().bindModel(uri, model);
  return model;
}

}  // namespace NSInterface
}  // namespace TRAMEL
