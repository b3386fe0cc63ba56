#pragma once
// NIMBA's registry of type names: value types with their description and
// data type, and the iterator and sequence names of a package's types.
#include <atomic>
#include <string>
#include <vector>

#include "kesto/KESTO/TypeInfo.h"
#include "nimba/NIMBA/Class.h"

namespace NIMBA {

class NIMBA_EXPORT TypeInfoRegistry {
 public:
  // Registers (or replaces) a name. The registry keeps copies.
  static void registerTypeInfo(const std::string& name, const KESTO::TypeInfo& info);
  // The same, with the value type's data type (possibly empty).
  static void registerMetaType(const std::string& name, const KESTO::TypeInfo& info, const ImmutableDataType& type);
  // Withdraws a name; an unknown name is left alone.
  static void unregisterTypeInfo(const std::string& name);

  static bool isRegistered(const std::string& name);
  // The description of a name; a null description (kind NONE) when unknown.
  static KESTO::TypeInfo lookup(const std::string& name);
  // The data type registered with a name; empty when none.
  static ImmutableDataType lookupMetaType(const std::string& name);
  // Every registered name, in registration order.
  static std::vector<std::string> registeredNames();
  // A count of the registry's changes (from 1), for callers that keep what a
  // lookup answered until the registry changes.
  static unsigned long generation() { return sGeneration.load(std::memory_order_acquire); }

 private:
  static std::atomic<unsigned long> sGeneration;
};

// Descriptions of iterators and of sequences of an element type (an empty
// type gives a description without element).
struct NIMBA_EXPORT IteratorType {
  static KESTO::TypeInfo Create(const Type& element);
};
struct NIMBA_EXPORT SequenceType {
  static KESTO::TypeInfo Create(const Type& element);
};

}  // namespace NIMBA
