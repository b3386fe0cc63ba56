#pragma once
// Access to a class's own properties by property id: the eight operations of
// a class's introspection record. They hold no property logic: each id maps to
// typed accessors of the class's interface class, called virtually on the
// object, with the value boxed into or unboxed from NIMBA's generic objects.
//
// Each class's table, one row a property made by the row kinds below, and the
// instantiation of ByIdOperations<XIntf, index> are generated from the schema
// into its <X>MetaRegistry.cpp; its failure site, the extern declarations and
// XIntf::IntrospectiveMethodsImpl into ByIdClasses.h. ClassRecords.cpp puts
// the operations' addresses into the class's record.
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "kesto/KESTO/Font.h"
#include "TRAMEL/FailureSites.h"
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSMetaRegistry/Schema.h"
#include "TRAMEL/PropertyIds.h"
#include "kesto/KESTO/any.h"
#include "kesto/diagram/Point.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/String.h"
#include "nimba/NIMBA/ValueObject.h"

namespace TRAMEL {
namespace NSImplementation {
namespace byid {

using NIMBA::Deviant;

// Boxing: a typed value read by a getter as the NIMBA::Object NIMBA moves.
inline NIMBA::Object box(const NIMBA::Boolean& value) { return value; }
inline NIMBA::Object box(const NIMBA::String& value) { return value; }
// Points and fonts as values of their registered types, the names resolved
// once (again only when the registry of type names changes).
inline NIMBA::Object box(const diagram::DPoint& value) {
  static const NIMBA::ValueTypeName sType("RUNE.DPoint");
  return NIMBA::ValueObjectFactory::createObject(sType, value);
}
inline NIMBA::Object box(const KESTO::Font& value) {
  static const NIMBA::ValueTypeName sType("KESTO.Font");
  return NIMBA::ValueObjectFactory::createObject(sType, value);
}
inline NIMBA::Object box(const diagram::Path& value) { return NIMBA::toObject(value); }
// A reference: the handle's object viewed as ObjectIntf, with the handle's
// deviant (a null object when the handle is empty).
template <class I>
NIMBA::Object box(const HandleImpl<I>& handle) {
  return NIMBA::Object(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(handle.getIntf()), handle.getDeviant());
}

// Unboxing into the property's type: Booleans, Strings and references by
// objectTo (a reference of another class gives an empty handle, which the
// setters refuse); points, paths and fonts by cast, which refuses anything but
// a value object of that type.
template <class T>
struct Unbox {
  static T from(const NIMBA::Object& object) { return NIMBA::objectTo<T>(object); }
};
template <class T>
struct UnboxValue {
  static T from(const NIMBA::Object& object) { return NIMBA::cast<T>(object); }
};
template <>
struct Unbox<diagram::DPoint> : UnboxValue<diagram::DPoint> {};
template <>
struct Unbox<diagram::Path> : UnboxValue<diagram::Path> {};
template <>
struct Unbox<KESTO::Font> : UnboxValue<KESTO::Font> {};

// Whether T is a handle of the package (a reference property's type).
template <class T, class = void>
struct IsReference : std::false_type {};
template <class T>
struct IsReference<T, std::void_t<typename T::IntfType> > : std::is_base_of<HandleImpl<typename T::IntfType>, T> {};

// The value type of a getter or setter member pointer.
template <class M>
struct AccessorValue;
template <class C, class R>
struct AccessorValue<R (C::*)(Deviant) const> {
  typedef R Type;
};
template <class C, class V>
struct AccessorValue<void (C::*)(Deviant, const V&)> {
  typedef V Type;
};

// Adapters from a typed accessor to the generic shape of the table.
template <class Intf, auto Get>
NIMBA::Object getVia(const Intf* object, Deviant d) {
  return box((object->*Get)(d));
}
template <class Intf, auto Has>
bool hasVia(const Intf* object, Deviant d) {
  return (object->*Has)(d);
}
template <class Intf>
struct ClassById;
// A reference given an object that is not of its class is refused before
// anything changes; only a null object empties the end.
template <class Intf, auto Set>
void setVia(Intf* object, Deviant d, const NIMBA::Object& value) {
  typedef typename AccessorValue<decltype(Set)>::Type Value;
  NIMBA::Object copy(value);
  const Value converted = Unbox<Value>::from(copy);
  if constexpr (IsReference<Value>::value) {
    if (!value.isNull() && converted.isNull())
      sites::fail(ClassById<Intf>::kSite, "illegal value: an object of another class");
  }
  (object->*Set)(d, converted);
}
template <class Intf, auto Remove>
void removeVia(Intf* object, Deviant d) {
  (object->*Remove)(d);
}
// A many-valued end: the accessor's own sequence, seen as one of objects and
// bound to d; a handle without a sequence is refused like any use of one.
template <class Seq>
NIMBA::Sequence<NIMBA::Object> manyResult(const Seq& sequence, Deviant d) {
  if (sequence.isNull()) NIMBA::refuseNullSequence();
  return NIMBA::Sequence<NIMBA::Object>(sequence.getIntf(), d);
}
template <class Intf, auto Get>
NIMBA::Sequence<NIMBA::Object> manyVia(Intf* object, Deviant d) {
  return manyResult((object->*Get)(d), d);
}

enum class HasAnswer { kFalse, kTrue, kAsk };

// What one property id reaches; a null operation is not served for the id.
template <class Intf>
struct PropertyAccess {
  NIMBA::Object (*get)(const Intf*, Deviant);
  HasAnswer has;
  bool (*ask)(const Intf*, Deviant);
  void (*set)(Intf*, Deviant, const NIMBA::Object&);
  void (*setOnly)(Intf*, Deviant, const NIMBA::Object&);
  void (*remove)(Intf*, Deviant);
  void (*removeOnly)(Intf*, Deviant);
  NIMBA::Sequence<NIMBA::Object> (*many)(Intf*, Deviant);
  NIMBA::Sequence<NIMBA::Object> (*manyOnly)(Intf*, Deviant);
};

// Where a class reports its by-id failures (kSite) and its table of own
// properties (kProperties: the entry of property id at index id, entry 0
// unused): specialised for each class in the generated ByIdClasses.h.

// The eight operations of class X (Intf = XIntf, Index = its class index),
// defined below and instantiated in X's class file only.
template <class Intf, std::uint32_t Index>
struct ByIdOperations {
  typedef NIMBA::NSInterface::ClassObjectIntf ClassObjectIntf;
  typedef NIMBA::Sequence<NIMBA::Object> Many;

  static NIMBA::Object getSingleValued(const ClassObjectIntf* object, Deviant d, unsigned int id);
  static bool hasSingleValued(const ClassObjectIntf* object, Deviant d, unsigned int id);
  static void setSingleValued(ClassObjectIntf* object, Deviant d, unsigned int id, const NIMBA::Object& value);
  static void setOnlySingleValued(ClassObjectIntf* object, Deviant d, unsigned int id, const NIMBA::Object& value);
  static void removeSingleValued(ClassObjectIntf* object, Deviant d, unsigned int id);
  static void removeOnlySingleValued(ClassObjectIntf* object, Deviant d, unsigned int id);
  static Many getMultiValued(ClassObjectIntf* object, Deviant d, unsigned int id, bool);
  static Many getOnlyMultiValued(ClassObjectIntf* object, Deviant d, unsigned int id, bool);

 private:
  typedef ClassById<Intf> Class;
  static const Intf* checkedObject(const ClassObjectIntf* object);
  static Intf* checkedObject(ClassObjectIntf* object);
  static const PropertyAccess<Intf>* property(unsigned int id, const char* operation);
  template <class Op>
  static Op served(unsigned int id, const char* operation, Op PropertyAccess<Intf>::*member);
  [[noreturn]] static void refuseObject();
  [[noreturn]] static void refuseIdZero(const char* operation);
  [[noreturn]] static void unserved(const char* operation, unsigned int id);
};

// The object viewed as X's interface class; refused when it is not an X.
// The refusals are out of line, so that the checks inline into each
// operation.
template <class Intf, std::uint32_t Index>
inline const Intf* ByIdOperations<Intf, Index>::checkedObject(const ClassObjectIntf* object) {
  const Intf* self = NIMBA::visitorCast<Intf>(object);
  if (self == nullptr) refuseObject();
  return self;
}
template <class Intf, std::uint32_t Index>
inline Intf* ByIdOperations<Intf, Index>::checkedObject(ClassObjectIntf* object) {
  return const_cast<Intf*>(checkedObject(static_cast<const ClassObjectIntf*>(object)));
}
template <class Intf, std::uint32_t Index>
void ByIdOperations<Intf, Index>::refuseObject() {
  sites::fail(Class::kSite, "illegal object");
}

// The entry of an own property id, null past the last one; id 0 is refused.
template <class Intf, std::uint32_t Index>
inline const PropertyAccess<Intf>* ByIdOperations<Intf, Index>::property(unsigned int id, const char* operation) {
  if (id == 0) refuseIdZero(operation);
  return id <= kOwnCounts[Index] ? &Class::kProperties[id] : nullptr;
}
template <class Intf, std::uint32_t Index>
void ByIdOperations<Intf, Index>::refuseIdZero(const char* operation) {
  const std::string message = std::string(classSchema(Index)->qualifiedName) + "::" + operation +
                              " on illegal property";
  sites::fail(Class::kSite, message.c_str());
}

template <class Intf, std::uint32_t Index>
void ByIdOperations<Intf, Index>::unserved(const char* operation, unsigned int id) {
  char text[256];
  std::snprintf(text, sizeof text, "%s::%s on illegal property with id %d", classSchema(Index)->qualifiedName,
                operation, static_cast<int>(id));
  sites::fail(Class::kSite, text);
}

// The operation an own property id serves; refused when it serves none.
template <class Intf, std::uint32_t Index>
template <class Op>
inline Op ByIdOperations<Intf, Index>::served(unsigned int id, const char* operation,
                                             Op PropertyAccess<Intf>::*member) {
  const PropertyAccess<Intf>* p = property(id, operation);
  if (p == nullptr || p->*member == nullptr) unserved(operation, id);
  return p->*member;
}

template <class Intf, std::uint32_t Index>
NIMBA::Object ByIdOperations<Intf, Index>::getSingleValued(const ClassObjectIntf* object, Deviant d,
                                                           unsigned int id) {
  const Intf* self = checkedObject(object);
  return served(id, "getSingleValued", &PropertyAccess<Intf>::get)(self, d);
}

template <class Intf, std::uint32_t Index>
bool ByIdOperations<Intf, Index>::hasSingleValued(const ClassObjectIntf* object, Deviant d, unsigned int id) {
  const Intf* self = checkedObject(object);
  const PropertyAccess<Intf>* p = property(id, "hasSingleValued");
  if (p == nullptr) return false;
  switch (p->has) {
    case HasAnswer::kTrue:
      return true;
    case HasAnswer::kAsk:
      return p->ask(self, d);
    case HasAnswer::kFalse:
      break;
  }
  return false;
}

template <class Intf, std::uint32_t Index>
void ByIdOperations<Intf, Index>::setSingleValued(ClassObjectIntf* object, Deviant d, unsigned int id,
                                                  const NIMBA::Object& value) {
  Intf* self = checkedObject(object);
  // Holds what is boxed while the setter runs.
  NIMBA::Cager cager;
  served(id, "setSingleValued", &PropertyAccess<Intf>::set)(self, d, value);
}

template <class Intf, std::uint32_t Index>
void ByIdOperations<Intf, Index>::setOnlySingleValued(ClassObjectIntf* object, Deviant d, unsigned int id,
                                                      const NIMBA::Object& value) {
  Intf* self = checkedObject(object);
  served(id, "setOnlySingleValued", &PropertyAccess<Intf>::setOnly)(self, d, value);
}

template <class Intf, std::uint32_t Index>
void ByIdOperations<Intf, Index>::removeSingleValued(ClassObjectIntf* object, Deviant d, unsigned int id) {
  Intf* self = checkedObject(object);
  served(id, "removeSingleValued", &PropertyAccess<Intf>::remove)(self, d);
}

template <class Intf, std::uint32_t Index>
void ByIdOperations<Intf, Index>::removeOnlySingleValued(ClassObjectIntf* object, Deviant d, unsigned int id) {
  Intf* self = checkedObject(object);
  served(id, "removeOnlySingleValued", &PropertyAccess<Intf>::removeOnly)(self, d);
}

// Ids that are not many-valued own properties give the empty result.
template <class Intf, std::uint32_t Index>
NIMBA::Sequence<NIMBA::Object> ByIdOperations<Intf, Index>::getMultiValued(ClassObjectIntf* object, Deviant d,
                                                                           unsigned int id, bool) {
  Intf* self = checkedObject(object);
  const PropertyAccess<Intf>* p = property(id, "getMultiValued");
  if (p == nullptr || p->many == nullptr) return Many();
  return p->many(self, d);
}

template <class Intf, std::uint32_t Index>
NIMBA::Sequence<NIMBA::Object> ByIdOperations<Intf, Index>::getOnlyMultiValued(ClassObjectIntf* object,
                                                                               Deviant d, unsigned int id,
                                                                               bool) {
  Intf* self = checkedObject(object);
  const PropertyAccess<Intf>* p = property(id, "getOnlyMultiValued");
  if (p == nullptr || p->manyOnly == nullptr) return Many();
  return p->manyOnly(self, d);
}

// The class whose member M points to.
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  typedef C Type;
};
template <auto Member>
using IntfOf = typename MemberOf<decltype(Member)>::Type;

// Table rows by kind of property, over the class's own accessors.
// Entry 0, never reached (id 0 is refused first).
template <class Intf>
constexpr PropertyAccess<Intf> noRow() {
  return {nullptr, HasAnswer::kFalse, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}
// A Boolean or String attribute: get, has true, set, remove.
template <auto Get, auto Set, auto Remove, class Intf = IntfOf<Get> >
constexpr PropertyAccess<Intf> attributeRow() {
  return {&getVia<Intf, Get>,
          HasAnswer::kTrue,
          nullptr,
          &setVia<Intf, Set>,
          nullptr,
          &removeVia<Intf, Remove>,
          nullptr,
          nullptr,
          nullptr};
}
// A stored point or path, or a single reference with lower bound 1: all six,
// has true.
template <auto Get, auto Set, auto SetOnly, auto Remove, auto RemoveOnly, class Intf = IntfOf<Get> >
constexpr PropertyAccess<Intf> storedRow() {
  return {&getVia<Intf, Get>,
          HasAnswer::kTrue,
          nullptr,
          &setVia<Intf, Set>,
          &setVia<Intf, SetOnly>,
          &removeVia<Intf, Remove>,
          &removeVia<Intf, RemoveOnly>,
          nullptr,
          nullptr};
}
// A derived point or font: get, set, setOnly; has false.
template <auto Get, auto Set, auto SetOnly, class Intf = IntfOf<Get> >
constexpr PropertyAccess<Intf> derivedRow() {
  return {&getVia<Intf, Get>,
          HasAnswer::kFalse,
          nullptr,
          &setVia<Intf, Set>,
          &setVia<Intf, SetOnly>,
          nullptr,
          nullptr,
          nullptr,
          nullptr};
}
// A single reference with lower bound 0: all six, has asks the object.
template <auto Get, auto Has, auto Set, auto SetOnly, auto Remove, auto RemoveOnly, class Intf = IntfOf<Get> >
constexpr PropertyAccess<Intf> optionalRow() {
  return {&getVia<Intf, Get>,
          HasAnswer::kAsk,
          &hasVia<Intf, Has>,
          &setVia<Intf, Set>,
          &setVia<Intf, SetOnly>,
          &removeVia<Intf, Remove>,
          &removeVia<Intf, RemoveOnly>,
          nullptr,
          nullptr};
}
// The same, read-only (a derived end): no set or setOnly.
template <auto Get, auto Has, auto Remove, auto RemoveOnly, class Intf = IntfOf<Get> >
constexpr PropertyAccess<Intf> readOnlyRow() {
  return {&getVia<Intf, Get>,
          HasAnswer::kAsk,
          &hasVia<Intf, Has>,
          nullptr,
          nullptr,
          &removeVia<Intf, Remove>,
          &removeVia<Intf, RemoveOnly>,
          nullptr,
          nullptr};
}
// A many-valued end: only the two multi-valued operations.
template <auto Get, auto GetWithoutAssociation, class Intf = IntfOf<Get> >
constexpr PropertyAccess<Intf> manyRow() {
  return {nullptr,
          HasAnswer::kFalse,
          nullptr,
          nullptr,
          nullptr,
          nullptr,
          nullptr,
          &manyVia<Intf, Get>,
          &manyVia<Intf, GetWithoutAssociation>};
}

}  // namespace byid
}  // namespace NSImplementation
}  // namespace TRAMEL
