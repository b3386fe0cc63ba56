#pragma once
// Boxed values: a value of a registered value type carried as an object, so
// that reflective access can move every property value as NIMBA::Object.
#include <string>

#include "kesto/KESTO/Type.h"
#include "kesto/KESTO/TypeInfo.h"
#include "kesto/KESTO/any.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/String.h"
#include "kesto/diagram/Point.h"

namespace NIMBA {
namespace NSInterface {

// A boxed value. Values belong to no model and no deviant.
class NIMBA_EXPORT ValueObjectIntf : public ObjectIntf {
 public:
  virtual KESTO::any getAny() const = 0;
  // The registered name of the value type ("RUNE.DPoint").
  virtual const std::string& getTypeName() const = 0;
  virtual const KESTO::TypeInfo& getTypeInfo() const = 0;
};

}  // namespace NSInterface

class NIMBA_EXPORT ImmutableValueObject : public HandleBase<NSInterface::ValueObjectIntf> {
 public:
  ImmutableValueObject() {}
  ImmutableValueObject(const NSInterface::ValueObjectIntf* p, Deviant d)
      : HandleBase<NSInterface::ValueObjectIntf>(const_cast<NSInterface::ValueObjectIntf*>(p), d) {}
  const NSInterface::ValueObjectIntf* operator->() const { return checked(kPath, 72); }
  // The carried value; refused on an empty handle.
  KESTO::any getAny() const { return checked(kPath, 72)->getAny(); }
  const std::string& getTypeName() const { return checked(kPath, 72)->getTypeName(); }
  // The value's text form.
  String toString() const;
  operator ImmutableObject() const;

 protected:
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/ValueObject_h";
};

class NIMBA_EXPORT ValueObject : public ImmutableValueObject {
 public:
  ValueObject() {}
  ValueObject(NSInterface::ValueObjectIntf* p, Deviant d) : ImmutableValueObject(p, d) {}
  NSInterface::ValueObjectIntf* operator->() const { return checked(kPath, 72); }
  operator Object() const;
};

class NIMBA_EXPORT ValueObjectFactory {
 public:
  // A value object of a registered value type carrying `value`. Refuses an
  // unknown type name and a value the type does not hold.
  static ValueObject create(const std::string& typeName, const KESTO::any& value);
  // The type's default value.
  static ValueObject createDefault(const std::string& typeName);
  // The value read from its text form; refuses text the type cannot read.
  static ValueObject createFromString(const std::string& typeName, const String& text);
  // Whether values of the name can be made: NIMBA's own "NIMBA.String",
  // "NIMBA.Boolean", "NIMBA.Integer", and every registered value type.
  static bool isValueObjectType(const std::string& typeName);
};

// Holds the value objects made while it lives, so that temporaries boxed
// inside one reflective operation outlive the operation's steps. Cagers nest;
// each releases what was made inside it.
class NIMBA_EXPORT Cager {
 public:
  Cager();
  ~Cager();
  Cager(const Cager&) = delete;
  Cager& operator=(const Cager&) = delete;
  // Held by the innermost live cager of this thread, if any.
  static void cage(const Object& object);
  size_t size() const { return fHeld.size(); }
  static bool isActive();

 private:
  Cager* fOuter;
  std::vector<Object> fHeld;
};

// Boxing of NIMBA's own values and of KESTO values.
NIMBA_EXPORT Object toObject(const String& value);
NIMBA_EXPORT Object toObject(const Boolean& value);
NIMBA_EXPORT Object toObject(const Integer& value);
NIMBA_EXPORT Object toObject(const diagram::Path& value);

// Unboxing. For handle classes an object of another class gives an empty
// handle in the object's deviant; for String, Boolean and Integer a value of
// another type is refused.
template <class X>
X objectTo(Object object);

template <>
NIMBA_EXPORT String objectTo<String>(Object object);
template <>
NIMBA_EXPORT Boolean objectTo<Boolean>(Object object);
template <>
NIMBA_EXPORT Integer objectTo<Integer>(Object object);
template <>
NIMBA_EXPORT ValueObject objectTo<ValueObject>(Object object);

// The generic form for handle classes: cast to the handle's interface.
template <class X>
X objectTo(Object object) {
  typedef typename X::IntfType Intf;
  if (object.getIntf() == nullptr) return X(nullptr, object.getDeviant());
  return X(visitorCast<Intf>(object.getIntf()), object.getDeviant());
}

// The value of type T inside a value object. Refuses an object that is not a
// value object; throws KESTO::bad_any_cast for one of another type.
NIMBA_EXPORT void failNotAValueObject();
template <class T>
T cast(Object object) {
  ValueObject v = objectTo<ValueObject>(object);
  if (v.isNull()) failNotAValueObject();
  KESTO::any a = v.getAny();
  if (!KESTO::holdsExactly<T>(a)) throw KESTO::bad_any_cast();
  return static_cast<const KESTO::any::holder<T>*>(a.getContent())->held;
}

}  // namespace NIMBA
