#pragma once
// The per-object states one deviant holds: an open-addressing table keyed by
// the object's address. A deviant's first write to an object adds an entry
// and dropping its copy erases it, so both must cost a probe, not a node
// allocation as a node-based hash map's do. Linear probing with deletion by
// shifting back the entries that follow, so the table keeps no tombstones.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "nimba/NIMBA/Fwd.h"

namespace NIMBA {

class StateMap {
 public:
  typedef NSInterface::ClassObjectIntf* Key;
  typedef NSInterface::ObjectIntf* Value;

  StateMap() = default;
  StateMap(const StateMap&) = delete;
  StateMap& operator=(const StateMap&) = delete;

  size_t size() const { return fSize; }
  bool empty() const { return fSize == 0; }

  // The object's state, or null when it has none here.
  Value find(Key key) const { return fSize == 0 ? nullptr : fEntries[probe(key)].value; }
  // Stores value (never null) for key, replacing what it had.
  void set(Key key, Value value) {
    if ((fSize + 1) * 4 > capacity() * 3) grow();
    Entry& e = fEntries[probe(key)];
    if (e.key == nullptr) ++fSize;
    e = Entry{key, value};
  }
  // Takes the key's entry out and answers its state (null when it had none).
  Value take(Key key) {
    if (fSize == 0) return nullptr;
    const size_t i = probe(key);
    Value taken = fEntries[i].value;
    if (taken != nullptr) removeAt(i);
    return taken;
  }
  // Calls f(key, value) for each entry, in no particular order.
  template <class F>
  void forEach(F f) const {
    for (size_t i = 0, n = capacity(); i < n; ++i)
      if (fEntries[i].key != nullptr) f(fEntries[i].key, fEntries[i].value);
  }
  // Empties the table, keeping its storage.
  void clear() {
    for (size_t i = 0, n = capacity(); i < n; ++i) fEntries[i] = Entry{};
    fSize = 0;
  }
  // Empties the table and frees its storage.
  void release() {
    fEntries.reset();
    fMask = 0;
    fSize = 0;
  }

 private:
  struct Entry {
    Key key = nullptr;
    Value value = nullptr;
  };

  size_t capacity() const { return fEntries ? fMask + 1 : 0; }
  // The multiplication spreads the address's bits (its low ones are zero by
  // alignment) over the high half, which picks the slot.
  size_t slotOf(Key key) const {
    uint64_t h = reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & fMask;
  }
  // The slot of key's entry, else the empty slot that ends its run (an
  // empty entry's value is null). The table has room.
  size_t probe(Key key) const {
    size_t i = slotOf(key);
    while (fEntries[i].key != key && fEntries[i].key != nullptr) i = (i + 1) & fMask;
    return i;
  }
  void grow() {
    const size_t oldCapacity = capacity();
    const size_t n = oldCapacity ? oldCapacity * 2 : 16;
    std::unique_ptr<Entry[]> old(new Entry[n]);
    old.swap(fEntries);
    fMask = n - 1;
    for (size_t i = 0; i < oldCapacity; ++i) {
      if (old[i].key == nullptr) continue;
      size_t j = slotOf(old[i].key);
      while (fEntries[j].key != nullptr) j = (j + 1) & fMask;
      fEntries[j] = old[i];
    }
  }
  // Empties slot i and moves back each following entry of the run whose home
  // slot does not lie between i and its position, so every lookup still
  // reaches its entry without passing an empty slot.
  void removeAt(size_t i) {
    for (size_t j = (i + 1) & fMask;; j = (j + 1) & fMask) {
      if (fEntries[j].key == nullptr) break;
      size_t home = slotOf(fEntries[j].key);
      // The entry at j may fill the hole at i when its home is not in (i, j].
      bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (stays) continue;
      fEntries[i] = fEntries[j];
      i = j;
    }
    fEntries[i] = Entry{};
    --fSize;
  }

  std::unique_ptr<Entry[]> fEntries;
  size_t fMask = 0;
  size_t fSize = 0;
};

}  // namespace NIMBA
