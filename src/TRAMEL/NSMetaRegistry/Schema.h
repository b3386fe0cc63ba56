#pragma once
// The schema as the meta registry hands it to NIMBA: per class its names,
// abstractness, superclass list, property descriptions and property array.
// The data is generated from the schema (SchemaData.cpp); the functions
// below are Schema.cpp's.
#include <cstdint>

#include "TRAMEL/MetaRegistry.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"

namespace TRAMEL {
namespace NSImplementation {

// The counts, written once in TRAMEL/PropertyIds.h.
using ::TRAMEL::kClassCount;
using ::TRAMEL::kOwnCounts;
using ::TRAMEL::kPropertyCount;

// Own properties of the classes before classIndex.
constexpr std::uint32_t countBefore(std::uint32_t classIndex) {
  std::uint32_t n = 0;
  for (std::uint32_t c = 1; c < classIndex; ++c) n += kOwnCounts[c];
  return n;
}
static_assert(kPropertyCount == countBefore(kClassCount + 1), "the counts agree");

// All property arrays in one block, zero until linked: class c's array
// (kOwnCounts[c] + 1 entries) follows those of the classes before it.
extern NIMBA::MetaPropertyDescription* gPropertyArrays[kPropertyCount + kClassCount];
constexpr std::uint32_t arrayOffset(std::uint32_t classIndex) { return countBefore(classIndex) + classIndex - 1; }

// Superclass lists by class index: the superclass, then the terminator.
extern const MetaRef gSuperClasses[kClassCount + 1][2];

// Each description's own redefined and subsetted lists: at most one entry,
// then the terminator. The empty ones are their own zero cells.
struct PropertyLists {
  MetaRef redefined[2];
  MetaRef subsetted[2];
};

// The descriptions in class-index then id order, their declaring classes and
// their lists.
extern NIMBA::MetaPropertyDescription gDescriptions[kPropertyCount];
extern const std::uint32_t kDeclaringClass[kPropertyCount];
extern const PropertyLists gLists[kPropertyCount];

// What the meta registry knows of one class.
struct ClassSchema {
  const char* name;           // "Diagram"
  const char* qualifiedName;  // "TRAMEL.Diagram"
  bool isAbstract;
  std::uint32_t propertyCount;                   // own properties
  NIMBA::MetaPropertyDescription* descriptions;  // propertyCount of them, in id order
  NIMBA::MetaPropertyDescription** properties;   // property array: propertyCount + 1 entries, entry 0 null
  const MetaRef* superClasses;                   // the superclass, then the terminator
};

// The classes by index (entry 0 empty).
extern const ClassSchema gClasses[kClassCount + 1];

// The class indices in the order the meta classes are made and updated:
// every class after its superclass.
extern const std::uint32_t kCreationOrder[kClassCount];

// By class index 1..kClassCount; null outside.
TRAMEL_EXPORT const ClassSchema* classSchema(std::uint32_t classIndex);

// Entry i of the class's property array := its description i, and each
// description's redefined and subsetted lists linked with their counts.
TRAMEL_EXPORT void linkPropertyDescriptions(std::uint32_t classIndex);

// Every description of the package in class-index, then id order.
TRAMEL_EXPORT std::uint32_t schemaPropertyCount();
TRAMEL_EXPORT const NIMBA::MetaPropertyDescription* schemaProperty(std::uint32_t i);
// The declaring class index of schemaProperty(i).
TRAMEL_EXPORT std::uint32_t schemaPropertyClass(std::uint32_t i);

}  // namespace NSImplementation
}  // namespace TRAMEL
