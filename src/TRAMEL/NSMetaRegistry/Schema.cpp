// The schema's static data, expanded from the class and property lists of
// TRAMEL/PropertyIds.h: the 27 property descriptions, their redefined and
// subsetted lists, the property arrays and the superclass lists. Everything
// here is constant-initialised, so it is in place before any load-time code
// of the package runs.
#include "TRAMEL/NSMetaRegistry/Schema.h"

#include "KESTO/TypeIndex.h"

namespace TRAMEL {
namespace NSImplementation {
namespace {

using NIMBA::MetaPropertyDescription;

// Property kinds as the lists write them.
constexpr std::uint32_t R = NIMBA::PROPERTY_READ_ONLY;
constexpr std::uint32_t D = NIMBA::PROPERTY_DERIVED;
constexpr std::uint32_t U = NIMBA::PROPERTY_DERIVED_UNION;
constexpr std::uint32_t C = NIMBA::PROPERTY_COMPOSITE;
constexpr std::int32_t MANY = -1;

// Type references: (package, class or type).
#define SCHEMA_TYPE_REF(t) SCHEMA_TYPE_REF_I t
#define SCHEMA_TYPE_REF_I(pkg, cls) SCHEMA_TYPE_REF_##pkg(cls)
#define SCHEMA_TYPE_REF_TRAMEL(cls) MetaRef{&get_TRAMEL_PackageIntrospectiveMethods, ClassIndex::cls, 0}
#define SCHEMA_TYPE_REF_NIMBA(cls) MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA::cls, 0}
#define SCHEMA_TYPE_REF_KESTO(cls) MetaRef{&get_KESTO_PackageIntrospectiveMethods, KESTO::TypeIndex::cls, 0}
#define SCHEMA_TYPE_REF_RUNE(cls) MetaRef{&get_RUNE_PackageIntrospectiveMethods, RUNE::TypeIndex::cls, 0}

// Property references: (package, class, property id), or (NONE,,).
#define SCHEMA_PROP_REF(t) SCHEMA_PROP_REF_I t
#define SCHEMA_PROP_REF_I(pkg, cls, id) SCHEMA_PROP_REF_##pkg(cls, id)
#define SCHEMA_PROP_REF_TRAMEL(cls, id) \
  MetaRef{&get_TRAMEL_PackageIntrospectiveMethods, ClassIndex::cls, cls##PropertyIds::id}
#define SCHEMA_PROP_REF_NIMBA(cls, id) MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA::cls, NIMBA::id}
#define SCHEMA_PROP_REF_NONE(cls, id) MetaRef{nullptr, 0, 0}

// Every property carries 0x20; multi-valued exactly when the upper bound is not 1.
constexpr std::uint32_t flagsOf(std::uint32_t kind, std::int32_t upper) {
  return kind | NIMBA::PROPERTY_FLAG_20 | (upper != 1 ? NIMBA::PROPERTY_MULTI_VALUED : 0u);
}

constexpr MetaPropertyDescription describe(const char* name, MetaRef type, std::uint32_t kind,
                                           const char* defaultValue, std::int32_t lower, std::int32_t upper,
                                           std::uint32_t id, const char* association, MetaRef opposite) {
  // An association whose other end is no property has the opposite end name "".
  const bool hasOpposite = opposite.fPackageAccessor != nullptr;
  return NIMBA::describeProperty(name, type, flagsOf(kind, upper), defaultValue, lower, upper, id, association,
                                 hasOpposite, opposite,
                                 association != nullptr && !hasOpposite ? "" : nullptr);
}

#define SCHEMA_DESCRIBE(Cls, ID, name, type, lower, upper, kind, assoc, opp, redef, subs, dflt) \
  describe(#name, SCHEMA_TYPE_REF(type), kind, dflt, lower, upper, Cls##PropertyIds::ID, assoc, SCHEMA_PROP_REF(opp)),
#define SCHEMA_DESCRIBE_CLASS(Cls, ...) TRAMEL_SCHEMA_PROPERTIES_##Cls(SCHEMA_DESCRIBE)

#define SCHEMA_CLASS_OF_PROPERTY(Cls, ...) ClassIndex::Cls,
#define SCHEMA_CLASS_OF_PROPERTIES(Cls, ...) TRAMEL_SCHEMA_PROPERTIES_##Cls(SCHEMA_CLASS_OF_PROPERTY)

// The descriptions, in class-index then id order.
MetaPropertyDescription gDescriptions[kPropertyCount] = {TRAMEL_CLASSES(SCHEMA_DESCRIBE_CLASS)};

constexpr std::uint32_t kDeclaringClass[kPropertyCount] = {TRAMEL_CLASSES(SCHEMA_CLASS_OF_PROPERTIES)};

// Each description's own redefined and subsetted lists: at most one entry,
// then the terminator. The empty ones are their own zero cells.
struct PropertyLists {
  MetaRef redefined[2];
  MetaRef subsetted[2];
};
#define SCHEMA_LISTS(Cls, ID, name, type, lower, upper, kind, assoc, opp, redef, subs, dflt) \
  PropertyLists{{SCHEMA_PROP_REF(redef), MetaRef{}}, {SCHEMA_PROP_REF(subs), MetaRef{}}},
#define SCHEMA_LISTS_CLASS(Cls, ...) TRAMEL_SCHEMA_PROPERTIES_##Cls(SCHEMA_LISTS)
const PropertyLists gLists[kPropertyCount] = {TRAMEL_CLASSES(SCHEMA_LISTS_CLASS)};

// The class table names a superclass by its class name, NIMBA's two roots
// by theirs.
constexpr MetaRef kClassRef_ClassObject{&get_NIMBA_PackageIntrospectiveMethods, NIMBA::NIMBA_CLASS_OBJECT, 0};
constexpr MetaRef kClassRef_FactoryObject{&get_NIMBA_PackageIntrospectiveMethods, NIMBA::NIMBA_FACTORY_OBJECT, 0};
#define SCHEMA_CLASS_REF(Cls, ...) \
  constexpr MetaRef kClassRef_##Cls{&get_TRAMEL_PackageIntrospectiveMethods, ClassIndex::Cls, 0};
TRAMEL_CLASSES(SCHEMA_CLASS_REF)
#define SCHEMA_SUPER_LIST(Cls, Super, ...) {kClassRef_##Super, MetaRef{}},
}  // namespace

MetaPropertyDescription* gPropertyArrays[kPropertyCount + kClassCount] = {};
const MetaRef gSuperClasses[kClassCount + 1][2] = {{}, TRAMEL_CLASSES(SCHEMA_SUPER_LIST)};

namespace {

// A class without implementation objects is abstract.
#define SCHEMA_CLASS(Cls, Super, Index, HandleLine, LumoLine, Concrete)                                \
  ClassSchema{#Cls,                                                                                   \
              "TRAMEL." #Cls,                                                                         \
              Concrete == 0,                                                                             \
              kOwnCounts[ClassIndex::Cls],                                                            \
              kOwnCounts[ClassIndex::Cls] ? &gDescriptions[countBefore(ClassIndex::Cls)] : nullptr,  \
              &gPropertyArrays[arrayOffset(ClassIndex::Cls)],                                         \
              gSuperClasses[ClassIndex::Cls]},
const ClassSchema gClasses[kClassCount + 1] = {{}, TRAMEL_CLASSES(SCHEMA_CLASS)};

std::uint32_t listLength(const MetaRef* list) {
  std::uint32_t n = 0;
  while (!list[n].isEnd()) ++n;
  return n;
}

}  // namespace

const ClassSchema* classSchema(std::uint32_t classIndex) {
  return classIndex >= 1 && classIndex <= kClassCount ? &gClasses[classIndex] : nullptr;
}

void linkPropertyDescriptions(std::uint32_t classIndex) {
  const ClassSchema* cls = classSchema(classIndex);
  if (cls == nullptr) return;
  const std::uint32_t first = countBefore(classIndex);
  cls->properties[0] = nullptr;
  for (std::uint32_t id = 1; id <= cls->propertyCount; ++id) {
    MetaPropertyDescription& d = gDescriptions[first + id - 1];
    const PropertyLists& lists = gLists[first + id - 1];
    d.fRedefined = lists.redefined;
    d.fRedefinedCount = listLength(lists.redefined);
    d.fSubsetted = lists.subsetted;
    d.fSubsettedCount = listLength(lists.subsetted);
    cls->properties[id] = &d;
  }
}

std::uint32_t schemaPropertyCount() { return kPropertyCount; }

const MetaPropertyDescription* schemaProperty(std::uint32_t i) {
  return i < kPropertyCount ? &gDescriptions[i] : nullptr;
}

std::uint32_t schemaPropertyClass(std::uint32_t i) { return i < kPropertyCount ? kDeclaringClass[i] : 0; }

}  // namespace NSImplementation
}  // namespace TRAMEL
