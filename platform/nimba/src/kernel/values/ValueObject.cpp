// Value objects: a registered value type's value boxed as an object.
#include "nimba/NIMBA/ValueObject.h"

#include "../SmallBlockPool.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "kesto/KESTO/NumberText.h"
#include "kesto/KESTO/Type.h"
#include "nimba/NIMBA/PlainObject.h"
#include "nimba/NIMBA/TypeInfoRegistry.h"

namespace NIMBA {
namespace {

// Both go to fail as the file part of the failure text, each with a fixed line number beside it,
// so a message stays the same when code in this file moves.
const char* const kValuePath = "src/nimba/export/include/nimba/NIMBA/ValueObject_h";
const char* const kCastPath = "src/nimba/export/include/nimba/kernel/util/NIMBACast";

// NIMBA's own value types: their text forms.
struct StringTraits {
  typedef String Value;
  static const char* name() { return "String"; }
  static std::string format(const String& v) { return v.narrow(); }
  // Any text is a String, so this parse has no failing case.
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
    // Only the two exact lower case words that format writes are read; "True" or " true" is
    // refused and out keeps its old value.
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
    long long v = 0;
    if (!KESTO::parseInteger(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = Integer(static_cast<int32_t>(v));
    return true;
  }
};

// The description of a value type name: NIMBA's own, else the registry's.
KESTO::TypeInfo describe(const std::string& typeName) {
  static const KESTO::TypeInfo sString = KESTO::Type::CreateTypeInfo(new KESTO::TraitsValueType<StringTraits>());
  static const KESTO::TypeInfo sBoolean = KESTO::Type::CreateTypeInfo(new KESTO::TraitsValueType<BooleanTraits>());
  static const KESTO::TypeInfo sInteger = KESTO::Type::CreateTypeInfo(new KESTO::TraitsValueType<IntegerTraits>());
  // These names are settled before the registry is asked, so a registration under one of them does
  // not change what NIMBA's own values are.
  if (typeName == "NIMBA.String") return sString;
  if (typeName == "NIMBA.Boolean") return sBoolean;
  if (typeName == "NIMBA.Integer") return sInteger;
  KESTO::TypeInfo info = TypeInfoRegistry::lookup(typeName);
  // A registered type that is not a value type is answered like an unknown name, with a null
  // description; describeOrFail, isValueObjectType and resolve all test for that.
  return info.kind() == KESTO::TypeInfo::VALUE ? info : KESTO::TypeInfo();
}

// The description a name had when first met with that type, for the life
// of the process (value objects and resolved names point at it).
const value_internal::Described* intern(const std::string& typeName, const KESTO::TypeInfo& info) {
  struct Table {
    std::mutex lock;
    std::map<std::pair<std::string, const KESTO::Type*>, std::unique_ptr<value_internal::Described>> entries;
  };
  static Table* sTable = new Table();  // never destroyed: value objects may outlive static data
  std::lock_guard<std::mutex> guard(sTable->lock);
  // The type is part of the key, so a name registered again with another type gets a second entry,
  // and objects made under the first keep the description they point at. Each entry is a separate
  // allocation, so its address holds while the map grows.
  std::unique_ptr<value_internal::Described>& entry = sTable->entries[std::make_pair(typeName, info.type())];
  if (!entry) entry.reset(new value_internal::Described{typeName, info});
  return entry.get();
}

// A value held in an any, as create by name is given it.
class AnyValueObject final : public value_internal::ValueObjectBase {
 public:
  // The value is not checked against the type here; whoever calls make must already know that they
  // match.
  AnyValueObject(const value_internal::Described* type, KESTO::any value)
      : ValueObjectBase(type), fValue(std::move(value)) {}
  KESTO::any getAny() const override { return fValue; }

 private:
  KESTO::any fValue;
};

ValueObject make(const std::string& typeName, const KESTO::TypeInfo& info, KESTO::any value) {
  // The handle keeps the new object alive while the ValueObject is built from its interface
  // pointer.
  Object made = value_internal::adopt(new AnyValueObject(intern(typeName, info), std::move(value)));
  return ValueObject(static_cast<NSInterface::ValueObjectIntf*>(made.getIntf()), Deviant());
}

KESTO::TypeInfo describeOrFail(const std::string& typeName) {
  KESTO::TypeInfo info = describe(typeName);
  // fail throws, so callers may use the returned description without a null test.
  if (info.isNull()) {
    std::string message = "no value type \"" + typeName + "\" is registered";
    fail(kValuePath, 120, message.c_str());
  }
  return info;
}

// Head of this thread's chain of open cagers, linked through fOuter; null when none is open.
thread_local Cager* tInnermost = nullptr;

}  // namespace

namespace value_internal {

void* ValueObjectBase::operator new(size_t size) { return small_blocks::allocateInline(size); }
void ValueObjectBase::operator delete(void* block, size_t size) noexcept { small_blocks::releaseInline(block, size); }

// A value has no associations, contents or deviations: it is its own record
// in every deviant. Values are shared across threads, so the count is atomic.
ValueObjectBase::~ValueObjectBase() {}

void* ValueObjectBase::cast(const CooperativeVisitor::internal::ClassInfo& info) const {
  return CooperativeVisitor::internal::ChainCast<ValueObjectBase, NSInterface::ValueObjectIntf, NSInterface::ObjectIntf,
                                                 ReferenceCountingIntf>::cast(this, info);
}
// The pointer stays valid after the object is gone, because the name belongs to the interned
// description.
const char* ValueObjectBase::getLumoName(bool) const { return fType->name.c_str(); }
String ValueObjectBase::toString(Deviant) const {
  // The type's converter works on narrow text and its result is read as UTF-8, which matches how
  // StringTraits turns a String into text and back.
  return String::fromUtf8(fType->info.type()->convertToString(getAny()));
}
const std::string& ValueObjectBase::getTypeName() const { return fType->name; }
const KESTO::TypeInfo& ValueObjectBase::getTypeInfo() const { return fType->info; }

Object adopt(ValueObjectBase* made) {
  // The first count is taken by hand and the handle then adopts it. A handle that counted again
  // would leave the object at one after its last handle went, and it would never be freed.
  made->countFirstReference();
  Object handle(made, Deviant(), AdoptReference());
  Cager::cage(handle);
  return handle;
}

}  // namespace value_internal

const value_internal::Described* ValueTypeName::resolve(KESTO::any (*sampleValue)()) const {
  // Read before the lookup: if a registration comes in between, the result is stored under the
  // older number and so looks out of date instead of current.
  const unsigned long now = TypeInfoRegistry::generation();
  const KESTO::TypeInfo info = describe(fName);
  const value_internal::Described* described = nullptr;
  // A name registered for another C++ type resolves to null just like an unknown one. The sample
  // is made only once a description is found.
  if (!info.isNull() && info.type()->holdsValue(sampleValue())) described = intern(fName, info);
  fDescribed.store(described, std::memory_order_relaxed);
  // Stored last and with release order, so a thread that reads this number with acquire order also
  // sees the description stored before it. A null result is stored as well, and so a failed lookup
  // is remembered for this generation.
  fGeneration.store(now, std::memory_order_release);
  return described;
}

ValueObject ValueObjectFactory::create(const std::string& typeName, const KESTO::any& value) {
  KESTO::TypeInfo info = describeOrFail(typeName);
  // Checked here because make takes the value as it is; a mismatch would otherwise surface only
  // when the value is converted or unboxed.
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
  // Either sign alone means failure: an error text, or an empty value without one, for which the
  // message says "no value".
  if (!error.empty() || value.empty()) {
    std::string message = "cannot read \"" + typeName + "\": " + (error.empty() ? "no value" : error);
    fail(kValuePath, 131, message.c_str());
  }
  return make(typeName, info, std::move(value));
}

// Asks without failing, unlike the create functions, which throw for an unknown name.
bool ValueObjectFactory::isValueObjectType(const std::string& typeName) { return !describe(typeName).isNull(); }

String ImmutableValueObject::toString() const { return checked(kPath, 72)->toString(getDeviant()); }

ImmutableValueObject::operator ImmutableObject() const { return ImmutableObject(getIntf(), getDeviant()); }

ValueObject::operator Object() const { return Object(getIntf(), getDeviant()); }

// Counts the open cagers of all threads. Relaxed order is enough for the count itself, since no
// other data is published through it.
std::atomic<int> Cager::sLive{0};

// Cagers nest: the new one becomes innermost and remembers the one it covers, so they must end in
// reverse order on the thread that made them, as local variables do.
Cager::Cager() : fOuter(tInnermost) {
  tInnermost = this;
  sLive.fetch_add(1, std::memory_order_relaxed);
}

Cager::~Cager() {
  // Unlinked before the held objects are let go: a release may run code that cages further
  // objects, and those must go to the outer cager and not into the list being cleared.
  tInnermost = fOuter;
  fHeld.clear();
  sLive.fetch_sub(1, std::memory_order_relaxed);
}

void Cager::cageInThisThread(const Object& object) {
  // The held copy keeps the object alive until this cager ends. Without an open cager, or for a
  // null object, nothing is kept.
  if (tInnermost != nullptr && !object.isNull()) tInnermost->fHeld.push_back(object);
}

bool Cager::isActive() { return tInnermost != nullptr; }

namespace {
// sType takes typeName only on the first call for a given T, so a T must come with the same name
// every time; the toObject overloads below pair each type with one name.
template <class T>
Object boxed(const char* typeName, const T& value) {
  // One resolved name per value type; thread-safe to make and to use.
  static const ValueTypeName sType(typeName);
  return ValueObjectFactory::createObject(sType, value);
}
}  // namespace

Object toObject(const String& value) { return boxed("NIMBA.String", value); }
Object toObject(const Boolean& value) { return boxed("NIMBA.Boolean", value); }
Object toObject(const Integer& value) { return boxed("NIMBA.Integer", value); }
Object toObject(const diagram::Path& value) { return boxed("RUNE.Path", value); }

template <>
ValueObject objectTo<ValueObject>(Object object) {
  // A null object becomes a null ValueObject that keeps the deviant; failing is left to the
  // caller, as unboxOwn does.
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
  // The any is a local copy and held points into it, so the value has to be returned by copy.
  KESTO::any a = v.getAny();
  const T* held = KESTO::any_cast<T>(&a);
  // The match is on the exact type with no conversion: a boxed Boolean is not read as an Integer
  // but fails with the name of the type asked for.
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

// Unboxing comes first, so a null object or one of another type throws and no String is made.
String::String(const Object& object) : String(objectTo<String>(object)) {}
String::operator Object() const { return toObject(*this); }

Boolean::Boolean(const Object& object) : Boolean(objectTo<Boolean>(object)) {}
Boolean::operator Object() const { return toObject(*this); }

}  // namespace NIMBA
