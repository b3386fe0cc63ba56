// The implementation object of Factory.
#include "TRAMEL/NSImplementation/FactoryImpl.h"

#include <memory>

#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"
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
    fRootDeviant.addObjectToModel(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(
        static_cast<NIMBA::NSInterface::ObjectIntf*>(this)));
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

// ---------------------------------------------------------------- creation by class

// Each operation hands its values, named a0.., to the class's create in the
// factory's model in d; the checks are create's and the setters'.
#define TRAMEL_CREATION_(Handle, Op, ...)                                              \
  Handle FactoryImpl::Op(NIMBA::Deviant d TRAMEL_CREATION_LIST_(P, ##__VA_ARGS__)) {    \
    return Handle::create(getModelNIMBA(d) TRAMEL_CREATION_LIST_(A, ##__VA_ARGS__));    \
  }
// The parameter (P) or argument (A) list of up to four values.
#define TRAMEL_CREATION_LIST_(Kind, ...) \
  TRAMEL_CREATION_PICK_(~, ##__VA_ARGS__, Kind##4_, Kind##3_, Kind##2_, Kind##1_, Kind##0_)(__VA_ARGS__)
#define TRAMEL_CREATION_PICK_(_0, _1, _2, _3, _4, M, ...) M
#define P0_(...)
#define P1_(T0) , T0 a0
#define P2_(T0, T1) , T0 a0, T1 a1
#define P3_(T0, T1, T2) , T0 a0, T1 a1, T2 a2
#define P4_(T0, T1, T2, T3) , T0 a0, T1 a1, T2 a2, T3 a3
#define A0_(...)
#define A1_(T0) , a0
#define A2_(T0, T1) , a0, a1
#define A3_(T0, T1, T2) , a0, a1, a2
#define A4_(T0, T1, T2, T3) , a0, a1, a2, a3
TRAMEL_FACTORY_CREATIONS(TRAMEL_CREATION_)
#undef TRAMEL_CREATION_
#undef TRAMEL_CREATION_LIST_
#undef TRAMEL_CREATION_PICK_
#undef P0_
#undef P1_
#undef P2_
#undef P3_
#undef P4_
#undef A0_
#undef A1_
#undef A2_
#undef A3_
#undef A4_

// ---------------------------------------------------------------- creation by name

FactoryImpl::ObjectKindMap& FactoryImpl::getObjectKindMap() {
  static ObjectKindMap kinds;
  return kinds;
}

void FactoryImpl::initObjectKindMap() {
  ObjectKindMap& kinds = getObjectKindMap();
  if (!kinds.empty()) return;
#define TRAMEL_OBJECT_KIND_NAMES_(Name)           \
  kinds.emplace(#Name, Name##Kind);               \
  kinds.emplace("TRAMEL." #Name, Name##Kind);
  TRAMEL_OBJECT_KINDS(TRAMEL_OBJECT_KIND_NAMES_)
#undef TRAMEL_OBJECT_KIND_NAMES_
}

NIMBA::Object FactoryImpl::createFromString(NIMBA::Deviant d, NIMBA::String type) {
  NIMBA::Model model = getModelNIMBA(d);
  const NIMBA::Integer id = model->getNextObjectId(d);
  return createFromStringWithId(d, type, id, nullptr);
}

NIMBA::Object FactoryImpl::createFromString(NIMBA::Deviant d, NIMBA::String type, NIMBA::String value) {
  NIMBA::Model model = getModelNIMBA(d);
  const NIMBA::Integer id = model->getNextObjectId(d);
  return createFromStringWithId(d, type, id, &value);
}

NIMBA::Object FactoryImpl::createFromString(NIMBA::Deviant d, NIMBA::String type, NIMBA::Integer id) {
  return createFromStringWithId(d, type, id, nullptr);
}

NIMBA::Object FactoryImpl::createFromStringWithId(NIMBA::Deviant d, NIMBA::String type, NIMBA::Integer id,
                                                  const NIMBA::String* value) {
  const std::string key = type.narrow();
  const ObjectKindMap& kinds = getObjectKindMap();
  ObjectKindMap::const_iterator found = kinds.find(key);
  if (found != kinds.end()) {
    // A class is made bare: the value text plays no part.
    NIMBA::DeviantAssertions::assertWritableIfEnabled(d, nullptr);
    NIMBA::Model model = getModelNIMBA(d);
    switch (found->second) {
#define TRAMEL_CREATE_KIND_(Name) \
  case Name##Kind:                \
    return views::objectOf(Name::createWithId(model, id));
      TRAMEL_OBJECT_KINDS(TRAMEL_CREATE_KIND_)
#undef TRAMEL_CREATE_KIND_
    }
    return NIMBA::Object();
  }
  if (!NIMBA::ValueObjectFactory::isValueObjectType(key)) return NIMBA::Object();
  if (value) return NIMBA::ValueObjectFactory::createFromString(key, *value);
  return NIMBA::ValueObjectFactory::createDefault(key);
}

// ---------------------------------------------------------------- the static functions

}  // namespace NSImplementation

namespace NSInterface {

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
  model->setUri(model.getDeviant(), uri);
  ::NIMBA::ModelCache::instance().bindModel(uri, model);
  return model;
}

}  // namespace NSInterface
}  // namespace TRAMEL
