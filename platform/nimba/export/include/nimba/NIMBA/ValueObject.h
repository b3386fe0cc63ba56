#pragma once
// Boxed values: a value of a registered value type carried as an object, so
// that reflective access can move every property value as NIMBA::Object.
#include <atomic>
#include <string>
#include <vector>

#include "kesto/KESTO/Type.h"
#include "kesto/KESTO/TypeInfo.h"
#include "kesto/KESTO/any.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/PlainObject.h"
#include "nimba/NIMBA/String.h"
#include "nimba/NIMBA/TypeInfoRegistry.h"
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

namespace value_internal {

// A value type name as the registry described it; kept for the life of the
// process, so that value objects and resolved names point at it.
struct Described {
  std::string name;
  KESTO::TypeInfo info;
};

// What a value object answers whatever way it holds its value.
class NIMBA_EXPORT ValueObjectBase
    : public SelfCounted<PlainObject<NSInterface::ValueObjectIntf, PlainKind::Value>, std::atomic<int>> {
 public:
  explicit ValueObjectBase(const Described* type) : fType(type) {}
  ~ValueObjectBase() override;
  void* cast(const CooperativeVisitor::internal::ClassInfo& info) const override;
  const char* getLumoName(bool) const override;
  String toString(Deviant) const override;
  const std::string& getTypeName() const override;
  const KESTO::TypeInfo& getTypeInfo() const override;

  // Value objects are made and dropped at every reflective read: their
  // blocks come from and go back to NIMBA's per-thread pool of small blocks.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;

 private:
  const Described* fType;
};

// A value held as itself: the object and its value are one allocation.
template <class T>
class HeldValueObject final : public ValueObjectBase {
 public:
  HeldValueObject(const Described* type, const T& value) : ValueObjectBase(type), fValue(value) {}
  KESTO::any getAny() const override { return KESTO::any(fValue); }

 private:
  T fValue;
};

// The handle of a new value object, which the innermost cager, if any, holds
// as well.
NIMBA_EXPORT Object adopt(ValueObjectBase* made);

}  // namespace value_internal

// A value type name resolved once (a package names "RUNE.DPoint" so): the
// name is looked up again only when the registry of type names has changed
// since, so that values made through it are what a lookup by name gives.
class NIMBA_EXPORT ValueTypeName {
 public:
  explicit ValueTypeName(const char* name) : fName(name) {}
  ValueTypeName(const ValueTypeName&) = delete;
  ValueTypeName& operator=(const ValueTypeName&) = delete;
  const std::string& name() const { return fName; }
  // What values of T are made with; null when the name is unknown or its
  // type does not hold values of T.
  template <class T>
  const value_internal::Described* describedFor() const {
    const unsigned long seen = fGeneration.load(std::memory_order_acquire);
    if (seen != 0 && seen == TypeInfoRegistry::generation()) return fDescribed.load(std::memory_order_relaxed);
    return resolve(&sample<T>);
  }

 private:
  template <class T>
  static KESTO::any sample() {
    return KESTO::any(T());
  }
  const value_internal::Described* resolve(KESTO::any (*sampleValue)()) const;

  std::string fName;
  mutable std::atomic<const value_internal::Described*> fDescribed{nullptr};
  mutable std::atomic<unsigned long> fGeneration{0};  // 0: not resolved yet
};

class NIMBA_EXPORT ValueObjectFactory {
 public:
  // A value object of a registered value type carrying `value`. Refuses an
  // unknown type name and a value the type does not hold.
  static ValueObject create(const std::string& typeName, const KESTO::any& value);
  // The same as an object, for a resolved type name and a value of T held as
  // itself; the refusals are those of create by name.
  template <class T>
  static Object createObject(const ValueTypeName& type, const T& value) {
    if (const value_internal::Described* described = type.template describedFor<T>())
      return value_internal::adopt(new value_internal::HeldValueObject<T>(described, value));
    return create(type.name(), KESTO::any(value));
  }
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
  // Held by the innermost live cager of this thread, if any. While no
  // thread has a cager, that is known without asking the thread.
  static void cage(const Object& object) {
    if (sLive.load(std::memory_order_relaxed) != 0) cageInThisThread(object);
  }
  size_t size() const { return fHeld.size(); }
  static bool isActive();

 private:
  static void cageInThisThread(const Object& object);
  static std::atomic<int> sLive;  // cagers alive in all threads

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
