// Value objects: a registered value type's value boxed as an object.
#include "nimba/NIMBA/ValueObject.h"

#include <atomic>
#include <cstdlib>

#include "kesto/KESTO/Type.h"
#include "nimba/NIMBA/PlainObject.h"
#include "nimba/NIMBA/TypeInfoRegistry.h"

namespace NIMBA {
namespace {

const char* const kValuePath = "src/nimba/export/include/nimba/NIMBA/ValueObject_h";
const char* const kCastPath = "src/nimba/export/include/nimba/kernel/util/NIMBACast";

// NIMBA's own value types: their text forms.
struct StringTraits {
  typedef String Value;
  static const char* name() { return "String"; }
  static std::string format(const String& v) { return v.narrow(); }
  static bool parse(const std::string& text, String& out) {
    out = String::fromUtf8(text);
    return true;
  }
};

struct BooleanTraits {
  typedef Boolean Value;
  static const char* name() { return "Boolean"; }
  static std::string format(const Boolean& v) { return v ? "true" : "false"; }
  static bool parse(const std::string& text, Boolean& out) {
    if (text != "true" && text != "false") return false;
    out = Boolean(text == "true");
    return true;
  }
};

struct IntegerTraits {
  typedef Integer Value;
  static const char* name() { return "Integer"; }
  static std::string format(const Integer& v) { return std::to_string(v.value()); }
  static bool parse(const std::string& text, Integer& out) {
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = Integer(static_cast<int32_t>(v));
    return true;
  }
};

// The description of a value type name: NIMBA's own, else the registry's.
KESTO::TypeInfo describe(const std::string& typeName) {
  static const KESTO::TypeInfo sString = KESTO::Type::CreateTypeInfo(new KESTO::TraitsValueType<StringTraits>());
  static const KESTO::TypeInfo sBoolean = KESTO::Type::CreateTypeInfo(new KESTO::TraitsValueType<BooleanTraits>());
  static const KESTO::TypeInfo sInteger = KESTO::Type::CreateTypeInfo(new KESTO::TraitsValueType<IntegerTraits>());
  if (typeName == "NIMBA.String") return sString;
  if (typeName == "NIMBA.Boolean") return sBoolean;
  if (typeName == "NIMBA.Integer") return sInteger;
  KESTO::TypeInfo info = TypeInfoRegistry::lookup(typeName);
  return info.kind() == KESTO::TypeInfo::VALUE ? info : KESTO::TypeInfo();
}

// A value has no associations, contents or deviations: it is its own record
// in every deviant. Values are shared across threads, so the count is atomic.
class ValueObjectImpl
    : public SelfCounted<PlainObject<NSInterface::ValueObjectIntf, PlainKind::Value>, std::atomic<int>> {
 public:
  ValueObjectImpl(std::string typeName, KESTO::TypeInfo info, KESTO::any value)
      : fTypeName(std::move(typeName)), fInfo(std::move(info)), fValue(std::move(value)) {}

  void* cast(const CooperativeVisitor::internal::ClassInfo& info) const override {
    return CooperativeVisitor::internal::ChainCast<ValueObjectImpl, NSInterface::ValueObjectIntf,
                                                   NSInterface::ObjectIntf, ReferenceCountingIntf>::cast(this, info);
  }

  const char* getLumoName(bool) const override { return fTypeName.c_str(); }
  String toString(Deviant) const override { return String::fromUtf8(fInfo.type()->convertToString(fValue)); }

  KESTO::any getAny() const override { return fValue; }
  const std::string& getTypeName() const override { return fTypeName; }
  const KESTO::TypeInfo& getTypeInfo() const override { return fInfo; }

 private:
  std::string fTypeName;
  KESTO::TypeInfo fInfo;
  KESTO::any fValue;
};

ValueObject make(const std::string& typeName, const KESTO::TypeInfo& info, KESTO::any value) {
  ValueObject v(new ValueObjectImpl(typeName, info, std::move(value)), Deviant());
  Cager::cage(v);
  return v;
}


KESTO::TypeInfo describeOrFail(const std::string& typeName) {
  KESTO::TypeInfo info = describe(typeName);
  if (info.isNull()) {
    std::string message = "no value type \"" + typeName + "\" is registered";
    fail(kValuePath, 120, message.c_str());
  }
  return info;
}

thread_local Cager* tInnermost = nullptr;

}  // namespace

ValueObject ValueObjectFactory::create(const std::string& typeName, const KESTO::any& value) {
  KESTO::TypeInfo info = describeOrFail(typeName);
  if (!info.type()->holdsValue(value)) {
    std::string message = "the value given for \"" + typeName + "\" is not of that type";
    fail(kValuePath, 124, message.c_str());
  }
  return make(typeName, info, value);
}

ValueObject ValueObjectFactory::createDefault(const std::string& typeName) {
  KESTO::TypeInfo info = describeOrFail(typeName);
  return make(typeName, info, info.type()->defaultConstruct());
}

ValueObject ValueObjectFactory::createFromString(const std::string& typeName, const String& text) {
  KESTO::TypeInfo info = describeOrFail(typeName);
  std::string error;
  KESTO::any value = info.type()->convertFromString(text.narrow(), error);
  if (!error.empty() || value.empty()) {
    std::string message = "cannot read \"" + typeName + "\": " + (error.empty() ? "no value" : error);
    fail(kValuePath, 131, message.c_str());
  }
  return make(typeName, info, std::move(value));
}

bool ValueObjectFactory::isValueObjectType(const std::string& typeName) { return !describe(typeName).isNull(); }

String ImmutableValueObject::toString() const { return checked(kPath, 72)->toString(getDeviant()); }

ImmutableValueObject::operator ImmutableObject() const { return ImmutableObject(getIntf(), getDeviant()); }

ValueObject::operator Object() const { return Object(getIntf(), getDeviant()); }

Cager::Cager() : fOuter(tInnermost) { tInnermost = this; }

Cager::~Cager() {
  tInnermost = fOuter;
  fHeld.clear();
}

void Cager::cage(const Object& object) {
  if (tInnermost != nullptr && !object.isNull()) tInnermost->fHeld.push_back(object);
}

bool Cager::isActive() { return tInnermost != nullptr; }

Object toObject(const String& value) { return ValueObjectFactory::create("NIMBA.String", KESTO::any(value)); }
Object toObject(const Boolean& value) { return ValueObjectFactory::create("NIMBA.Boolean", KESTO::any(value)); }
Object toObject(const Integer& value) { return ValueObjectFactory::create("NIMBA.Integer", KESTO::any(value)); }
Object toObject(const diagram::Path& value) { return ValueObjectFactory::create("RUNE.Path", KESTO::any(value)); }

template <>
ValueObject objectTo<ValueObject>(Object object) {
  if (object.getIntf() == nullptr) return ValueObject(nullptr, object.getDeviant());
  return ValueObject(visitorCast<NSInterface::ValueObjectIntf>(object.getIntf()), object.getDeviant());
}

void failNotAValueObject() { fail(kCastPath, 53, kNoMessageText); }

namespace {
// NIMBA's own values unboxed: a value object of exactly that type.
template <class T>
T unboxOwn(const Object& object, const char* typeName) {
  ValueObject v = objectTo<ValueObject>(object);
  if (v.isNull()) failNotAValueObject();
  KESTO::any a = v.getAny();
  const T* held = KESTO::any_cast<T>(&a);
  if (held == nullptr) {
    std::string message = std::string("the object is not a ") + typeName + " value";
    fail(kCastPath, 61, message.c_str());
  }
  return *held;
}
}  // namespace

template <>
String objectTo<String>(Object object) {
  return unboxOwn<String>(object, "NIMBA.String");
}
template <>
Boolean objectTo<Boolean>(Object object) {
  return unboxOwn<Boolean>(object, "NIMBA.Boolean");
}
template <>
Integer objectTo<Integer>(Object object) {
  return unboxOwn<Integer>(object, "NIMBA.Integer");
}

}  // namespace NIMBA

namespace NIMBA {

String::String(const Object& object) : String(objectTo<String>(object)) {}
String::operator Object() const { return toObject(*this); }

Boolean::Boolean(const Object& object) : Boolean(objectTo<Boolean>(object)) {}
Boolean::operator Object() const { return toObject(*this); }

}  // namespace NIMBA
