// NIMBA's generic operations of every object: its text, its meta type, and
// reflective access to a class object's properties by name or by property.
#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/ClassObject.h"

namespace NIMBA {
namespace NSInterface {

// Works for an object of any kind: getMetaType answers null for one that is not a class object,
// and the text then falls back to getLumoName.
String ObjectIntf::toString(Deviant d) const {
  // A class object names its meta class; other objects their kind.
  ImmutableClass meta = getMetaType(d);
  // The name is read in the deviant the meta class handle carries. d belongs to the object and
  // says nothing about where its meta class lives.
  if (!meta.isNull()) return meta->getQualifiedName(meta.getDeviant());
  return String(getLumoName(true));
}

// The deviant is ignored, since the meta class does not depend on the state of the object. The
// cast gives null for an object that is not a class object, which becomes a null meta class
// instead of a failure.
ImmutableClass ObjectIntf::getMetaType(Deviant) const {
  const ClassObjectIntf* object = visitorCast<ClassObjectIntf>(this);
  return object ? object->getMetaClass() : ImmutableClass();
}

}  // namespace NSInterface
}  // namespace NIMBA

#include <string>
#include <typeinfo>

#include "kesto/KESTO/EnumType.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/TypeInfoRegistry.h"
#include "nimba/NIMBA/ValueObject.h"

#include "../meta/MetaObjects.h"

namespace NIMBA {
namespace {

const char* const kReflectivePath = "nimba/kernel/object/ClassObjectReflective";

[[noreturn]] void refuseNoMetaClass(const String& name) {
  std::string message = "the object has no meta class; property \"" + name.narrow() + "\" cannot be reached";
  fail(kReflectivePath, 30, message.c_str());
}

[[noreturn]] void refuseNoProperty(const ImmutableClass& meta, const String& name) {
  std::string message =
      meta->getQualifiedName(meta.getDeviant()).narrow() + " has no property \"" + name.narrow() + "\"";
  fail(kReflectivePath, 37, message.c_str());
}

// The record and id that serve a property, checked once for every operation.
struct Served {
  // A table of function pointers from the class that declares the property. Entries may be null,
  // so each one is passed through operation() before it is called.
  const IntrospectiveMethods* record;
  unsigned int id;
  bool multi;
  // Read only by get, which must not trust the has-query for such a property.
  bool derived;
};

[[noreturn]] void refuseIncomplete(const String& propertyName) {
  std::string message = "property \"" + propertyName.narrow() + "\" belongs to a meta class that is not completed";
  fail(kReflectivePath, 52, message.c_str());
}

Served serve(const NSInterface::ClassObjectIntf* object, const ImmutableProperty& property) {
  if (property.isNull()) fail("src/nimba/export/include/nimba/NIMBA/Property_h", 84, kNullRefText);
  Deviant pd = property.getDeviant();
  const IntrospectiveMethods* record = property->getDeclaringRecord();
  if (record == nullptr) refuseIncomplete(property->getName(pd));
  // The object must be an instance of the declaring class.
  ImmutableClass meta = object->getMetaClass();
  ImmutableClass declaring = property->getDeclaringClass(pd);
  if (meta.isNull() || !meta->conformsTo(meta.getDeviant(), declaring)) {
    std::string message = "property \"" + property->getName(pd).narrow() + "\" is not a property of the object's class";
    fail(kReflectivePath, 59, message.c_str());
  }
  return Served{record, property->getPropertyId(pd), property->isMultiValued(pd), meta::isDerived(property)};
}

// The meta class as a class of the registry, or null for another kind of
// class. The registry's class is final, so its type is told by the object's
// own type without a walk of casts.
const meta::ClassImpl* registeredClass(const NSInterface::ClassIntf* meta) {
  if (meta == nullptr) return nullptr;
  return typeid(*meta) == typeid(meta::ClassImpl) ? static_cast<const meta::ClassImpl*>(meta) : nullptr;
}

// The property a name designates for an object (its meta class's own or an
// inherited one) and what serves it. A class of the registry answers from its
// table of names, resolved once; as the property is found in the object's own
// class, it needs no check that the object is an instance of it. Refused when
// the object has no meta class or no such property, then as serve refuses.
Served servedBySlot(const meta::PropertySlot& slot) {
  if (slot.record == nullptr) refuseIncomplete(slot.property->getName(Deviant()));
  return Served{slot.record, slot.id, slot.multi, slot.derived};
}

Served serveByName(const NSInterface::ClassObjectIntf* object, const String& name) {
  // An object that tells its meta class uncounted is served from the class's
  // table without a handle to it; the handle is made only to refuse.
  if (const meta::ClassImpl* registered = registeredClass(object->peekMetaClass())) {
    if (const meta::PropertySlot* slot = registered->findSlot(name)) return servedBySlot(*slot);
    refuseNoProperty(object->getMetaClass(), name);
  }
  ImmutableClass meta = object->getMetaClass();
  if (meta.isNull()) refuseNoMetaClass(name);
  if (const meta::ClassImpl* registered = registeredClass(meta.getIntf())) {
    const meta::PropertySlot* slot = registered->findSlot(name);
    if (slot == nullptr) refuseNoProperty(meta, name);
    return servedBySlot(*slot);
  }
  ImmutableProperty property = meta->findProperty(meta.getDeviant(), name);
  if (property.isNull()) refuseNoProperty(meta, name);
  return serve(object, property);
}

// Returns the pointer unchanged with its exact type, so a caller can check an entry and call it in
// one expression. The text in what is used only for the failure message.
template <class Fn>
Fn operation(Fn fn, const char* what) {
  if (fn == nullptr) {
    std::string message = std::string("the introspection record offers no ") + what;
    fail(kReflectivePath, 68, message.c_str());
  }
  return fn;
}

// Multi-valued properties are changed through the sequence returned here: callers push, remove or
// clear on it and make no further call on the table. The flag only picks which of two table
// entries supplies the sequence.
Sequence<Object> sequenceOf(NSInterface::ClassObjectIntf* object, Deviant d, const Served& s, bool only) {
  GetMultiValuedFn fn = operation(only ? s.record->fGetOnlyMultiValued : s.record->fGetMultiValued,
                                  only ? "getOnlyMultiValued" : "getMultiValued");
  Sequence<Object> seq = fn(object, d, s.id, false);
  // An empty sequence is a normal result and passes; only a null handle is refused, so callers use
  // the result unchecked.
  if (seq.isNull()) fail(kReflectivePath, 76, "the multi-valued property has no sequence");
  return seq;
}

// Identity decides first, so two null objects are equal. Otherwise both must be value objects of
// the same type name with equal contents; equal numbers held under two different type names do not
// match.
bool sameObject(const Object& a, const Object& b) {
  if (a.getIntf() == b.getIntf()) return true;
  ValueObject va = objectTo<ValueObject>(a), vb = objectTo<ValueObject>(b);
  if (va.isNull() || vb.isNull() || va.getTypeName() != vb.getTypeName()) return false;
  return va.getAny().equals(vb.getAny());
}

// remove and removeOnly with a value: a single value is removed only when it
// is the one given.
void removeValue(NSInterface::ClassObjectIntf* object, Deviant d, const Served& s, const Object& value, bool only) {
  if (s.multi) {
    sequenceOf(object, d, s, only).remove(value);
    return;
  }
  // An unset property ends the call quietly before its getter is asked.
  if (!operation(s.record->fHasSingleValued, "hasSingleValued")(object, d, s.id)) return;
  // A different current value is left in place, and the caller is not told.
  if (!sameObject(operation(s.record->fGetSingleValued, "getSingleValued")(object, d, s.id), value)) return;
  operation(only ? s.record->fRemoveOnlySingleValued : s.record->fRemoveSingleValued,
            only ? "removeOnlySingleValued" : "removeSingleValued")(object, d, s.id);
}

// The operations on a property once it is served, whether it was given or
// named.

Sequence<Object> getServed(const NSInterface::ClassObjectIntf* object, Deviant d, const Served& s) {
  NSInterface::ClassObjectIntf* self = const_cast<NSInterface::ClassObjectIntf*>(object);
  if (s.multi) return sequenceOf(self, d, s, false);
  // A single value as a sequence of at most one element. A derived value is
  // computed, not stored, so its has-query answers false: read it directly.
  Sequence<Object> one = MakeVectorSequence<Object>(d);
  if (s.derived || operation(s.record->fHasSingleValued, "hasSingleValued")(object, d, s.id)) {
    Object value = operation(s.record->fGetSingleValued, "getSingleValued")(object, d, s.id);
    if (!value.isNull()) one.push_back(value);
  }
  return one;
}

Object getOneServed(const NSInterface::ClassObjectIntf* object, Deviant d, const Served& s) {
  if (s.multi) {
    Sequence<Object> seq = sequenceOf(const_cast<NSInterface::ClassObjectIntf*>(object), d, s, false);
    return seq.empty() ? Object(nullptr, d) : seq.front();
  }
  return operation(s.record->fGetSingleValued, "getSingleValued")(object, d, s.id);
}

bool hasServed(const NSInterface::ClassObjectIntf* object, Deviant d, const Served& s) {
  if (s.multi) return !sequenceOf(const_cast<NSInterface::ClassObjectIntf*>(object), d, s, false).empty();
  return operation(s.record->fHasSingleValued, "hasSingleValued")(object, d, s.id);
}

void setOrAddServed(NSInterface::ClassObjectIntf* object, Deviant d, const Served& s, const Object& value) {
  if (s.multi) return sequenceOf(object, d, s, false).push_back(value);
  operation(s.record->fSetSingleValued, "setSingleValued")(object, d, s.id, value);
}

void setOrAddOnlyServed(NSInterface::ClassObjectIntf* object, Deviant d, const Served& s, const Object& value) {
  if (s.multi) return sequenceOf(object, d, s, true).push_back(value);
  operation(s.record->fSetOnlySingleValued, "setOnlySingleValued")(object, d, s.id, value);
}

void removeAllServed(NSInterface::ClassObjectIntf* object, Deviant d, const Served& s) {
  if (s.multi) return sequenceOf(object, d, s, false).clear();
  operation(s.record->fRemoveSingleValued, "removeSingleValued")(object, d, s.id);
}

void removeOneServed(NSInterface::ClassObjectIntf* object, Deviant d, const Served& s) {
  if (s.multi) fail(kReflectivePath, 160, "removeOne needs a single-valued property; use remove with the value");
  operation(s.record->fRemoveSingleValued, "removeSingleValued")(object, d, s.id);
}

void removeOneOnlyServed(NSInterface::ClassObjectIntf* object, Deviant d, const Served& s) {
  if (s.multi)
    fail(kReflectivePath, 166, "removeOneOnly needs a single-valued property; use removeOnly with the value");
  operation(s.record->fRemoveOnlySingleValued, "removeOnlySingleValued")(object, d, s.id);
}

}  // namespace

namespace NSInterface {

Sequence<Object> ClassObjectIntf::get(Deviant d, const ImmutableProperty& property) const {
  return getServed(this, d, serve(this, property));
}
Object ClassObjectIntf::getOne(Deviant d, const ImmutableProperty& property) const {
  return getOneServed(this, d, serve(this, property));
}
bool ClassObjectIntf::has(Deviant d, const ImmutableProperty& property) const {
  return hasServed(this, d, serve(this, property));
}
void ClassObjectIntf::setOrAdd(Deviant d, const ImmutableProperty& property, Object value) {
  setOrAddServed(this, d, serve(this, property), value);
}
void ClassObjectIntf::setOrAddOnly(Deviant d, const ImmutableProperty& property, Object value) {
  setOrAddOnlyServed(this, d, serve(this, property), value);
}
void ClassObjectIntf::remove(Deviant d, const ImmutableProperty& property, Object value) {
  removeValue(this, d, serve(this, property), value, false);
}
void ClassObjectIntf::remove(Deviant d, const ImmutableProperty& property) {
  removeAllServed(this, d, serve(this, property));
}
void ClassObjectIntf::removeOnly(Deviant d, const ImmutableProperty& property, Object value) {
  removeValue(this, d, serve(this, property), value, true);
}
void ClassObjectIntf::removeOne(Deviant d, const ImmutableProperty& property) {
  removeOneServed(this, d, serve(this, property));
}
void ClassObjectIntf::removeOneOnly(Deviant d, const ImmutableProperty& property) {
  removeOneOnlyServed(this, d, serve(this, property));
}

// By name: the property found through the object's meta class, then as above.
Sequence<Object> ClassObjectIntf::get(Deviant d, String name) const {
  return getServed(this, d, serveByName(this, name));
}
Object ClassObjectIntf::getOne(Deviant d, String name) const { return getOneServed(this, d, serveByName(this, name)); }
bool ClassObjectIntf::has(Deviant d, String name) const { return hasServed(this, d, serveByName(this, name)); }
void ClassObjectIntf::setOrAdd(Deviant d, String name, Object value) {
  setOrAddServed(this, d, serveByName(this, name), value);
}
void ClassObjectIntf::setOrAddOnly(Deviant d, String name, Object value) {
  setOrAddOnlyServed(this, d, serveByName(this, name), value);
}
void ClassObjectIntf::remove(Deviant d, String name, Object value) {
  removeValue(this, d, serveByName(this, name), value, false);
}
void ClassObjectIntf::remove(Deviant d, String name) { removeAllServed(this, d, serveByName(this, name)); }
void ClassObjectIntf::removeOnly(Deviant d, String name, Object value) {
  removeValue(this, d, serveByName(this, name), value, true);
}
void ClassObjectIntf::removeOne(Deviant d, String name) { removeOneServed(this, d, serveByName(this, name)); }
void ClassObjectIntf::removeOneOnly(Deviant d, String name) { removeOneOnlyServed(this, d, serveByName(this, name)); }

// Values from text.

Object FactoryObjectIntf::createFromString(Deviant, String typeName) {
  return ValueObjectFactory::createDefault(typeName.narrow());
}

Object FactoryObjectIntf::createFromString(Deviant, String typeName, String value) {
  return ValueObjectFactory::createFromString(typeName.narrow(), value);
}

// Numbers other than enumeration values go through their decimal text, so 42 is created exactly as
// the text "42" would be by the overload above.
Object FactoryObjectIntf::createFromString(Deviant, String typeName, Integer value) {
  const std::string name = typeName.narrow();
  // If the lookup gives no type, the cast of a null pointer is null as well, and the name goes on
  // to the text path.
  KESTO::TypeInfo info = TypeInfoRegistry::lookup(name);
  // An enumeration takes the number as its value, named or not.
  if (const KESTO::EnumType* e = dynamic_cast<const KESTO::EnumType*>(info.type()))
    return ValueObjectFactory::create(name, e->toAny(value.value()));
  return ValueObjectFactory::createFromString(name, String(std::to_string(value.value()).c_str()));
}

}  // namespace NSInterface
}  // namespace NIMBA
