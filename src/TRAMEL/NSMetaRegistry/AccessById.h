#pragma once
// Access to a class's own properties by property id: the eight operations of
// a class's introspection record. They hold no property logic: each id maps to
// typed accessors of the class's interface class, called virtually on the
// object, with the value boxed into or unboxed from NIMBA's generic objects.
//
// A class file (<X>MetaRegistry.cpp) gives its property table and its failure
// path and instantiates ByIdOperations<XIntf, index>, which every
// XIntf::IntrospectiveMethodsImpl derives; ClassRecords.cpp puts their
// addresses into the class's record.
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "kesto/KESTO/Font.h"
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
      NIMBA::fail(ClassById<Intf>::kPath, ClassById<Intf>::kLine, "illegal value: an object of another class");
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

// A class's failure path and its table of own properties (entry id for
// property id; entry 0 unused), given by the class file.
template <class Intf>
struct ClassById {
  static const char* const kPath;
  static const int kLine;
  static const PropertyAccess<Intf> kProperties[];  // kOwnCounts of the class + 1 entries
};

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
  [[noreturn]] static void unserved(const char* operation, unsigned int id);
};

// The object viewed as X's interface class; refused when it is not an X.
template <class Intf, std::uint32_t Index>
const Intf* ByIdOperations<Intf, Index>::checkedObject(const ClassObjectIntf* object) {
  const Intf* self = NIMBA::visitorCast<Intf>(object);
  if (self == nullptr) NIMBA::fail(Class::kPath, Class::kLine, "illegal object");
  return self;
}
template <class Intf, std::uint32_t Index>
Intf* ByIdOperations<Intf, Index>::checkedObject(ClassObjectIntf* object) {
  return const_cast<Intf*>(checkedObject(static_cast<const ClassObjectIntf*>(object)));
}

// The entry of an own property id, null past the last one; id 0 is refused.
template <class Intf, std::uint32_t Index>
const PropertyAccess<Intf>* ByIdOperations<Intf, Index>::property(unsigned int id, const char* operation) {
  if (id == 0) {
    const std::string message = std::string(classSchema(Index)->qualifiedName) + "::" + operation +
                                " on illegal property";
    NIMBA::fail(Class::kPath, Class::kLine, message.c_str());
  }
  return id <= kOwnCounts[Index] ? &Class::kProperties[id] : nullptr;
}

template <class Intf, std::uint32_t Index>
void ByIdOperations<Intf, Index>::unserved(const char* operation, unsigned int id) {
  char text[256];
  std::snprintf(text, sizeof text, "%s::%s on illegal property with id %d", classSchema(Index)->qualifiedName,
                operation, static_cast<int>(id));
  NIMBA::fail(Class::kPath, Class::kLine, text);
}

// The operation an own property id serves; refused when it serves none.
template <class Intf, std::uint32_t Index>
template <class Op>
Op ByIdOperations<Intf, Index>::served(unsigned int id, const char* operation, Op PropertyAccess<Intf>::*member) {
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

// Table rows by kind of property; C is the class name, the accessors its own.
#define TRAMEL_BYID_INTF_(C) ::TRAMEL::NSInterface::C##Intf
#define TRAMEL_BYID_GET_(C, Get) &::TRAMEL::NSImplementation::byid::getVia<TRAMEL_BYID_INTF_(C), &TRAMEL_BYID_INTF_(C)::Get>
#define TRAMEL_BYID_ASK_(C, Has) &::TRAMEL::NSImplementation::byid::hasVia<TRAMEL_BYID_INTF_(C), &TRAMEL_BYID_INTF_(C)::Has>
#define TRAMEL_BYID_SET_(C, Set) &::TRAMEL::NSImplementation::byid::setVia<TRAMEL_BYID_INTF_(C), &TRAMEL_BYID_INTF_(C)::Set>
#define TRAMEL_BYID_REMOVE_(C, Rm) &::TRAMEL::NSImplementation::byid::removeVia<TRAMEL_BYID_INTF_(C), &TRAMEL_BYID_INTF_(C)::Rm>
#define TRAMEL_BYID_MANY_(C, Get) &::TRAMEL::NSImplementation::byid::manyVia<TRAMEL_BYID_INTF_(C), &TRAMEL_BYID_INTF_(C)::Get>
#define TRAMEL_BYID_HAS_(A) ::TRAMEL::NSImplementation::byid::HasAnswer::A

// A Boolean or String attribute: get, has true, set, remove.
#define TRAMEL_BYID_ATTRIBUTE(C, Get, Prop)                                                             \
  {TRAMEL_BYID_GET_(C, Get), TRAMEL_BYID_HAS_(kTrue), nullptr, TRAMEL_BYID_SET_(C, set##Prop), nullptr, \
   TRAMEL_BYID_REMOVE_(C, remove##Prop), nullptr, nullptr, nullptr}
// A stored point or path, or a single reference with lower bound 1: all six,
// has true.
#define TRAMEL_BYID_STORED(C, Prop)                                                               \
  {TRAMEL_BYID_GET_(C, get##Prop),         TRAMEL_BYID_HAS_(kTrue),                              \
   nullptr,                                TRAMEL_BYID_SET_(C, set##Prop),                       \
   TRAMEL_BYID_SET_(C, setOnly##Prop),     TRAMEL_BYID_REMOVE_(C, remove##Prop),                 \
   TRAMEL_BYID_REMOVE_(C, removeOnly##Prop), nullptr,                                             \
   nullptr}
// A derived point or font: get, set, setOnly; has false.
#define TRAMEL_BYID_DERIVED(C, Prop)                                                                   \
  {TRAMEL_BYID_GET_(C, get##Prop), TRAMEL_BYID_HAS_(kFalse), nullptr, TRAMEL_BYID_SET_(C, set##Prop), \
   TRAMEL_BYID_SET_(C, setOnly##Prop), nullptr, nullptr, nullptr, nullptr}
// A single reference with lower bound 0: all six, has asks the object.
#define TRAMEL_BYID_OPTIONAL(C, Prop)                                                             \
  {TRAMEL_BYID_GET_(C, get##Prop),         TRAMEL_BYID_HAS_(kAsk),                               \
   TRAMEL_BYID_ASK_(C, has##Prop),         TRAMEL_BYID_SET_(C, set##Prop),                       \
   TRAMEL_BYID_SET_(C, setOnly##Prop),     TRAMEL_BYID_REMOVE_(C, remove##Prop),                 \
   TRAMEL_BYID_REMOVE_(C, removeOnly##Prop), nullptr,                                             \
   nullptr}
// The same, read-only: no set or setOnly.
#define TRAMEL_BYID_READ_ONLY(C, Prop)                                                                  \
  {TRAMEL_BYID_GET_(C, get##Prop),           TRAMEL_BYID_HAS_(kAsk), TRAMEL_BYID_ASK_(C, has##Prop),   \
   nullptr,                                  nullptr,                TRAMEL_BYID_REMOVE_(C, remove##Prop), \
   TRAMEL_BYID_REMOVE_(C, removeOnly##Prop), nullptr,                nullptr}
// A many-valued end: only the two multi-valued operations.
#define TRAMEL_BYID_MANY(C, Plural)                                                                    \
  {nullptr, TRAMEL_BYID_HAS_(kFalse), nullptr, nullptr, nullptr, nullptr, nullptr,                    \
   TRAMEL_BYID_MANY_(C, get##Plural), TRAMEL_BYID_MANY_(C, get##Plural##WithoutAssociation)}
// Entry 0, never reached (id 0 is refused first).
#define TRAMEL_BYID_NONE \
  {nullptr, TRAMEL_BYID_HAS_(kFalse), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}

// Defines class C's failure path and property table (the rows after entry 0,
// in id order) and instantiates its operations. The table must list every own
// property.
#define TRAMEL_BYID_CLASS(C, ...)                                                                          \
  namespace TRAMEL {                                                                                       \
  namespace NSImplementation {                                                                             \
  namespace byid {                                                                                         \
  template <>                                                                                              \
  const char* const ClassById<TRAMEL_BYID_INTF_(C)>::kPath = "TRAMEL/NSMetaRegistry/" #C "MetaRegistry";   \
  template <>                                                                                              \
  const int ClassById<TRAMEL_BYID_INTF_(C)>::kLine = __LINE__;                                             \
  template <>                                                                                              \
  const PropertyAccess<TRAMEL_BYID_INTF_(C)> ClassById<TRAMEL_BYID_INTF_(C)>::kProperties[] = {            \
      TRAMEL_BYID_NONE, ##__VA_ARGS__};                                                                    \
  static_assert(sizeof(ClassById<TRAMEL_BYID_INTF_(C)>::kProperties) /                                     \
                        sizeof(PropertyAccess<TRAMEL_BYID_INTF_(C)>) ==                                    \
                    kOwnCounts[ClassIndex::C] + 1,                                                         \
                "the table lists every own property of " #C);                                              \
  template struct ByIdOperations<TRAMEL_BYID_INTF_(C), ClassIndex::C>;                                     \
  }                                                                                                        \
  }                                                                                                        \
  }

// The operations of class C, instantiated in C's class file.
#define TRAMEL_BYID_DECLARE_(C, ...) \
  extern template struct ByIdOperations<TRAMEL_BYID_INTF_(C), ClassIndex::C>;
TRAMEL_CLASSES(TRAMEL_BYID_DECLARE_)
#undef TRAMEL_BYID_DECLARE_

}  // namespace byid
}  // namespace NSImplementation

// Each interface class's IntrospectiveMethodsImpl: no data, only its class's
// eight operations, whose addresses stand in the class's record.
namespace NSInterface {
#define TRAMEL_BYID_NESTED_(C, ...)                                                                    \
  struct C##Intf::IntrospectiveMethodsImpl                                                             \
      : ::TRAMEL::NSImplementation::byid::ByIdOperations<C##Intf, ::TRAMEL::ClassIndex::C> {};
TRAMEL_CLASSES(TRAMEL_BYID_NESTED_)
#undef TRAMEL_BYID_NESTED_
}  // namespace NSInterface
}  // namespace TRAMEL
