#pragma once
// The static records through which NIMBA reaches the classes, value types and
// properties of a package without knowing them: the reference record MetaRef,
// the per-class introspection record, the per-package record with its class
// table, and the per-property description.
#include <cstdint>

#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/Export.h"
#include "nimba/NIMBA/Fwd.h"

struct PackageIntrospectiveMethods;

// A package accessor: names a package by returning its record.
typedef const PackageIntrospectiveMethods* (*PackageAccessor)();

// A class or type (fPropertyId 0) or a property of any package. An all-zero
// MetaRef ends every list of references.
struct MetaRef {
  PackageAccessor fPackageAccessor;
  std::uint32_t fClassIndex;  // 1-based index into the package's class table
  std::uint32_t fPropertyId;  // 1-based id within that class; 0 for a class or type

  bool isEnd() const { return fPackageAccessor == nullptr && fClassIndex == 0 && fPropertyId == 0; }
};

namespace NIMBA {
namespace NSInterface {
class TypeIntf;
}

// Bits of MetaPropertyDescription::fFlags.
enum MetaPropertyFlags : std::uint32_t {
  PROPERTY_READ_ONLY = 0x01,
  PROPERTY_DERIVED = 0x02,
  PROPERTY_DERIVED_UNION = 0x04,
  PROPERTY_COMPOSITE = 0x08,
  PROPERTY_FLAG_20 = 0x20,
  PROPERTY_MULTI_VALUED = 0x40
};

// One property of a class. The package fills the named fields; the reserved
// words are NIMBA's and stay zero in static data.
struct MetaPropertyDescription {
  void* fReserved0;
  const char* fName;
  MetaRef fType;  // property id 0: a primitive type or a class
  void* fReserved1[5];
  std::uint32_t fFlags;  // MetaPropertyFlags
  const char* fDefaultValue;
  std::uint32_t fReserved2;
  std::int32_t fLowerBound;
  std::int32_t fUpperBound;  // -1: unbounded
  std::uint32_t fReserved3;
  std::uint32_t fPropertyId;
  const char* fAssociationName;  // null for a plain attribute
  bool fHasOppositeProperty;
  MetaRef fOpposite;  // all zero when there is none
  void* fReserved4[6];
  const char* fOppositeEndName;
  void* fReserved5[17];
  // Set when the meta class is created.
  std::uint32_t fRedefinedCount;
  const MetaRef* fRedefined;
  std::uint32_t fSubsettedCount;
  const MetaRef* fSubsetted;

  bool isMultiValued() const { return (fFlags & PROPERTY_MULTI_VALUED) != 0; }
};

// A description as static data, every reserved and list field zero. Being
// constexpr, the result is constant-initialised in writable static storage.
constexpr MetaPropertyDescription describeProperty(const char* name, MetaRef type, std::uint32_t flags,
                                                   const char* defaultValue, std::int32_t lower, std::int32_t upper,
                                                   std::uint32_t id, const char* associationName = nullptr,
                                                   bool hasOpposite = false, MetaRef opposite = MetaRef{},
                                                   const char* oppositeEndName = nullptr) {
  MetaPropertyDescription p{};
  p.fName = name;
  p.fType = type;
  p.fFlags = flags;
  p.fDefaultValue = defaultValue;
  p.fLowerBound = lower;
  p.fUpperBound = upper;
  p.fPropertyId = id;
  p.fAssociationName = associationName;
  p.fHasOppositeProperty = hasOpposite;
  p.fOpposite = opposite;
  p.fOppositeEndName = oppositeEndName;
  return p;
}

// The eight operations of a class by property id, and what they serve.
typedef Object (*GetSingleValuedFn)(const NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id);
typedef bool (*HasSingleValuedFn)(const NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id);
typedef void (*SetSingleValuedFn)(NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id,
                                  const Object& value);
typedef void (*RemoveSingleValuedFn)(NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id);
typedef Sequence<Object> (*GetMultiValuedFn)(NSInterface::ClassObjectIntf* object, Deviant d, unsigned int id,
                                             bool unused);

// The introspection record of one class or value type.
struct IntrospectiveMethods {
  GetSingleValuedFn fGetSingleValued;
  HasSingleValuedFn fHasSingleValued;
  SetSingleValuedFn fSetSingleValued;
  SetSingleValuedFn fSetOnlySingleValued;
  RemoveSingleValuedFn fRemoveSingleValued;
  RemoveSingleValuedFn fRemoveOnlySingleValued;
  GetMultiValuedFn fGetMultiValued;
  GetMultiValuedFn fGetOnlyMultiValued;
  MetaPropertyDescription** fProperties;  // entry i for property id i; entry 0 null
  const MetaRef* fSuperClasses;           // ended by an all-zero MetaRef
  NSInterface::TypeIntf* fMetaClass;      // written once, when the meta class is created
  const PackageIntrospectiveMethods* fPackage;
};

}  // namespace NIMBA

// The record of one package: its class table, indexed by class index; entry 0
// and the last entry are null.
struct PackageIntrospectiveMethods {
  const NIMBA::IntrospectiveMethods* const* fClasses;
  std::uint32_t fClassCount;  // table entries, the two null ones included

  // The record at a class index, or null outside the table.
  const NIMBA::IntrospectiveMethods* at(std::uint32_t index) const {
    return (fClasses != nullptr && index < fClassCount) ? fClasses[index] : nullptr;
  }
};

namespace NIMBA {
using ::MetaRef;
using ::PackageAccessor;
using ::PackageIntrospectiveMethods;

// Class indices of NIMBA's own package.
enum NimbaClassIndex : std::uint32_t {
  NIMBA_CLASS_OBJECT = 13,    // root class of model objects
  NIMBA_FACTORY_OBJECT = 23,  // class of factory objects
  NIMBA_BOOLEAN = 28,
  NIMBA_STRING = 29,
  NIMBA_CLASS_COUNT = 31  // table entries, the two null ones included
};
// Property ids of NIMBA's root class.
enum ClassObjectPropertyId : std::uint32_t { CLASS_OBJECT_CONTAINER = 3, CLASS_OBJECT_CONTAINED = 4 };

// NIMBA's own package record and its accessor.
NIMBA_EXPORT extern const PackageIntrospectiveMethods sPackageIntrospectiveMethods;
NIMBA_EXPORT const PackageIntrospectiveMethods* get_NIMBA_PackageIntrospectiveMethods();

// The record a class reference names, or null.
NIMBA_EXPORT const IntrospectiveMethods* resolveClass(const MetaRef& ref);
// The description a property reference names, or null (also for an id past
// the class's own property count).
NIMBA_EXPORT const MetaPropertyDescription* resolveProperty(const MetaRef& ref);
// The own property count of a class record, recorded when its meta class is
// created (the record itself carries none); 0 for an unknown record.
NIMBA_EXPORT std::uint32_t ownPropertyCount(const IntrospectiveMethods* record);
NIMBA_EXPORT void setOwnPropertyCount(const IntrospectiveMethods* record, std::uint32_t count);

}  // namespace NIMBA
