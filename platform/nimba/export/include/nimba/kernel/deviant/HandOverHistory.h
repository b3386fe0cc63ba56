#pragma once
// What a root deviant has handed over to the deviants that fall back to it.
// A root commit (and a root undo or redo) keeps each touched object's state
// from before it once, as a snapshot tagged with the root's epoch, instead of
// giving every deviant that still falls back a copy of its own. Such a
// deviant reads the first snapshot of the object tagged at or after the time
// since which it has fallen back (its creation, or when a state of its own
// went back to falling back), and what the root shows when there is none.
// Those times are counted as marks; a snapshot that no mark reaches any
// longer is freed by the next sweep.
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "nimba/NIMBA/Export.h"
#include "nimba/NIMBA/Fwd.h"

namespace NIMBA {

class Deviant;

class NIMBA_EXPORT HandOverHistory {
 public:
  typedef NSInterface::ClassObjectIntf* Key;
  typedef NSInterface::ObjectIntf* State;
  // Makes a deviant's own copy of a snapshot (only the object's state table
  // knows its record class): the receiving deviant, the snapshot, the root.
  typedef State (*CopyFunction)(const Deviant& target, State snapshot, const Deviant& source);

  HandOverHistory() = default;
  HandOverHistory(const HandOverHistory&) = delete;
  HandOverHistory& operator=(const HandOverHistory&) = delete;

  // The epoch of the next hand-over: a state that begins to fall back now
  // reads the snapshots tagged with it or later.
  uint64_t now() const { return fEpoch; }
  bool empty() const { return fChains.empty(); }

  // The first snapshot of key tagged since or later, else null.
  State snapshotSince(Key key, uint64_t since) const {
    if (fChains.empty()) return nullptr;
    auto chain = fChains.find(key);
    if (chain == fChains.end()) return nullptr;
    for (const Snapshot& s : chain->second.snapshots)
      if (s.tag >= since) return s.state;
    return nullptr;
  }
  // A copy for target of that snapshot (root: its root deviant), or null
  // when there is none.
  State copySince(Key key, uint64_t since, const Deviant& target, const Deviant& root) const;

  // Whether a snapshot of key taken now would be read: some mark lies after
  // its last snapshot.
  bool wants(Key key) const;
  // Takes snapshot (a record or a marker; a record is owned from now on) as
  // what key's state was before the hand-over under way.
  void push(Key key, State snapshot, CopyFunction copy);
  // A hand-over ends: states that fall back from now on read what later
  // hand-overs keep.
  void endHandOver() { ++fEpoch; }

  // A time since which a deviant falls back, counted once per holder.
  void addMark(uint64_t since) { ++fMarks[since]; }
  void removeMark(uint64_t since);
  // Takes out the snapshots no mark reaches since marks last went, and
  // appends their records to freed (the caller releases them).
  void sweep(std::vector<State>& freed);
  // Whether a mark went since the last sweep (else a sweep frees nothing).
  bool hasMarksGone() const { return !fGone.empty(); }
  // Takes out key's snapshots (the object leaves).
  void release(Key key, std::vector<State>& freed);
  // Takes out everything (the model goes).
  void releaseAll(std::vector<State>& freed);
  size_t snapshotCount() const;

 private:
  struct Snapshot {
    uint64_t tag;
    State state;
  };
  struct Chain {
    std::vector<Snapshot> snapshots;  // tags rising
    CopyFunction copy = nullptr;
  };
  // Whether a mark lies in (after, tag].
  bool reached(uint64_t after, uint64_t tag) const {
    auto mark = fMarks.upper_bound(after);
    return mark != fMarks.end() && mark->first <= tag;
  }
  // Frees key's snapshot tagged tag when no mark reaches it.
  bool dropIfUnreached(Key key, uint64_t tag, std::vector<State>& freed);

  std::unordered_map<Key, Chain> fChains;
  std::map<uint64_t, std::vector<Key>> fByTag;  // the objects of each hand-over that still have its snapshot
  std::map<uint64_t, size_t> fMarks;            // time -> holders
  std::vector<uint64_t> fGone;                  // marks whose last holder went since the last sweep
  uint64_t fEpoch = 1;
};

}  // namespace NIMBA
