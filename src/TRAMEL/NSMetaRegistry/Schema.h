#pragma once
// The schema as the meta registry hands it to NIMBA: per class its names,
// abstractness, superclass list, property descriptions and property array,
// all expanded from the lists in TRAMEL/PropertyIds.h.
#include <cstdint>

#include "TRAMEL/MetaRegistry.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"

namespace TRAMEL {
namespace NSImplementation {

constexpr std::uint32_t kClassCount = 11;

// Own property counts by class index (entry 0 unused).
#define TRAMEL_SCHEMA_COUNT_ONE_(...) +1
#define TRAMEL_SCHEMA_CLASS_PROPERTY_COUNT_(Cls, ...) (0 TRAMEL_SCHEMA_PROPERTIES_##Cls(TRAMEL_SCHEMA_COUNT_ONE_)),
constexpr std::uint32_t kOwnCounts[kClassCount + 1] = {0, TRAMEL_CLASSES(TRAMEL_SCHEMA_CLASS_PROPERTY_COUNT_)};
#undef TRAMEL_SCHEMA_CLASS_PROPERTY_COUNT_
#undef TRAMEL_SCHEMA_COUNT_ONE_

// Own properties of the classes before classIndex.
constexpr std::uint32_t countBefore(std::uint32_t classIndex) {
  std::uint32_t n = 0;
  for (std::uint32_t c = 1; c < classIndex; ++c) n += kOwnCounts[c];
  return n;
}
constexpr std::uint32_t kPropertyCount = countBefore(kClassCount + 1);
static_assert(kPropertyCount == 27, "the package has 27 own properties");

// All property arrays in one block, zero until linked: class c's array
// (kOwnCounts[c] + 1 entries) follows those of the classes before it.
extern NIMBA::MetaPropertyDescription* gPropertyArrays[kPropertyCount + kClassCount];
constexpr std::uint32_t arrayOffset(std::uint32_t classIndex) { return countBefore(classIndex) + classIndex - 1; }

// Superclass lists by class index: the superclass, then the terminator.
extern const MetaRef gSuperClasses[kClassCount + 1][2];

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

// By class index 1..11; null outside.
TRAMEL_EXPORT const ClassSchema* classSchema(std::uint32_t classIndex);

// Entry i of the class's property array := its description i, and each
// description's redefined and subsetted lists linked with their counts.
TRAMEL_EXPORT void linkPropertyDescriptions(std::uint32_t classIndex);

// Every description of the package in class-index, then id order (27).
TRAMEL_EXPORT std::uint32_t schemaPropertyCount();
TRAMEL_EXPORT const NIMBA::MetaPropertyDescription* schemaProperty(std::uint32_t i);
// The declaring class index of schemaProperty(i).
TRAMEL_EXPORT std::uint32_t schemaPropertyClass(std::uint32_t i);

}  // namespace NSImplementation
}  // namespace TRAMEL
