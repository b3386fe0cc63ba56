#pragma once
// A model's id table for one version: id -> where the object is (its member
// slot and serial), copied in constant time like the rest of the model's
// state.
//
// Ids near those already held - what a model hands out, one after another -
// go into a trie that fills one 32-slot leaf before making the next. An id
// far beyond them (a host's own numbering, a negative id) goes into an
// ordered tree instead, so that ids scattered over the integers cost one
// small node each rather than a trie path each.
#include <cstdint>

#include "SharedTree.h"
#include "SharedTrie.h"

namespace NIMBA {

// Where an id points: the member table's slot of the object and the serial
// it joined under (the entry is stale once the slot holds another serial).
struct IdEntry {
  uint32_t slot;
  uint32_t serial;
};

class IdTable {
 public:
  const IdEntry* find(int32_t id) const {
    if (const IdEntry* entry = fNear.find(static_cast<uint32_t>(id))) return entry;
    if (fFar.empty()) return nullptr;
    const Far::Node* n = fFar.find(id);
    return n != nullptr ? &n->value : nullptr;
  }
  // How many ids are bound.
  uint32_t size() const { return fCount; }
  // The limit only grows, so an id at or past it was never put into the
  // trie. An id the tree holds that later falls below the limit moves into
  // the trie when it is bound again: its tree copy goes, so it is counted
  // once.
  void assign(int32_t id, const IdEntry& entry) {
    const uint32_t key = static_cast<uint32_t>(id);
    if (key < nearLimit()) {
      if (fNear.assign(key, entry) && !fFar.erase(id)) ++fCount;
      return;
    }
    if (fFar.insert(id, entry))
      ++fCount;
    else
      fFar.assign(id, entry);
  }

 private:
  typedef shared_tree::SharedTree<int32_t, IdEntry> Far;
  // Ids below this go into the trie: at most 32 slots for each id held (and
  // a start of 32 768), so the trie's leaves never outnumber its ids much.
  uint64_t nearLimit() const { return 32 * (uint64_t(fCount) + 1024); }

  shared_trie::SharedTrie<IdEntry> fNear;
  Far fFar;
  uint32_t fCount = 0;  // ids bound, in either
};

}  // namespace NIMBA
