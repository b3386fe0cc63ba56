#include "nimba/NIMBA/Transaction.h"

#include <exception>

#include "DeviantImpl.h"
#include "../model/ModelImpl.h"
#include "nimba/NIMBA/Asserter.h"

namespace NIMBA {

using NSInterface::ClassObjectIntf;
using NSInterface::ObjectIntf;

namespace {

const char* const kPath = "nimba/NIMBA/Transaction";

// Holds a reference on each object of a list of states while they are
// handled, so that records released on the way free none of them midway.
class Pins {
 public:
  explicit Pins(const std::vector<SavedState>& states) {
    fObjects.reserve(states.size());
    for (const SavedState& s : states) {
      if (s.object == nullptr) continue;  // an entry blanked when its object left
      s.object->addReference();
      fObjects.push_back(s.object);
    }
  }
  ~Pins() {
    for (ClassObjectIntf* o : fObjects) {
      try {
        o->dropReference();
      } catch (...) {
      }
    }
  }

 private:
  std::vector<ClassObjectIntf*> fObjects;
};

DeviantImpl* usable(const Deviant& d, int line, const char* what) {
  DeviantImpl* impl = d.getImpl();
  if (impl == nullptr) fail(kPath, line, "transaction operation on the null deviant");
  if (!impl->valid || impl->model == nullptr) fail(kPath, line, what);
  return impl;
}

// Whether d is a root with other deviants that may fall back to it: only
// then has a commit or undo of d anything to hand over.
bool hasFallbackDeviants(const DeviantImpl* d) {
  return d->id == 0 && d->model != nullptr && d->model->deviants().size() > 1;
}

// While one saved state goes back in, the object's state table hands the
// state it replaces over to the deviant instead of deleting it.
class Exchange {
 public:
  Exchange(DeviantImpl* impl, const SavedState& entry) : fImpl(impl) {
    fImpl->exchanging = entry.object;
    fImpl->exchangeTableMade = entry.tableMade;
    fImpl->handedOver = nullptr;
  }
  ~Exchange() {
    fImpl->exchanging = nullptr;
    fImpl->exchangeTableMade = false;
  }
  // Whether the object's table handed the replaced state over (else the
  // object kept no state of its own here: a state-less object).
  bool handedOver() const { return fImpl->exchanging == nullptr; }
  ObjectIntf* replaced() const { return handedOver() ? fImpl->handedOver : nullptr; }

 private:
  DeviantImpl* fImpl;
};

// A copy of the snapshot that impl (not a root) reads of object since
// `since`, when the root has handed one over since then; else null.
ObjectIntf* copyOfHandedOver(DeviantImpl* impl, ClassObjectIntf* object, uint64_t since) {
  if (impl->id == 0) return nullptr;
  return impl->root->handOvers.copySince(object, since, Deviant(impl), Deviant(impl->root));
}

// The same for impl's current state of object, when that falls back.
ObjectIntf* copyOfHandedOver(DeviantImpl* impl, ClassObjectIntf* object) {
  if (!impl->readsHandOvers()) return nullptr;
  ObjectIntf* current = impl->stateOf(object);
  if (current != nullptr && current != Deviant::FallbackToRoot) return nullptr;
  return copyOfHandedOver(impl, object, impl->sinceOf(object));
}

// A state that falls back leaves for the history as what it read: the copy
// of a snapshot, handed, when there is one (the state that read it goes
// back to falling back since the moment it is put back).
ObjectIntf* leavingState(ObjectIntf* replaced, ObjectIntf* handed) {
  if (handed == nullptr) return replaced;
  if (replaced == nullptr || replaced == Deviant::FallbackToRoot) return handed;
  if (Deviant::isRecord(handed)) delete handed;
  return replaced;
}

// The saved states leaving the open transaction of a deviant other than the
// root: a FallbackToRoot whose object the root has handed over since it was
// saved becomes a copy of what was handed over (what the deviant read then),
// so that it reads the same wherever it is put back; each lets go of its
// mark. A copy that cannot be made leaves the marker.
void settleSavedFallbacks(DeviantImpl* impl, std::vector<SavedState>& states) {
  if (impl->id == 0) return;
  for (SavedState& s : states) {
    if (s.object == nullptr || s.state != Deviant::FallbackToRoot) continue;
    ObjectIntf* copy = nullptr;
    try {
      copy = copyOfHandedOver(impl, s.object, s.since);
    } catch (...) {
    }
    impl->dropSavedMark(s);
    s.since = 0;
    if (copy != nullptr) s.state = copy;
  }
}

// Puts each saved state back and keeps the state it replaces in its place:
// the states change places, nothing is copied (except what a state that
// falls back reads of a snapshot, when ReadsHandOvers).
template <bool ReadsHandOvers>
void swapStatesIn(const Deviant& d, DeviantImpl* impl, TransactionRecord& record) {
  for (auto it = record.states.rbegin(); it != record.states.rend(); ++it) {
    if (it->object == nullptr) continue;
    ObjectIntf* handed = ReadsHandOvers ? copyOfHandedOver(impl, it->object) : nullptr;
    Exchange exchange(impl, *it);
    try {
      it->object->internal_setDeviation(d, it->state);
    } catch (...) {
      leavingState(Deviant::InvalidObject, handed);
      throw;
    }
    it->state = leavingState(exchange.replaced(), handed);
    it->tableMade = exchange.handedOver();
  }
}

void swapStates(const Deviant& d, TransactionRecord& record) {
  DeviantImpl* impl = d.getImpl();
  // Putting states back in impl hands nothing over: what this answers holds
  // for the whole step.
  if (impl->readsHandOvers())
    swapStatesIn<true>(d, impl, record);
  else
    swapStatesIn<false>(d, impl, record);
}

// The entry of the model's own state among states, when it has one and the
// model wrote to its state since that entry matched without saving it (then
// the state cannot go back whole).
SavedState* unsavedModelWrites(DeviantImpl* impl, std::vector<SavedState>& states, uint64_t matchedAt) {
  if (impl->modelWrites == matchedAt || impl->model == nullptr) return nullptr;
  ClassObjectIntf* model = impl->model;
  for (SavedState& s : states)
    if (s.object == model) return &s;
  return nullptr;
}

// Swaps the record's states; a model state that cannot go back whole puts
// back only the places of the record's objects and keeps a copy of the live
// one for the other direction.
void swapRecord(const Deviant& d, TransactionRecord& record) {
  DeviantImpl* impl = d.getImpl();
  SavedState* model = unsavedModelWrites(impl, record.states, record.modelWrites);
  if (model == nullptr) {
    swapStates(d, record);
    return;
  }
  SavedState kept = *model;
  model->object = nullptr;  // out of the swap
  ObjectIntf* replaced;
  ObjectIntf* handed = nullptr;
  try {
    swapStates(d, record);
    handed = copyOfHandedOver(impl, kept.object);
    replaced = leavingState(impl->model->putBackMembership(d, kept.state, record.states, true), handed);
  } catch (...) {
    leavingState(Deviant::InvalidObject, handed);
    model->object = kept.object;  // still named, so that a failed step unindexes it
    throw;
  }
  *model = SavedState{kept.object, replaced};
  std::vector<ObjectIntf*> old{kept.state};
  releaseStates(old);
}

// The steps of replayLast once the record is out of its history.
void replayRecord(const Deviant& d, TransactionRecord& record, std::vector<TransactionRecord>& to) {
  DeviantImpl* impl = d.getImpl();
  if (hasFallbackDeviants(impl) || impl->modelWrites != record.modelWrites) {
    Pins pins(record.states);  // released once the record is stored again
    // Deviants that fall back to the root keep what they saw before.
    if (hasFallbackDeviants(impl)) {
      for (SavedState& s : record.states)
        if (s.object) s.object->deviant_commitTransientState(d);
      impl->handOvers.endHandOver();
    }
    swapRecord(d, record);
    record.modelWrites = impl->modelWrites;
    to.push_back(std::move(record));
    return;
  }
  swapStates(d, record);
  to.push_back(std::move(record));
}

// Undo and redo alike: the last record of one history is swapped back in and
// moves to the other. Moving states frees nothing; only handing copies to the
// deviants that fall back to the root, or a model state put back in part, may
// release states, so only then are the objects held meanwhile.
void replayLast(const Deviant& d, std::vector<TransactionRecord>& from, std::vector<TransactionRecord>& to) {
  DeviantImpl* impl = d.getImpl();
  TransactionRecord record = std::move(from.back());
  from.pop_back();
  try {
    replayRecord(d, record, to);
  } catch (...) {
    impl->unindex(record);  // the record goes: its entries must not stay named
    impl->sweepHandOvers();
    throw;
  }
  impl->sweepHandOvers();
}

}  // namespace

// ---------------------------------------------------------------- Deviant

void Deviant::beginTransaction() const {
  DeviantImpl* impl = usable(*this, 60, "cannot begin a transaction in a removed deviant");
  if (impl->depth == 0) impl->modelWritesAtBegin = impl->modelWrites;
  ++impl->depth;
  impl->refreshPlainAccess();
}

int Deviant::getTransactionDepth() const {
  DeviantImpl* impl = getImpl();
  return impl ? impl->depth : 0;
}

void Deviant::commitTransaction() const {
  DeviantImpl* impl = usable(*this, 73, "cannot commit in a removed deviant");
  if (impl->depth == 0) fail(kPath, 74, "commit without an open transaction");
  if (impl->depth > 1) {
    // A nested level only closes: the outermost level decides for all.
    --impl->depth;
    impl->refreshPlainAccess();
    return;
  }
  if (impl->rolledBackInside) {
    // A nested level rolled back: the transaction cannot be kept in part, so
    // what it did since goes too, and the commit is refused.
    rollbackTransaction();
    fail(kPath, 70, "commit of a transaction that a nested transaction has rolled back");
  }
  // The pins outlive the storing of the record: an object freed afterwards
  // finds its states in the history and takes them with it.
  Pins pins(impl->saved);
  std::exception_ptr error;
  settleSavedFallbacks(impl, impl->saved);
  if (hasFallbackDeviants(impl)) {
    // The root hands its pre-commit states to the deviants that fall back to
    // it, while the saved states are still there to read.
    try {
      std::vector<SavedState> touched(impl->saved);
      for (const SavedState& s : touched)
        if (s.object) s.object->deviant_commitTransientState(*this);
    } catch (...) {
      error = std::current_exception();
    }
    impl->handOvers.endHandOver();
  }
  TransactionRecord record;
  record.states.swap(impl->saved);
  record.modelWrites = impl->modelWritesAtBegin;
  impl->savedIndex.clear();
  impl->depth = 0;
  impl->refreshPlainAccess();
  if (!record.states.empty()) {
    if (impl->keepsUndo) {
      impl->pushCommitted(std::move(record));
    } else {
      std::vector<TransactionRecord> dropped;
      dropped.push_back(std::move(record));
      impl->discardHistory(dropped);
    }
  }
  impl->sweepHandOvers();
  if (error) std::rethrow_exception(error);
}

// Every level's rollback puts back what the whole transaction saved: the
// transaction is kept whole or not at all. A nested level leaves the outer
// ones open; what they write from then on is saved afresh and goes when they
// end, since their commit is refused.
void Deviant::rollbackTransaction() const {
  DeviantImpl* impl = usable(*this, 112, "cannot roll back in a removed deviant");
  if (impl->depth == 0) fail(kPath, 113, "rollback without an open transaction");
  TransactionRecord record;
  record.states.swap(impl->saved);
  impl->savedIndex.clear();
  settleSavedFallbacks(impl, record.states);
  // The states go back outside the transaction: putting them back saves
  // nothing anew.
  const int remaining = impl->depth - 1;
  impl->depth = 0;
  impl->refreshPlainAccess();
  {
    Pins pins(record.states);
    std::vector<ObjectIntf*> unplaced;
    // A model state the transaction's unsaved writes have changed since goes
    // back only for the objects the transaction touched.
    SavedState* model = unsavedModelWrites(impl, record.states, impl->modelWritesAtBegin);
    SavedState modelEntry{nullptr, nullptr};
    if (model != nullptr) {
      modelEntry = *model;
      model->object = nullptr;
    }
    for (auto it = record.states.rbegin(); it != record.states.rend(); ++it) {
      if (it->object == nullptr) continue;
      ObjectIntf* state = it->state;
      it->state = nullptr;
      try {
        it->object->internal_setDeviation(*this, state);  // the object's entry owns it now
      } catch (...) {
        // The state could not be put back: it is freed once the others are
        // back, and the rollback goes on with them.
        unplaced.push_back(state);
      }
    }
    if (modelEntry.object != nullptr) {
      unplaced.push_back(modelEntry.state);
      try {
        impl->model->putBackMembership(*this, modelEntry.state, record.states, false);
      } catch (...) {
        // As for any state that cannot be put back.
      }
    }
    releaseStates(unplaced);
  }
  impl->depth = remaining;
  impl->rolledBackInside = remaining > 0;
  impl->refreshPlainAccess();
  impl->modelWritesAtBegin = impl->modelWrites;
  impl->sweepHandOvers();
}

void Deviant::setHasUndoStack(bool keep) const {
  DeviantImpl* impl = usable(*this, 133, "cannot change a removed deviant");
  impl->keepsUndo = keep;
  impl->refreshPlainAccess();
  if (!keep) clearUndoHistory();
}

bool Deviant::canUndo() const { return isValid() && !shell()->withinTransaction() && !shell()->undoStack.empty(); }
bool Deviant::canRedo() const { return isValid() && !shell()->withinTransaction() && !shell()->redoStack.empty(); }
size_t Deviant::getUndoCount() const {
  DeviantImpl* impl = getImpl();
  return impl ? impl->undoStack.size() : 0;
}
size_t Deviant::getRedoCount() const {
  DeviantImpl* impl = getImpl();
  return impl ? impl->redoStack.size() : 0;
}

void Deviant::undo() const {
  DeviantImpl* impl = usable(*this, 145, "cannot undo in a removed deviant");
  if (impl->withinTransaction()) fail(kPath, 146, "cannot undo inside a transaction");
  if (impl->readOnly) fail(kPath, 147, "cannot undo in a read-only deviant");
  if (impl->undoStack.empty()) fail(kPath, 148, "nothing to undo");
  replayLast(*this, impl->undoStack, impl->redoStack);
}

void Deviant::redo() const {
  DeviantImpl* impl = usable(*this, 156, "cannot redo in a removed deviant");
  if (impl->withinTransaction()) fail(kPath, 157, "cannot redo inside a transaction");
  if (impl->readOnly) fail(kPath, 158, "cannot redo in a read-only deviant");
  if (impl->redoStack.empty()) fail(kPath, 159, "nothing to redo");
  replayLast(*this, impl->redoStack, impl->undoStack);
}

void Deviant::clearUndoHistory() const {
  DeviantImpl* impl = latest();
  if (impl == nullptr) return;  // a removed deviant keeps no history
  impl->discardHistory(impl->undoStack);
  impl->discardHistory(impl->redoStack);
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(const Deviant& d) : fDeviant(d), fActive(false) {
  fDeviant.beginTransaction();
  fActive = true;
}

namespace {
Deviant deviantOf(const ImmutableModel& model) {
  if (model.isNull()) fail("src/nimba/export/include/nimba/NIMBA/Model_h", 84, kNullRefText);
  return model.getDeviant().isNull() ? model->getRootDeviant() : model.getDeviant();
}
}  // namespace

Transaction::Transaction(const ImmutableModel& model) : Transaction(deviantOf(model)) {}

Transaction::~Transaction() {
  if (!fActive) return;
  try {
    rollback();
  } catch (...) {
    // A destructor must not throw.
  }
}

void Transaction::commit() {
  if (!fActive) fail(kPath, 202, "commit of a transaction that is no longer open");
  fActive = false;
  fDeviant.commitTransaction();
}

void Transaction::rollback() {
  if (!fActive) return;
  fActive = false;
  fDeviant.rollbackTransaction();
}

bool Transaction::canUndo(const Deviant& d) { return d.canUndo(); }
bool Transaction::canRedo(const Deviant& d) { return d.canRedo(); }
void Transaction::undo(const Deviant& d) { d.undo(); }
void Transaction::redo(const Deviant& d) { d.redo(); }

}  // namespace NIMBA
