#include "nimba/NIMBA/Deviant.h"

#include <algorithm>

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

DeviantImpl::DeviantImpl(ModelImpl* m, DeviantImpl* r, int i) : model(m), root(r ? r : this), id(i) {
  refreshPlainAccess();
  live().push_back(this);
}

std::vector<DeviantImpl*>& DeviantImpl::live() {
  static std::vector<DeviantImpl*>* all = new std::vector<DeviantImpl*>();
  return *all;
}

void DeviantImpl::retire() {
  valid = false;
  refreshPlainAccess();
  std::vector<DeviantImpl*>& all = live();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // The shell stays for the handles that may still name it; its storage goes.
  states.release();
  decltype(saved)().swap(saved);
  decltype(savedIndex)().swap(savedIndex);
  decltype(undoStack)().swap(undoStack);
  decltype(redoStack)().swap(redoStack);
  decltype(historyCount)().swap(historyCount);
  static std::vector<DeviantImpl*>* retired = new std::vector<DeviantImpl*>();
  retired->push_back(this);
}

void DeviantImpl::detachObject(ClassObjectIntf* object, std::vector<ObjectIntf*>& out) {
  if (ObjectIntf* own = states.take(object)) out.push_back(own);
  // Entries of the open transaction and of the history are blanked, not
  // erased: positions stay valid and nothing is shifted.
  auto at = savedIndex.find(object);
  if (at != savedIndex.end()) {
    SavedState& entry = saved[at->second];
    out.push_back(entry.state);
    entry = SavedState{nullptr, nullptr};
    savedIndex.erase(at);
  }
  auto counted = historyCount.find(object);
  if (counted == historyCount.end()) return;
  historyCount.erase(counted);
  for (std::vector<TransactionRecord>* history : {&undoStack, &redoStack}) {
    for (TransactionRecord& record : *history) {
      for (SavedState& entry : record.states) {
        if (entry.object != object) continue;
        out.push_back(entry.state);
        entry = SavedState{nullptr, nullptr};
      }
    }
  }
}

void DeviantImpl::pushCommitted(TransactionRecord&& record) {
  discardHistory(redoStack);
  auto blank = [](const SavedState& s) { return s.object == nullptr; };
  record.states.erase(std::remove_if(record.states.begin(), record.states.end(), blank), record.states.end());
  if (record.states.empty()) return;
  for (const SavedState& s : record.states) ++historyCount[s.object];
  undoStack.push_back(std::move(record));
}

void DeviantImpl::discardHistory(std::vector<TransactionRecord>& history) {
  std::vector<ObjectIntf*> out;
  for (TransactionRecord& r : history) {
    for (SavedState& s : r.states) {
      out.push_back(s.state);
      if (s.object == nullptr) continue;
      auto counted = historyCount.find(s.object);
      if (counted != historyCount.end() && --counted->second <= 0) historyCount.erase(counted);
    }
  }
  history.clear();
  releaseStates(out);  // after the history is consistent: releases may free objects
}

void DeviantImpl::detachAll(std::vector<ObjectIntf*>& out) {
  states.forEach([&](ClassObjectIntf*, ObjectIntf* s) { out.push_back(s); });
  states.clear();
  for (SavedState& s : saved) out.push_back(s.state);
  saved.clear();
  savedIndex.clear();
  for (std::vector<TransactionRecord>* history : {&undoStack, &redoStack}) {
    for (TransactionRecord& record : *history)
      for (SavedState& s : record.states) out.push_back(s.state);
    history->clear();
  }
  historyCount.clear();
  depth = 0;
  rolledBackInside = false;
  refreshPlainAccess();
}

// ---------------------------------------------------------------- Deviant

Model Deviant::getModel() const {
  if (fImpl == nullptr || fImpl->model == nullptr) return Model();
  return Model(fImpl->model, *this);
}

void Deviant::getAllDeviants(std::vector<Deviant>& out) const {
  if (fImpl == nullptr || fImpl->model == nullptr) return;
  for (DeviantImpl* d : fImpl->model->deviants())
    if (d->valid) out.push_back(Deviant(d));
}

void Deviant::setReadOnly(bool readOnly) const {
  if (!isValid()) fail(kDeviantPath, 120, "cannot change a removed or null deviant");
  fImpl->readOnly = readOnly;
  fImpl->refreshPlainAccess();
}

void Deviant::setStateOfObject(ClassObjectIntf* object, ObjectIntf* state) const {
  if (!isValid()) fail(kDeviantPath, 133, "object state stored in a removed or null deviant");
  if (state == nullptr) {
    fImpl->states.take(object);
    return;
  }
  fImpl->states.set(object, state);
  object->setRegistered(true);
}

void Deviant::saveOldStateOfObject(ClassObjectIntf* object, ObjectIntf* state) const {
  // A state with nothing of its own is saved as the fall-back marker, which
  // reads the same and tells a later write that the save has been made.
  if (state == nullptr) state = FallbackToRoot;
  if (fImpl == nullptr || !fImpl->withinTransaction()) {
    if (isRecord(state)) delete state;  // ours from here on; nothing to keep it for
    return;
  }
  // One hash operation: finds the entry or makes it.
  auto at = fImpl->savedIndex.try_emplace(object, fImpl->saved.size());
  if (!at.second) {
    ObjectIntf*& slot = fImpl->saved[at.first->second].state;
    if (slot != state && isRecord(slot)) delete slot;
    slot = state;
    return;
  }
  fImpl->saved.push_back(SavedState{object, state});
  object->setRegistered(true);
}

void Deviant::addObjectToModel(ClassObjectIntf* object) const {
  ModelImpl* model = fImpl ? fImpl->model : nullptr;
  if (model == nullptr || !fImpl->valid) fail(kDeviantPath, 171, "object added to a destroyed model or a removed deviant");
  model->addMember(object);
}

void Deviant::removeObjectFromModel(ClassObjectIntf* object) const {
  ModelImpl* model = fImpl ? fImpl->model : nullptr;
  if (model != nullptr) model->removeMember(object);
}

void Deviant::markObjectCreated(ClassObjectIntf* object) const {
  // Undo and rollback make an object created in the transaction absent again.
  if (object == nullptr || !hasUndoStack() || !isWithinTransaction()) return;
  if (fImpl->savedIndex.count(object) == 0) saveOldStateOfObject(object, InvalidObject);
}

bool Deviant::isInDifferentModel(const Deviant& other, const IntrospectiveMethods*, int) const {
  if (fImpl == nullptr || other.fImpl == nullptr) return false;
  return fImpl->root != other.fImpl->root;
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
  if (sAssertionsEnabled && sRefuseAbsentObjects)
    fail("nimba/kernel/deviant/DeviantAssertions", 52, kAbsentObjectText);
}

void DeviantRegistry::retract(ReferenceCountingIntf* object) {
  // Called while the object is being destroyed: its own operations can no
  // longer be called, so its states are deleted directly.
  ClassObjectIntf* key = reinterpret_cast<ClassObjectIntf*>(object);
  std::vector<ObjectIntf*> out;
  std::vector<DeviantImpl*> all = DeviantImpl::live();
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

}  // namespace NIMBA
