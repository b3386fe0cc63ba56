#pragma once
// NIMBA's inner record of one deviant: the per-object states it holds, the
// open transaction's saved states and the undo and redo history. Public so
// that Deviant's queries (id, validity, root, transaction, undo switch, the
// per-object state lookups) are inline: every property read and write asks
// them, and a call into the library for each would cost more than the
// lookup itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <boost/intrusive/list.hpp>

#include "nimba/NIMBA/Fwd.h"
#include "nimba/kernel/deviant/HandOverHistory.h"
#include "nimba/kernel/deviant/StateMap.h"

namespace NIMBA {

class ModelImpl;

// One object's saved state: owned by the holder of the entry. tableMade: the
// state was handed over by the object's own state table (undo and redo), so
// it is known to be of the object's class. since: for FallbackToRoot saved
// in a deviant other than the root by its open transaction, the time since
// which that state fell back (a mark of the root's hand-over history).
struct SavedState {
  NSInterface::ClassObjectIntf* object;
  NSInterface::ObjectIntf* state;
  bool tableMade = false;
  uint64_t since = 0;
};

// A committed transaction: for each object it touched, the state to put back
// on undo (after undo: the state to put back on redo).
// modelWrites: the deviant's count of unsaved writes to the model's own state
// when the record's model state last matched the live one; once it differs,
// putting that state back whole would lose those writes.
struct TransactionRecord {
  std::vector<SavedState> states;
  uint64_t modelWrites = 0;
};

// The history entries naming one object: the first in place (most objects
// have one), any others in a vector.
struct NamedEntries {
  SavedState* first = nullptr;
  std::vector<SavedState*> more;

  void add(SavedState* entry) {
    if (first == nullptr)
      first = entry;
    else
      more.push_back(entry);
  }
  bool empty() const { return first == nullptr; }
  template <class F>
  void forEach(F f) const {
    if (first != nullptr) f(first);
    for (SavedState* entry : more) f(entry);
  }
  // Drops the entries drop answers true for.
  template <class F>
  void dropIf(F drop) {
    more.erase(std::remove_if(more.begin(), more.end(), drop), more.end());
    if (first == nullptr || !drop(first)) return;
    first = more.empty() ? nullptr : more.back();
    if (!more.empty()) more.pop_back();
  }
};

// A deviant's shell. A removed deviant's storage goes at once; its shell is
// taken again by a later deviant, so that handles kept on it never dangle. A
// handle's word is the shell's address with the handle's deviant told in the
// 23 bits the address leaves free (the shell is 64-byte aligned and below
// 2^47, x86-64's user addresses), its tag. A handle whose word is not the
// shell's `word` names an earlier deviant of the shell, removed: it answers
// its id and root from its tag (Deviant::pastId, pastRootWord) and everything else as
// a removed deviant.
//
// A shell belongs to one family for its life: a root shell and the shells
// made for the deviants of its models. A destroyed model's family waits for
// the next model, which is the family's next generation. A root's tag is its
// generation's distance from the root's first. A deviant's tag names its
// class (its top two bits), then its generation's distance from the class's
// base and its id: class 0 takes ids below 2^8 for 2^13 generations, class 1
// below 2^12 for 2^9, class 2 below 2^16 for 2^5; class 3 is the shell's one
// run of ids from runBase on, in one generation.
class alignas(64) DeviantImpl {
 public:
  enum : uintptr_t { kLowBits = 6, kAddressBits = 47, kTagBits = kLowBits + (64 - kAddressBits) };
  static constexpr uintptr_t kAddressMask = ((uintptr_t(1) << kAddressBits) - 1) & ~((uintptr_t(1) << kLowBits) - 1);
  static constexpr uint32_t kMaxTag = (uint32_t(1) << kTagBits) - 1;
  enum : int { kClasses = 3, kClassShift = kTagBits - 2 };
  static constexpr uint32_t kPayloadMask = (uint32_t(1) << kClassShift) - 1;
  // The id bits of each class with generations; the run's span is the payload.
  static constexpr int idBitsOf(int c) { return 8 + 4 * c; }

  // What a shell keeps across its deviants to tell their words apart.
  struct Names {
    int64_t genBase[kClasses] = {0, 0, 0};  // a root's: genBase[0]
    bool classUsed[kClasses] = {false, false, false};
    bool hasRun = false;
    bool inRun = false;  // the shell's deviant now is of the run
    int runBase = 0;
    int64_t runGen = 0;
  };

  // A new shell: the root of a model of generation `gen` (r null), or one of
  // its deviants.
  DeviantImpl(ModelImpl* m, DeviantImpl* r, int i, int64_t gen);
  // A shell taken again for deviant i of generation gen (see canHold).
  DeviantImpl(ModelImpl* m, DeviantImpl* r, int i, int64_t gen, const Names& kept);

  // Whether this free shell can hold deviant i of generation gen: a word
  // it has never had is left for it.
  bool canHold(int i, int64_t gen) const;
  // A free shell whose run ended with its model: its later deviants take
  // the classes again.
  void endRun() { names.inRun = false; }

  // The handle word of the shell's deviant with tag `tag`.
  static uintptr_t handleWord(const DeviantImpl* shell, uint32_t tag) {
    const uintptr_t d = tag;
    return reinterpret_cast<uintptr_t>(shell) | (d & ((uintptr_t(1) << kLowBits) - 1)) |
           ((d >> kLowBits) << kAddressBits);
  }
  static DeviantImpl* shellOf(uintptr_t word) { return reinterpret_cast<DeviantImpl*>(word & kAddressMask); }
  static uint32_t tagOf(uintptr_t word) {
    return static_cast<uint32_t>((word & ((uintptr_t(1) << kLowBits) - 1)) | ((word >> kAddressBits) << kLowBits));
  }

  // Places in its model's list of deviants and in the list of the live
  // deviants of every model: leaving either takes constant time.
  boost::intrusive::list_member_hook<> modelPlace;
  boost::intrusive::list_member_hook<> livePlace;

  ModelImpl* model;   // null once the deviant is removed or the model destroyed
  DeviantImpl* root;  // the family's root shell (this one for a root)
  int id;
  uintptr_t word;      // the handle word of the shell's latest deviant
  uintptr_t rootWord;  // the word of that deviant's root
  Names names;
  bool valid = true;
  bool readOnly = false;
  bool keepsUndo = true;
  // The answers of the state tables' inline root paths: plainReadWord is the
  // shell's word for a valid root deviant, plainWriteWord when a write there
  // needs no step of its own either (not read-only, no undo copy due), else
  // 0; a handle compares its word, so that one of an earlier root of the
  // shell takes neither path. Every change of id, valid, readOnly, keepsUndo,
  // depth or word calls refreshPlainAccess().
  uintptr_t plainReadWord = 0;
  uintptr_t plainWriteWord = 0;
  void refreshPlainAccess() {
    const bool read = valid && id == 0;
    const bool write = read && !readOnly && !(keepsUndo && depth > 0);
    plainReadWord = read ? word : 0;
    plainWriteWord = write ? word : 0;
  }

  StateMap states;
  // The root's epoch when this deviant was made: it falls back to the root
  // since then for every object it holds no state of. An object whose state
  // here went back to falling back later (null or FallbackToRoot stored) has
  // that time in fallbackSince. Both are marks of the root's handOvers.
  uint64_t createdAt = 0;
  std::unordered_map<NSInterface::ClassObjectIntf*, uint64_t> fallbackSince;
  // The root's: what it handed over to the deviants that fall back to it.
  HandOverHistory handOvers;

  int depth = 0;                  // open transaction levels
  bool rolledBackInside = false;  // a nested level rolled back: the outermost commit is refused
  std::vector<SavedState> saved;
  // Writes to the model's own state in this deviant that no transaction
  // saved (outside transactions, undo information off), and their count when
  // the open transaction began saving.
  uint64_t modelWrites = 0;
  uint64_t modelWritesAtBegin = 0;
  std::unordered_map<NSInterface::ClassObjectIntf*, size_t> savedIndex;
  std::vector<TransactionRecord> undoStack;
  std::vector<TransactionRecord> redoStack;
  // The history entries naming each object, so that an object leaving the
  // model finds its entries without a walk of the history. An entry stays
  // where it is while its record moves between the stacks (the record's
  // vector of states moves, its elements do not).
  std::unordered_map<NSInterface::ClassObjectIntf*, NamedEntries> historyEntries;

  // While undo or redo puts a saved state of `exchanging` back, the state it
  // replaces is handed over here (Deviant::takeReplacedState) instead of
  // being deleted: it becomes the saved state of the other direction.
  NSInterface::ClassObjectIntf* exchanging = nullptr;
  NSInterface::ObjectIntf* handedOver = nullptr;
  bool exchangeTableMade = false;  // the state going back in was the table's own

  // A committed transaction goes on the undo stack (the redo steps go).
  void pushCommitted(TransactionRecord&& record);
  // Takes the entries of a record that leaves the history out of the index.
  void unindex(TransactionRecord& record);
  // Deletes the states of every record of `history` and empties it.
  void discardHistory(std::vector<TransactionRecord>& history);

  bool withinTransaction() const { return depth > 0; }

  // The object's own state here, or null.
  NSInterface::ObjectIntf* stateOf(NSInterface::ClassObjectIntf* object) const { return states.find(object); }
  // The object's saved state in the open transaction, or null.
  NSInterface::ObjectIntf* savedStateOf(NSInterface::ClassObjectIntf* object) const {
    if (!withinTransaction() || saved.empty()) return nullptr;
    auto it = savedIndex.find(object);
    return it == savedIndex.end() ? nullptr : saved[it->second].state;
  }

  // The time since which this deviant (not a root) falls back to the root
  // for `object`, when it holds no state of its own for it.
  uint64_t sinceOf(NSInterface::ClassObjectIntf* object) const {
    if (fallbackSince.empty()) return createdAt;
    auto at = fallbackSince.find(object);
    return at == fallbackSince.end() ? createdAt : at->second;
  }
  // Whether this deviant may read snapshots: it is no root, and the root
  // keeps some.
  bool readsHandOvers() const { return id != 0 && !root->handOvers.empty(); }
  // The snapshot of `object` this deviant reads while it falls back to the
  // root, or null (then it reads what the root shows).
  NSInterface::ObjectIntf* handedOverStateOf(NSInterface::ClassObjectIntf* object) const {
    if (!readsHandOvers()) return nullptr;
    return root->handOvers.snapshotSince(object, sinceOf(object));
  }
  // Keeps fallbackSince in step with a state stored here: one that falls
  // back (null or FallbackToRoot) does so from now on. Nothing to do in the
  // root, for a state that falls back while the root keeps no snapshot, and
  // for one that does not while no object falls back since a time of its own.
  void noteStoredState(NSInterface::ClassObjectIntf* object, bool fallsBack) {
    if (id == 0 || (fallsBack ? root->handOvers.empty() : fallbackSince.empty())) return;
    noteStoredStateInHistory(object, fallsBack);
  }
  void noteStoredStateInHistory(NSInterface::ClassObjectIntf* object, bool fallsBack);
  // The marks of a saved state leaving the open transaction (or the saved
  // states of this deviant): a saved FallbackToRoot holds one.
  void dropSavedMark(const SavedState& s);
  // Sweeps the root's hand-over history and releases what it frees.
  void sweepHandOvers() {
    if (root->handOvers.hasMarksGone()) sweepHandOversNow();
  }
  void sweepHandOversNow();

  // Takes every state held for `object` out of this deviant (own state, saved
  // state, history) and appends them to `out`; the caller deletes them.
  void detachObject(NSInterface::ClassObjectIntf* object, std::vector<NSInterface::ObjectIntf*>& out);
  // Takes every state out (the deviant holds nothing afterwards).
  void detachAll(std::vector<NSInterface::ObjectIntf*>& out);

  void retire();  // invalid from now on; leaves the live list
};
static_assert(sizeof(uintptr_t) == 8, "a handle word holds a 47-bit address and the id's distance");

// The deviants of a model in the order they were made, the root first.
typedef boost::intrusive::list<
    DeviantImpl,
    boost::intrusive::member_hook<DeviantImpl, boost::intrusive::list_member_hook<>, &DeviantImpl::modelPlace> >
    DeviantList;

// Deletes the records among `states` (markers and null are skipped).
void releaseStates(std::vector<NSInterface::ObjectIntf*>& states);

// Keeps shells for the life of the process: handles may still name them, and
// no word is left for another deviant in them.
void keepShells(DeviantList& shells);
void keepShell(DeviantImpl& shell);

}  // namespace NIMBA
