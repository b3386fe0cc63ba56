/*
 * Keeps a process-wide table from type names to type infos and, for meta types, their data types.
 * Registrations, removals and lookups go through one mutex-guarded map, and lookups hand back
 * copies, so no caller holds a reference into it. Each change also raises a generation counter, by
 * which a reader can tell that an earlier answer may be out of date. The iterator and sequence
 * types build their infos from an element's qualified name, without touching the table.
 */
#include "nimba/NIMBA/TypeInfoRegistry.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace NIMBA {
namespace {

struct Entry {
  KESTO::TypeInfo info;
  ImmutableDataType dataType;
  unsigned long order;  // registration order, for listing
};

struct Registry {
  std::mutex lock;
  std::map<std::string, Entry> entries;
  unsigned long nextOrder = 0;
};

Registry& registry() {
  // Never destroyed: handles in it may outlive the libraries' static data.
  static Registry* sRegistry = new Registry();
  return *sRegistry;
}

void store(const std::string& name, const KESTO::TypeInfo& info, const ImmutableDataType& type) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.entries.find(name);
  if (it != r.entries.end()) {
    // Registering a name again (a retried registration) replaces it in place.
    it->second.info = info;
    it->second.dataType = type;
  } else {
    // A new name takes the next order number, while a replaced one keeps its old number and so its
    // place in the listing.
    r.entries.emplace(name, Entry{info, type, r.nextOrder++});
  }
}

}  // namespace

void TypeInfoRegistry::registerTypeInfo(const std::string& name, const KESTO::TypeInfo& info) {
  // The empty data type also replaces one that registerMetaType stored earlier under this name.
  store(name, info, ImmutableDataType());
  sGeneration.fetch_add(1, std::memory_order_release);
}

void TypeInfoRegistry::registerMetaType(const std::string& name, const KESTO::TypeInfo& info,
                                        const ImmutableDataType& type) {
  store(name, info, type);
  sGeneration.fetch_add(1, std::memory_order_release);
}

void TypeInfoRegistry::unregisterTypeInfo(const std::string& name) {
  Registry& r = registry();
  // Declared before the guard, so it is destroyed after the guard has unlocked. The mutex is not
  // recursive: a destructor that called back into the registry under the lock would block.
  ImmutableDataType released;  // dropped outside the lock
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.entries.find(name);
  if (it == r.entries.end()) return;
  released = it->second.dataType;
  r.entries.erase(it);
  sGeneration.fetch_add(1, std::memory_order_release);
}

std::atomic<unsigned long> TypeInfoRegistry::sGeneration{1};

bool TypeInfoRegistry::isRegistered(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.entries.count(name) != 0;
}

KESTO::TypeInfo TypeInfoRegistry::lookup(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.entries.find(name);
  return it == r.entries.end() ? KESTO::TypeInfo() : it->second.info;
}

// The empty result has two meanings: the name is unknown, or it was registered without a data
// type.
ImmutableDataType TypeInfoRegistry::lookupMetaType(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.entries.find(name);
  return it == r.entries.end() ? ImmutableDataType() : it->second.dataType;
}

std::vector<std::string> TypeInfoRegistry::registeredNames() {
  Registry& r = registry();
  std::vector<std::pair<unsigned long, std::string> > ordered;
  {
    std::lock_guard<std::mutex> guard(r.lock);
    for (const auto& e : r.entries) ordered.emplace_back(e.second.order, e.first);
  }
  // The map yields names alphabetically. With "b" registered before "a" the pairs are (1, a), (0,
  // b), and sorting puts b first.
  std::sort(ordered.begin(), ordered.end());
  std::vector<std::string> out;
  for (auto& o : ordered) out.push_back(o.second);
  return out;
}

namespace {
// The element of an iterator or sequence, named by its qualified name.
std::string elementName(const Type& element) {
  if (element.isNull() || !element->deviant_isValid(element.getDeviant())) return std::string();
  return element->getQualifiedName(element.getDeviant()).narrow();
}
}  // namespace

KESTO::TypeInfo IteratorType::Create(const Type& element) {
  return KESTO::TypeInfo(KESTO::TypeInfo::ITERATOR, elementName(element));
}

KESTO::TypeInfo SequenceType::Create(const Type& element) {
  return KESTO::TypeInfo(KESTO::TypeInfo::SEQUENCE, elementName(element));
}

}  // namespace NIMBA
