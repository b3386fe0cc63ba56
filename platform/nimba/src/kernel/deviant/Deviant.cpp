#include "nimba/NIMBA/Deviant.h"

#include <algorithm>
#include <new>
#include <utility>

#include "DeviantImpl.h"
#include "../model/ModelImpl.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Model.h"

namespace NIMBA {

using NSInterface::ClassObjectIntf;
using NSInterface::ObjectIntf;

namespace {
const char* const kDeviantPath = "nimba/kernel/deviant/Deviant";
ObjectIntf* markerAt(uintptr_t offset) { return reinterpret_cast<ObjectIntf*>(Deviant::kFirstMarkerValue + offset); }
}  // namespace

// Reserved addresses, never dereferenced (Deviant::isMarker tests the range).
ObjectIntf* const Deviant::InvalidObject = markerAt(0);
ObjectIntf* const Deviant::FallbackToRoot = markerAt(1);
ObjectIntf* const Deviant::ModelDestroyed = markerAt(2);

void releaseStates(std::vector<ObjectIntf*>& states) {
  // Deleting a record may free objects whose own states are elsewhere; the
  // caller has already taken these out of every store.
  for (ObjectIntf* s : states)
    if (Deviant::isRecord(s)) delete s;
  states.clear();
}

// ---------------------------------------------------------------- DeviantImpl

namespace {
typedef boost::intrusive::list<
    DeviantImpl,
    boost::intrusive::member_hook<DeviantImpl, boost::intrusive::list_member_hook<>, &DeviantImpl::livePlace> >
    LiveDeviants;
// The live deviants of every model, for DeviantRegistry::retract.
LiveDeviants& liveDeviants() {
  static LiveDeviants* all = new LiveDeviants();
  return *all;
}
}  // namespace

DeviantImpl::DeviantImpl(ModelImpl* m, DeviantImpl* r, int i, int64_t gen)
    : DeviantImpl(m, r, i, gen, [gen] {
        Names fresh;
        fresh.genBase[0] = gen;
        return fresh;
      }()) {}

namespace {
// The class of a family tag that holds id i in generation gen, or kClasses
// for none (the run's, for an id past every class).
int classFor(const DeviantImpl::Names& n, int i, int64_t gen) {
  for (int c = 0; c < DeviantImpl::kClasses; ++c) {
    const int idBits = DeviantImpl::idBitsOf(c);
    if (i >> idBits != 0) continue;
    if (!n.classUsed[c]) return c;
    const int64_t distance = gen - n.genBase[c];
    if (distance >= 0 && distance >> (DeviantImpl::kClassShift - idBits) == 0) return c;
  }
  return DeviantImpl::kClasses;
}
}  // namespace

DeviantImpl::DeviantImpl(ModelImpl* m, DeviantImpl* r, int i, int64_t gen, const Names& kept)
    : model(m), root(r ? r : this), id(i), names(kept) {
  // The word must give the address back (see handleWord).
  if ((reinterpret_cast<uintptr_t>(this) & ~kAddressMask) != 0) throw std::bad_alloc();
  uint32_t tag;
  const int c = r == nullptr ? 0 : names.inRun ? kClasses : classFor(names, i, gen);
  if (r == nullptr) {
    tag = static_cast<uint32_t>(gen - names.genBase[0]);
  } else if (c < kClasses) {
    if (!names.classUsed[c]) {
      names.classUsed[c] = true;
      names.genBase[c] = gen;
    }
    const uint32_t distance = static_cast<uint32_t>(gen - names.genBase[c]);
    tag = (uint32_t(c) << kClassShift) | (distance << idBitsOf(c)) | static_cast<uint32_t>(i);
  } else {
    if (!names.inRun) {
      names.hasRun = names.inRun = true;
      names.runBase = i;
      names.runGen = gen;
    }
    tag = (uint32_t(kClasses) << kClassShift) | static_cast<uint32_t>(i - names.runBase);
  }
  word = handleWord(this, tag);
  rootWord = r ? r->word : word;
  refreshPlainAccess();
  liveDeviants().push_back(*this);
}

bool DeviantImpl::canHold(int i, int64_t gen) const {
  if (root == this) return gen - names.genBase[0] <= kMaxTag;
  if (names.inRun) return gen == names.runGen && int64_t(i) - names.runBase <= kPayloadMask;
  return classFor(names, i, gen) < kClasses || (!names.hasRun && i >> idBitsOf(kClasses - 1) != 0);
}

void DeviantImpl::retire() {
  valid = false;
  refreshPlainAccess();
  if (livePlace.is_linked()) liveDeviants().erase(liveDeviants().iterator_to(*this));
  // The shell stays for the handles that may still name it; its storage goes.
  states.release();
  decltype(fallbackSince)().swap(fallbackSince);
  decltype(saved)().swap(saved);
  decltype(savedIndex)().swap(savedIndex);
  decltype(undoStack)().swap(undoStack);
  decltype(redoStack)().swap(redoStack);
  decltype(historyEntries)().swap(historyEntries);
}

void DeviantImpl::noteStoredStateInHistory(ClassObjectIntf* object, bool fallsBack) {
  HandOverHistory& history = root->handOvers;
  if (fallsBack) {
    // While the root has handed nothing over since the time this deviant
    // falls back since, falling back from then reads as from now on.
    if (history.snapshotSince(object, sinceOf(object)) == nullptr) return;
    const uint64_t now = history.now();
    auto at = fallbackSince.try_emplace(object, now);
    if (!at.second) {
      if (at.first->second == now) return;
      history.removeMark(at.first->second);
      at.first->second = now;
    }
    history.addMark(now);
    object->setRegistered(true);
    return;
  }
  auto at = fallbackSince.find(object);
  if (at == fallbackSince.end()) return;
  history.removeMark(at->second);
  fallbackSince.erase(at);
}

void DeviantImpl::dropSavedMark(const SavedState& s) {
  if (id != 0 && s.object != nullptr && s.state == Deviant::FallbackToRoot) root->handOvers.removeMark(s.since);
}

void DeviantImpl::sweepHandOversNow() {
  std::vector<ObjectIntf*> freed;
  root->handOvers.sweep(freed);
  releaseStates(freed);
}

namespace {
DeviantList& keptShells() {
  static DeviantList* kept = new DeviantList();
  return *kept;
}
}  // namespace

void keepShells(DeviantList& shells) { keptShells().splice(keptShells().end(), shells); }
void keepShell(DeviantImpl& shell) { keptShells().push_back(shell); }

void DeviantImpl::detachObject(ClassObjectIntf* object, std::vector<ObjectIntf*>& out) {
  if (ObjectIntf* own = states.take(object)) out.push_back(own);
  noteStoredState(object, false);
  if (id == 0) handOvers.release(object, out);
  // Entries of the open transaction and of the history are blanked, not
  // erased: positions stay valid and nothing is shifted.
  auto at = savedIndex.find(object);
  if (at != savedIndex.end()) {
    SavedState& entry = saved[at->second];
    dropSavedMark(entry);
    out.push_back(entry.state);
    entry = SavedState{nullptr, nullptr};
    savedIndex.erase(at);
  }
  auto named = historyEntries.find(object);
  if (named == historyEntries.end()) return;
  const NamedEntries entries = std::move(named->second);
  historyEntries.erase(named);
  entries.forEach([&](SavedState* entry) {
    if (entry->object != object) return;  // set aside by an undo step under way
    out.push_back(entry->state);
    *entry = SavedState{nullptr, nullptr};
  });
}

void DeviantImpl::pushCommitted(TransactionRecord&& record) {
  discardHistory(redoStack);
  auto blank = [](const SavedState& s) { return s.object == nullptr; };
  record.states.erase(std::remove_if(record.states.begin(), record.states.end(), blank), record.states.end());
  if (record.states.empty()) return;
  undoStack.push_back(std::move(record));
  for (SavedState& s : undoStack.back().states) historyEntries[s.object].add(&s);
}

void DeviantImpl::unindex(TransactionRecord& record) {
  for (SavedState& s : record.states) {
    auto at = s.object ? historyEntries.find(s.object) : historyEntries.end();
    if (at == historyEntries.end()) continue;
    at->second.dropIf([&](const SavedState* entry) { return entry == &s; });
    if (at->second.empty()) historyEntries.erase(at);
  }
}

void DeviantImpl::discardHistory(std::vector<TransactionRecord>& history) {
  // The entries going are blanked first; then each object they named drops
  // its blanked entries from the index in one pass.
  std::vector<ObjectIntf*> out;
  std::vector<ClassObjectIntf*> named;
  for (TransactionRecord& r : history) {
    for (SavedState& s : r.states) {
      out.push_back(s.state);
      if (s.object == nullptr) continue;
      named.push_back(s.object);
      s.object = nullptr;
    }
  }
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  for (ClassObjectIntf* object : named) {
    auto at = historyEntries.find(object);
    if (at == historyEntries.end()) continue;
    at->second.dropIf([](const SavedState* entry) { return entry->object == nullptr; });
    if (at->second.empty()) historyEntries.erase(at);
  }
  history.clear();
  releaseStates(out);  // after the history is consistent: releases may free objects
}

void DeviantImpl::detachAll(std::vector<ObjectIntf*>& out) {
  states.forEach([&](ClassObjectIntf*, ObjectIntf* s) { out.push_back(s); });
  states.clear();
  if (id == 0) {
    handOvers.releaseAll(out);
  } else {
    for (const auto& since : fallbackSince) root->handOvers.removeMark(since.second);
  }
  fallbackSince.clear();
  for (SavedState& s : saved) {
    dropSavedMark(s);
    out.push_back(s.state);
  }
  saved.clear();
  savedIndex.clear();
  for (std::vector<TransactionRecord>* history : {&undoStack, &redoStack}) {
    for (TransactionRecord& record : *history)
      for (SavedState& s : record.states) out.push_back(s.state);
    history->clear();
  }
  historyEntries.clear();
  depth = 0;
  rolledBackInside = false;
  refreshPlainAccess();
}

// ---------------------------------------------------------------- Deviant

DeviantImpl* Deviant::outdated() {
  // Invalid, of no model, holding nothing: what a removed deviant answers.
  static DeviantImpl* const removed = [] {
    DeviantImpl* d = new DeviantImpl(nullptr, nullptr, -1, 0);
    d->retire();
    return d;
  }();
  return removed;
}

namespace {
// The id and generation a non-root shell's tag names.
std::pair<int, int64_t> namedBy(const DeviantImpl::Names& n, uint32_t tag) {
  const int c = static_cast<int>(tag >> DeviantImpl::kClassShift);
  const uint32_t payload = tag & DeviantImpl::kPayloadMask;
  if (c == DeviantImpl::kClasses) return {n.runBase + static_cast<int>(payload), n.runGen};
  const int idBits = DeviantImpl::idBitsOf(c);
  return {static_cast<int>(payload & ((uint32_t(1) << idBits) - 1)), n.genBase[c] + (payload >> idBits)};
}
}  // namespace

int Deviant::pastId(uintptr_t word) {
  const DeviantImpl* s = DeviantImpl::shellOf(word);
  return s->root == s ? 0 : namedBy(s->names, DeviantImpl::tagOf(word)).first;
}

uintptr_t Deviant::pastRootWord(uintptr_t word) {
  const DeviantImpl* s = DeviantImpl::shellOf(word);
  if (s->root == s) return word;
  const int64_t gen = namedBy(s->names, DeviantImpl::tagOf(word)).second;
  return DeviantImpl::handleWord(s->root, static_cast<uint32_t>(gen - s->root->names.genBase[0]));
}

Model Deviant::getModel() const {
  DeviantImpl* impl = getImpl();
  if (impl == nullptr || impl->model == nullptr) return Model();
  return Model(impl->model, *this);
}

void Deviant::getAllDeviants(std::vector<Deviant>& out) const {
  DeviantImpl* impl = getImpl();
  if (impl == nullptr || impl->model == nullptr) return;
  for (const DeviantImpl& d : impl->model->deviants())
    if (d.valid) out.push_back(Deviant(const_cast<DeviantImpl*>(&d)));
}

void Deviant::setReadOnly(bool readOnly) const {
  if (!isValid()) fail(kDeviantPath, 120, "cannot change a removed or null deviant");
  shell()->readOnly = readOnly;
  shell()->refreshPlainAccess();
}

void Deviant::setStateOfObject(ClassObjectIntf* object, ObjectIntf* state) const {
  if (!isValid()) fail(kDeviantPath, 133, "object state stored in a removed or null deviant");
  DeviantImpl* impl = shell();
  if (state == nullptr) {
    impl->states.take(object);
  } else {
    impl->states.set(object, state);
    object->setRegistered(true);
  }
  impl->noteStoredState(object, state == nullptr || state == FallbackToRoot);
}

void Deviant::saveOldStateOfObject(ClassObjectIntf* object, ObjectIntf* state) const {
  const DeviantImpl* impl = latest();
  saveOldStateOfObject(object, state, impl ? impl->sinceOf(object) : 0);
}

void Deviant::saveOldStateOfObject(ClassObjectIntf* object, ObjectIntf* state, uint64_t fallbackSince) const {
  // A state with nothing of its own is saved as the fall-back marker, which
  // reads the same and tells a later write that the save has been made.
  if (state == nullptr) state = FallbackToRoot;
  DeviantImpl* impl = latest();
  if (impl == nullptr || !impl->withinTransaction()) {
    if (isRecord(state)) delete state;  // ours from here on; nothing to keep it for
    return;
  }
  // One hash operation: finds the entry or makes it.
  const uint64_t since = state == FallbackToRoot && impl->id != 0 ? fallbackSince : 0;
  auto at = impl->savedIndex.try_emplace(object, impl->saved.size());
  if (!at.second) {
    SavedState& entry = impl->saved[at.first->second];
    if (entry.state != state && isRecord(entry.state)) delete entry.state;
    impl->dropSavedMark(entry);
    entry.state = state;
    entry.since = since;
    if (state == FallbackToRoot && impl->id != 0) impl->root->handOvers.addMark(since);
    return;
  }
  impl->saved.push_back(SavedState{object, state, false, since});
  if (state == FallbackToRoot && impl->id != 0) impl->root->handOvers.addMark(since);
  object->setRegistered(true);
}

void Deviant::addObjectToModel(ClassObjectIntf* object) const {
  DeviantImpl* impl = getImpl();
  ModelImpl* model = impl ? impl->model : nullptr;
  if (model == nullptr || !impl->valid)
    fail(kDeviantPath, 171, "object added to a destroyed model or a removed deviant");
  model->addMember(object);
}

void Deviant::removeObjectFromModel(ClassObjectIntf* object) const {
  DeviantImpl* impl = getImpl();
  ModelImpl* model = impl ? impl->model : nullptr;
  if (model != nullptr) model->removeMember(object);
}

void Deviant::markObjectCreated(ClassObjectIntf* object) const {
  // Undo and rollback make an object created in the transaction absent again.
  if (object == nullptr || !hasUndoStack() || !isWithinTransaction()) return;
  if (shell()->savedIndex.count(object) == 0) saveOldStateOfObject(object, InvalidObject);
}

bool Deviant::isInDifferentModel(const Deviant& other, const IntrospectiveMethods*, int) const {
  if (isNull() || other.isNull()) return false;
  return getRootDeviant() != other.getRootDeviant();
}

// NIMBA keeps no per-link records of its own: every link lives in the state
// records of both ends, so transactions, undo and deviants already cover it.
void Deviant::setOrAddReferred(const Deviant&, const IntrospectiveMethods*, int) const {}
void Deviant::removeReferred(const Deviant&, const IntrospectiveMethods*, int) const {}

// ---------------------------------------------------------------- checks

bool DeviantAssertions::sAssertionsEnabled = true;
bool DeviantAssertions::sRefuseAbsentObjects = false;

bool DeviantAssertions::enableAssertions(bool enabled) {
  bool previous = sAssertionsEnabled;
  sAssertionsEnabled = enabled;
  return previous;
}

void DeviantAssertions::refuseWrite(const Deviant& d) {
  static const char* const kPath = "nimba/kernel/deviant/DeviantAssertions";
  if (!d.isValid()) fail(kPath, 43, "cannot write in a removed deviant or a destroyed model");
  fail(kPath, 45, "cannot write in a read-only deviant");
}

void DeviantAssertions::assertObjectNotPresentInDeviant(const Deviant&, ClassObjectIntf*) {
  if (sAssertionsEnabled && sRefuseAbsentObjects) fail("nimba/kernel/deviant/DeviantAssertions", 52, kAbsentObjectText);
}

void DeviantRegistry::retract(ReferenceCountingIntf* object) {
  // Called while the object is being destroyed: its own operations can no
  // longer be called, so its states are deleted directly.
  ClassObjectIntf* key = reinterpret_cast<ClassObjectIntf*>(object);
  std::vector<ObjectIntf*> out;
  std::vector<DeviantImpl*> all;
  for (DeviantImpl& d : liveDeviants()) all.push_back(&d);
  for (DeviantImpl* d : all) {
    d->detachObject(key, out);
    if (d->model && d->id == 0) d->model->removeMember(key);
  }
  releaseStates(out);
}

void ReferenceCountingIntf::retractRegistered() {
  fRegistered = false;
  DeviantRegistry::retract(this);
}

void ReferenceCountingIntf::decRefQuietly() noexcept {
  try {
    decRef();
  } catch (...) {
    // A refused release leaves the count as it was.
  }
}

}  // namespace NIMBA
