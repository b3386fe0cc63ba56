// NIMBA's own package record and the class records other packages name:
// 13 the root class of model objects, 23 factory objects, 28 Boolean, 29 String.
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"

#include <map>

namespace NIMBA {
namespace {

constexpr MetaRef nimbaClass(std::uint32_t index) { return MetaRef{&get_NIMBA_PackageIntrospectiveMethods, index, 0}; }

// The two ends of NIMBA's containment, properties 3 and 4 of the root class.
// Ids 1 and 2 are the model end and the root-model end.
MetaPropertyDescription sModelEnd =
    describeProperty("modelNIMBA", nimbaClass(NIMBA_CLASS_OBJECT), PROPERTY_FLAG_20, "", 0, 1, 1);
MetaPropertyDescription sRootModelEnd =
    describeProperty("rootModel", nimbaClass(NIMBA_CLASS_OBJECT), PROPERTY_FLAG_20 | PROPERTY_DERIVED, "", 0, 1, 2);
MetaPropertyDescription sContainerEnd =
    describeProperty("containerNIMBA", nimbaClass(NIMBA_CLASS_OBJECT), PROPERTY_FLAG_20, "", 0, 1,
                     CLASS_OBJECT_CONTAINER, "A_containerNIMBA_containeeNIMBA", true,
                     MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA_CLASS_OBJECT, CLASS_OBJECT_CONTAINED});
MetaPropertyDescription sContaineeEnd = describeProperty(
    "containeeNIMBA", nimbaClass(NIMBA_CLASS_OBJECT),
    PROPERTY_FLAG_20 | PROPERTY_COMPOSITE | PROPERTY_DERIVED | PROPERTY_DERIVED_UNION | PROPERTY_MULTI_VALUED, "", 0,
    -1, CLASS_OBJECT_CONTAINED, "A_containerNIMBA_containeeNIMBA", true,
    MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA_CLASS_OBJECT, CLASS_OBJECT_CONTAINER});

MetaPropertyDescription* sClassObjectProperties[] = {nullptr, &sModelEnd, &sRootModelEnd, &sContainerEnd,
                                                     &sContaineeEnd};
MetaPropertyDescription* sNoProperties[] = {nullptr};
const MetaRef sNoSuperClasses[] = {MetaRef{}};
const MetaRef sFactorySuperClasses[] = {nimbaClass(NIMBA_CLASS_OBJECT), MetaRef{}};

IntrospectiveMethods sFactoryObjectRecord = {nullptr,       nullptr,
                                             nullptr,       nullptr,
                                             nullptr,       nullptr,
                                             nullptr,       nullptr,
                                             sNoProperties, sFactorySuperClasses,
                                             nullptr,       &sPackageIntrospectiveMethods};
IntrospectiveMethods sBooleanRecord = {nullptr,       nullptr,         nullptr, nullptr,
                                       nullptr,       nullptr,         nullptr, nullptr,
                                       sNoProperties, sNoSuperClasses, nullptr, &sPackageIntrospectiveMethods};
IntrospectiveMethods sStringRecord = {nullptr,       nullptr,         nullptr, nullptr,
                                      nullptr,       nullptr,         nullptr, nullptr,
                                      sNoProperties, sNoSuperClasses, nullptr, &sPackageIntrospectiveMethods};

// The class table, entries 0 and the last null like every package's.
struct NimbaClassTable {
  const IntrospectiveMethods* entries[NIMBA_CLASS_COUNT];
};
constexpr NimbaClassTable makeClassTable() {
  NimbaClassTable table{};
  table.entries[NIMBA_CLASS_OBJECT] = &NSInterface::ClassObjectIntf::sIntrospectiveMethods;
  table.entries[NIMBA_FACTORY_OBJECT] = &sFactoryObjectRecord;
  table.entries[NIMBA_BOOLEAN] = &sBooleanRecord;
  table.entries[NIMBA_STRING] = &sStringRecord;
  return table;
}
const NimbaClassTable sNimbaClasses = makeClassTable();

}  // namespace

// The root class's record: its properties are the NIMBA ends; its eight
// operations are set by NIMBA::initialize().
IntrospectiveMethods NSInterface::ClassObjectIntf::sIntrospectiveMethods = {
    nullptr,         nullptr, nullptr,
    nullptr,         nullptr, nullptr,
    nullptr,         nullptr, sClassObjectProperties,
    sNoSuperClasses, nullptr, &sPackageIntrospectiveMethods};

const PackageIntrospectiveMethods sPackageIntrospectiveMethods = {sNimbaClasses.entries, NIMBA_CLASS_COUNT};

const PackageIntrospectiveMethods* get_NIMBA_PackageIntrospectiveMethods() { return &sPackageIntrospectiveMethods; }

const IntrospectiveMethods* resolveClass(const MetaRef& ref) {
  if (ref.fPackageAccessor == nullptr) return nullptr;
  const PackageIntrospectiveMethods* package = ref.fPackageAccessor();
  return package ? package->at(ref.fClassIndex) : nullptr;
}

const MetaPropertyDescription* resolveProperty(const MetaRef& ref) {
  const IntrospectiveMethods* record = resolveClass(ref);
  if (record == nullptr || record->fProperties == nullptr || ref.fPropertyId == 0) return nullptr;
  // The array carries no count: read only ids within the count that the
  // class's creation recorded.
  if (ref.fPropertyId > ownPropertyCount(record)) return nullptr;
  return record->fProperties[ref.fPropertyId];
}

namespace {
std::map<const IntrospectiveMethods*, std::uint32_t>& propertyCounts() {
  static std::map<const IntrospectiveMethods*, std::uint32_t> counts{
      {&NSInterface::ClassObjectIntf::sIntrospectiveMethods, 4u}};
  return counts;
}
}  // namespace

void setOwnPropertyCount(const IntrospectiveMethods* record, std::uint32_t count) { propertyCounts()[record] = count; }

std::uint32_t ownPropertyCount(const IntrospectiveMethods* record) {
  auto it = propertyCounts().find(record);
  return it == propertyCounts().end() ? 0u : it->second;
}

}  // namespace NIMBA
