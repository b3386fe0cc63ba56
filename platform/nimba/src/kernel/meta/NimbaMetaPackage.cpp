// NIMBA's own meta package: the root class of model objects, the class of
// factory objects and the primitive types Boolean and String, which other
// packages name as their superclasses and property types.
#include "MetaObjects.h"
#include "nimba/NIMBA/ValueObject.h"

namespace NIMBA {
namespace {

const char* const kClassObjectPath = "nimba/kernel/meta/NimbaMetaPackage";

// The operations of the root class's record over NIMBA's own ends:
// 1 model, 2 root model, 3 container, 4 contained elements. Each refuses a
// null object first, as the package records do.
void checkObject(const NSInterface::ClassObjectIntf* object) {
  if (object == nullptr) fail(kClassObjectPath, 16, "illegal object");
}

void checkId(unsigned int id, const char* operation) {
  if (id == 0 || id > CLASS_OBJECT_CONTAINED) {
    std::string message =
        std::string("NIMBA.ClassObject::") + operation + " on illegal property with id " + std::to_string(id);
    fail(kClassObjectPath, 20, message.c_str());
  }
}

Object getOne(const NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id) {
  checkObject(object);
  checkId(id, "getSingleValued");
  switch (id) {
    case 1:
      return Object(object->getModelNIMBA(d).getIntf(), d);
    case 2:
      return Object(object->getRootModel(d).getIntf(), d);
    case CLASS_OBJECT_CONTAINER:
      return Object(object->getContainerNIMBA(d).getIntf(), d);
    default:
      fail(kClassObjectPath, 31, "NIMBA.ClassObject::getSingleValued on a multi-valued property");
  }
}

bool hasOne(const NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id) {
  checkObject(object);
  checkId(id, "hasSingleValued");
  switch (id) {
    case 1:
      return object->hasModelNIMBA(d);
    case 2:
      return object->hasRootModel(d);
    case CLASS_OBJECT_CONTAINER:
      return object->hasContainerNIMBA(d);
    default:
      return false;
  }
}

// An object of another kind than the end's is refused; only a null object
// empties the end.
void refuseForeign(const Object& value, bool converted) {
  if (!value.isNull() && !converted) fail(kClassObjectPath, 45, "illegal value: an object of another class");
}

void setContainer(NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id, const Object& value, bool only) {
  checkObject(object);
  checkId(id, only ? "setOnlySingleValued" : "setSingleValued");
  ClassObject container = objectTo<ClassObject>(value);
  switch (id) {
    case 1: {
      Model model = objectTo<Model>(value);
      refuseForeign(value, !model.isNull());
      if (only)
        object->setOnlyModelNIMBA(d, model);
      else
        object->setModelNIMBA(d, model);
      return;
    }
    case CLASS_OBJECT_CONTAINER:
      refuseForeign(value, !container.isNull());
      if (only)
        object->setOnlyContainerNIMBA(d, container);
      else
        object->setContainerNIMBA(d, container);
      return;
    default:
      fail(kClassObjectPath, 58, "NIMBA.ClassObject: the property cannot be set");
  }
}
void setOne(NSInterface::ClassObjectIntf* o, Deviant d, unsigned int id, const Object& v) {
  setContainer(o, d, id, v, false);
}
void setOnlyOne(NSInterface::ClassObjectIntf* o, Deviant d, unsigned int id, const Object& v) {
  setContainer(o, d, id, v, true);
}

void removeEnd(NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id, bool only) {
  checkObject(object);
  checkId(id, only ? "removeOnlySingleValued" : "removeSingleValued");
  switch (id) {
    case 1:
      only ? object->removeOnlyModelNIMBA(d) : object->removeModelNIMBA(d);
      return;
    case 2:
      only ? object->removeOnlyRootModel(d) : object->removeRootModel(d);
      return;
    case CLASS_OBJECT_CONTAINER:
      only ? object->removeOnlyContainerNIMBA(d) : object->removeContainerNIMBA(d);
      return;
    default:
      fail(kClassObjectPath, 74, "NIMBA.ClassObject: the property cannot be removed");
  }
}
void removeOne(NSInterface::ClassObjectIntf* o, Deviant d, unsigned int id) { removeEnd(o, d, id, false); }
void removeOnlyOne(NSInterface::ClassObjectIntf* o, Deviant d, unsigned int id) { removeEnd(o, d, id, true); }

Sequence<Object> containees(NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id, bool only) {
  checkObject(object);
  checkId(id, only ? "getOnlyMultiValued" : "getMultiValued");
  if (id != CLASS_OBJECT_CONTAINED) return Sequence<Object>();
  Sequence<ClassObject> seq = only ? object->getContaineeNIMBAsWithoutAssociation(d) : object->getContaineeNIMBAs(d);
  return Sequence<Object>(seq.getIntf(), d);
}
Sequence<Object> getMany(NSInterface::ClassObjectIntf* o, Deviant d, unsigned int id, bool) {
  return containees(o, d, id, false);
}
Sequence<Object> getOnlyMany(NSInterface::ClassObjectIntf* o, Deviant d, unsigned int id, bool) {
  return containees(o, d, id, true);
}

NSInterface::ClassIntf* sClassObjectMeta = nullptr;
NSInterface::ClassIntf* sFactoryObjectMeta = nullptr;
NSInterface::PrimitiveTypeIntf* sBooleanType = nullptr;
NSInterface::PrimitiveTypeIntf* sStringType = nullptr;
bool sInitialized = false;

IntrospectiveMethods* writable(std::uint32_t index) {
  // The records are writable static data; the class table only views them as const.
  return const_cast<IntrospectiveMethods*>(sPackageIntrospectiveMethods.at(index));
}

// Tells whether a remembered object can be used again: it must be set and still valid in the
// registry's deviant. This lets initialize run again after a failure without making a second copy
// of a primitive type that is still good.
bool live(const NSInterface::ClassObjectIntf* object) {
  return object != nullptr && object->deviant_isValid(meta::registryDeviant());
}

void makePrimitive(const Factory& factory, const Package& package, NSInterface::PrimitiveTypeIntf*& slot,
                   const char* name, std::uint32_t index) {
  if (live(slot)) return;
  Deviant d = factory.getDeviant();
  PrimitiveType type = factory->createPrimitiveType(d);
  type->setName(d, String(name));
  // Both ends of the ownership are written by hand: this call sets the type's package, and the
  // push_back below enters the type in the package's list. With either left out, the two ends
  // would disagree.
  type->setOnlyPackage(d, package);
  package->getOwnedTypesWithoutAssociation(d).push_back(Type(type.getIntf(), d));
  // Set last, so that an exception above leaves the slot as it was and the next run makes the type
  // again. The slot and the class record hold bare pointers, which add no reference to the type.
  slot = type.getIntf();
  writable(index)->fMetaClass = slot;
}

}  // namespace

// Makes the meta objects in one pass and completes the classes in a second. FactoryObject names
// ClassObject as its superclass, so both classes and both primitive types must exist and be
// entered in their records before staticUpdateMeta goes looking for them.
void initialize() {
  if (sInitialized) return;
  IntrospectiveMethods& root = NSInterface::ClassObjectIntf::sIntrospectiveMethods;
  // These eight entries are null in the static record, so they are filled in before the first meta
  // class is made from it.
  root.fGetSingleValued = &getOne;
  root.fHasSingleValued = &hasOne;
  root.fSetSingleValued = &setOne;
  root.fSetOnlySingleValued = &setOnlyOne;
  root.fRemoveSingleValued = &removeOne;
  root.fRemoveOnlySingleValued = &removeOnlyOne;
  root.fGetMultiValued = &getMany;
  root.fGetOnlyMultiValued = &getOnlyMany;

  DomainRegistry& registry = DomainRegistry::instance();
  Factory factory = registry.getMetaRegistryFactory();
  Deviant d = factory.getDeviant();
  // A package the registry finds under this name is reused; otherwise one is made and given its
  // name and URI.
  Package package = registry.findPackage(String("NIMBA"));
  if (package.isNull()) {
    package = factory->createPackage(d);
    package->setName(d, String("NIMBA"));
    package->setUri(d, String(registry.getDomainCanonicalUri(String("NIMBA"))));
  }
  IntrospectiveMethods* factoryRecord = writable(NIMBA_FACTORY_OBJECT);
  // CLASS_OBJECT_CONTAINED doubles as the property count, 4, because the ids run from 1 without
  // gaps. FactoryObject passes 0 below, since its array holds nothing but the null entry.
  staticCreateMetaClass(sClassObjectMeta, factory, package, root.fProperties, CLASS_OBJECT_CONTAINED, "ClassObject",
                        "NIMBA.ClassObject", true, nullptr);
  root.fMetaClass = sClassObjectMeta;
  staticCreateMetaClass(sFactoryObjectMeta, factory, package, factoryRecord->fProperties, 0, "FactoryObject",
                        "NIMBA.FactoryObject", true, nullptr);
  factoryRecord->fMetaClass = sFactoryObjectMeta;
  makePrimitive(factory, package, sBooleanType, "Boolean", NIMBA_BOOLEAN);
  makePrimitive(factory, package, sStringType, "String", NIMBA_STRING);
  // Marked first: completing the classes resolves their superclasses, which
  // calls back here.
  sInitialized = true;
  try {
    staticUpdateMeta(sClassObjectMeta, factory, package, root.fProperties, CLASS_OBJECT_CONTAINED, "ClassObject",
                     "NIMBA.ClassObject", &root);
    staticUpdateMeta(sFactoryObjectMeta, factory, package, factoryRecord->fProperties, 0, "FactoryObject",
                     "NIMBA.FactoryObject", factoryRecord);
  } catch (...) {
    // With the mark cleared, the next call runs the whole sequence again; makePrimitive then keeps
    // the types that are still valid.
    sInitialized = false;
    throw;
  }
}

}  // namespace NIMBA
