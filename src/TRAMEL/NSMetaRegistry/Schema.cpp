// The schema's lookups and the linking of its descriptions; the data itself
// is SchemaData.cpp, generated from the schema.
#include "TRAMEL/NSMetaRegistry/Schema.h"

namespace TRAMEL {
namespace NSImplementation {
namespace {

using NIMBA::MetaPropertyDescription;

// Counts the entries before the terminator, which is not counted itself: an empty list, whose
// first cell is the terminator, gives 0. The list must be non-null and terminated, or the loop
// runs past its end.
std::uint32_t listLength(const MetaRef* list) {
  std::uint32_t n = 0;
  while (!list[n].isEnd()) ++n;
  return n;
}

}  // namespace

const ClassSchema* classSchema(std::uint32_t classIndex) {
  // Entry 0 of gClasses is an empty placeholder, so index 0 gives null just as an index above
  // kClassCount does.
  return classIndex >= 1 && classIndex <= kClassCount ? &gClasses[classIndex] : nullptr;
}

void linkPropertyDescriptions(std::uint32_t classIndex) {
  const ClassSchema* cls = classSchema(classIndex);
  if (cls == nullptr) return;
  const std::uint32_t first = countBefore(classIndex);
  cls->properties[0] = nullptr;
  for (std::uint32_t id = 1; id <= cls->propertyCount; ++id) {
    // Ids start at 1 and the block at 0: with first = 5, id 1 is gDescriptions[5] and id 2 is
    // gDescriptions[6]. gLists runs in parallel, so the same index serves both.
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
