#include "ModelImpl.h"

#include <algorithm>
#include <new>

#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Class.h"
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexImpl.h"

namespace NIMBA {

using NSInterface::ClassObjectIntf;
using NSInterface::ObjectIntf;

namespace {
const char* const kModelPath = "nimba/kernel/model/Model";
}

// Makes this state equal to the source's, field by field. A field added to ModelState must be
// copied here too, or it would be lost when a state is assigned from one deviant to another.
void ModelState::internal_deviationAssign(Deviant, ObjectIntf* source, Deviant) {
  const ModelState* from = static_cast<const ModelState*>(source);
  if (from == this) return;
  objects = from->objects;
  packages = from->packages;
  ids = from->ids;
  hasUri = from->hasUri;
  uri = from->uri;
}

// ---------------------------------------------------------------- member table

void MemberTable::add(Object* object, uint32_t serial) {
  uint32_t slot = fFree;
  if (slot != kNone) {
    fFree = fSerials[slot];
    fObjects[slot] = object;
    fSerials[slot] = serial;
  } else {
    // A slot takes the bits the object's flags leave free.
    if (fObjects.size() >= kNone) fail(kModelPath, 50, "a model holds no more than 536870911 objects at once");
    slot = static_cast<uint32_t>(fObjects.size());
    fObjects.push_back(object);
    try {
      fSerials.push_back(serial);
    } catch (...) {
      fObjects.pop_back();
      throw;
    }
  }
  object->setMemberSlot(slot);
}

bool MemberTable::remove(const Object* object) {
  // The slot number is read from the object itself, so an object that is no member has to be
  // turned away before that number is used as an index.
  if (!contains(object)) return false;
  const uint32_t slot = object->memberSlot();
  fObjects[slot] = nullptr;
  fSerials[slot] = fFree;
  fFree = slot;
  const_cast<Object*>(object)->setMemberSlot(kNone);
  return true;
}

void MemberTable::clear() {
  // The objects outlive the table, so each must forget its slot before the slots go.
  for (Object* object : fObjects)
    if (object != nullptr) object->setMemberSlot(kNone);
  fObjects.clear();
  fSerials.clear();
  fFree = kNone;
}

// The serial comes first in each pair, so that sorting the result puts the objects in the order
// they joined.
std::vector<std::pair<uint32_t, MemberTable::Object*> > MemberTable::members() const {
  std::vector<std::pair<uint32_t, Object*> > all;
  for (size_t slot = 0; slot < fObjects.size(); ++slot)
    if (fObjects[slot] != nullptr) all.push_back(std::make_pair(fSerials[slot], fObjects[slot]));
  return all;
}

// ---------------------------------------------------------------- model

namespace {
// A destroyed model's shells, for a later model: its root's shell and the
// free shells of its deviants (those of read-only ones apart).
struct ShellFamily {
  DeviantImpl* root;
  DeviantList free;
  DeviantList readOnlyKept;
};
std::vector<ShellFamily>& freeFamilies() {
  static std::vector<ShellFamily>* all = new std::vector<ShellFamily>();
  return *all;
}
// The storage of shell as a new deviant, keeping the names its earlier
// deviants' handles are told apart by.
DeviantImpl* reopenShell(DeviantImpl* shell, ModelImpl* model, DeviantImpl* root, int id, int64_t generation) {
  const DeviantImpl::Names names = shell->names;
  shell->~DeviantImpl();
  return new (shell) DeviantImpl(model, root, id, generation, names);
}
}  // namespace

ModelImpl::ModelImpl() : fStates(this) {
  keepCountHere();
  DeviantImpl* root = nullptr;
  std::vector<ShellFamily>& families = freeFamilies();
  while (root == nullptr && !families.empty()) {
    ShellFamily family = std::move(families.back());
    families.pop_back();
    DeviantImpl* shell = family.root;
    const int64_t gen = shell->names.genBase[0] + DeviantImpl::tagOf(shell->word) + 1;
    if (!shell->canHold(0, gen)) {
      // No word left for a later root: the family stays as it is.
      keepShell(*shell);
      keepShells(family.free);
      keepShells(family.readOnlyKept);
      continue;
    }
    root = reopenShell(shell, this, nullptr, 0, gen);
    fGeneration = gen;
    fFreeShells.swap(family.free);
    fReadOnlyKept.swap(family.readOnlyKept);
  }
  if (root == nullptr) root = new DeviantImpl(this, nullptr, 0, 0);
  fDeviants.push_back(*root);
  fStates.createDeviation(Deviant(root));
}

ModelImpl::~ModelImpl() {
  ++fRefCount;  // handles made while the contents go must not free the model again
  destroyModel();
  --fRefCount;
}

void ModelImpl::decRef() {
  if (fRefCount <= 0) fail(kModelPath, 40, "Decrementing the ref count of a ref with count already 0");
  // During destruction a count of 0 deletes nothing; destroyModel looks at the count again as its
  // last step.
  if (--fRefCount == 0 && !fInDestruction) delete this;
}

// ---------------------------------------------------------------- members

void ModelImpl::addMember(ClassObjectIntf* object) {
  if (fDestroyed) fail(kModelPath, 48, "object added to a destroyed model");
  if (object == nullptr) fail(kModelPath, 49, "null object added to a model");
  if (!fMembers.contains(object)) {  // once per object
    // Serials are not reused, even when slots are, because the pair of slot and serial is what
    // tells an old id entry from a current one. The limit keeps the serial from wrapping round to
    // earlier values.
    if (fSerial == UINT32_MAX) fail(kModelPath, 50, "a model takes no more than 4294967295 objects in its life");
    fMembers.add(object, fSerial + 1);
    // Raised after add has succeeded, so a failed add uses up no serial.
    ++fSerial;
  }
  object->setRegistered(true);
}

void ModelImpl::removeMember(ClassObjectIntf* object) {
  if (!fMembers.remove(object)) return;
  purgeObject(object);
  object->setRegistered(false);
}

void ModelImpl::purgeObject(ClassObjectIntf* object) {
  std::vector<ObjectIntf*> out;
  for (DeviantImpl& d : fDeviants) d.detachObject(object, out);
  releaseStates(out);
}

// ---------------------------------------------------------------- own state

Deviant ModelImpl::own(Deviant d) const {
  // The model's own state is kept in its own deviants; the null deviant or a
  // deviant of another model uses the root. A removed deviant (it belongs to
  // no model any more) is kept, so that the state table refuses it as it
  // refuses every object's lookup there.
  if (d.isNull() || (d.isValid() && d.getImpl()->model != this)) return Deviant(rootImpl());
  return d;
}

const ModelState* ModelImpl::readState(Deviant d) const {
  // Where the table has no real record to offer, it returns something isRecordState rejects; the
  // check stops that from being used as a state.
  const ModelState* s = fStates.getReadState(own(d));
  if (!Deviations<ModelState, ModelStateTraits>::isRecordState(s))
    fail(kModelPath, 72, "model state missing in this deviant");
  return s;
}

ModelState* ModelImpl::writeState(Deviant d) {
  refuseRemoved(d);
  const Deviant target = own(d);
  ModelState* s = fStates.getWriteState(target);
  if (!Deviations<ModelState, ModelStateTraits>::isRecordState(s))
    fail(kModelPath, 78, "model state missing in this deviant");
  countUnsavedWrite(*target.getImpl());
  return s;
}

void ModelImpl::countUnsavedWrite(DeviantImpl& impl) {
  // A write no transaction saves: undo and rollback must not put back a
  // state from before it whole.
  if (!impl.withinTransaction() || !impl.keepsUndo) ++impl.modelWrites;
}

ObjectIntf* ModelImpl::putBackMembership(Deviant d, ObjectIntf* saved, const std::vector<SavedState>& states,
                                         bool keepReplaced) {
  typedef Deviations<ModelState, ModelStateTraits> Table;
  const Deviant target = own(d);
  const ModelState* from = Deviant::isRecord(saved) ? Table::castState(saved) : fStates.getRootState(target);
  ObjectIntf* replaced = nullptr;
  if (keepReplaced) {
    ObjectIntf* current = fStates.getDeviation(target);
    replaced = Deviant::isRecord(current) ? fStates.getCopyOfDeviation(target) : current;
  }
  if (!Table::isRecordState(from)) return replaced;
  // Putting states back is no write of the caller's: a read-only deviant
  // rolls back too.
  DeviantAssertions::Suspended unchecked;
  ModelState* changed = nullptr;
  auto write = [&]() {
    if (changed == nullptr) changed = fStates.getWriteState(target);
    return changed;
  };
  const ModelState* live = fStates.getReadState(target);
  for (const SavedState& s : states) {
    ClassObjectIntf* object = s.object;
    if (object == nullptr || object == this) continue;
    if (changed != nullptr) live = changed;
    // An object absent now (made by the transaction undone) leaves the list;
    // one listed in `from` takes its place there again; any other keeps its
    // place (made where no transaction saved it).
    const bool exists = object->deviant_isValid(target);
    const uint64_t label = exists ? from->objects.labelOf(object, fLabels) : 0;
    const bool listed = live->objects.contains(object, fLabels);
    if (label != 0 && !listed)
      write()->objects.insertUnder(label, object, fLabels);
    else if (!exists && listed)
      write()->objects.remove(object, fLabels);
    if (!fMembers.contains(object)) continue;
    const int32_t id = object->getObjectId(target).value();
    const IdEntry* was = from->ids.find(id);
    if (was == nullptr || fMembers.at(was->slot, was->serial) != object) continue;
    const IdEntry* now = (changed ? changed : live)->ids.find(id);
    if (now == nullptr || now->slot != was->slot || now->serial != was->serial) write()->ids.assign(id, *was);
  }
  if (changed != nullptr) live = changed;
  if (live->packages.root() != from->packages.root()) write()->packages = from->packages;
  if (live->hasUri != from->hasUri || !(live->uri == from->uri)) {
    write()->hasUri = from->hasUri;
    changed->uri = from->uri;
  }
  return replaced;
}

Integer ModelImpl::getNextObjectId(Deviant) {
  if (fDestroyed) fail(kModelPath, 83, "object accessed after its model has been destroyed");
  // Ids are drawn upwards from the largest bound; none is drawn past
  // INT32_MAX, so a drawn id never names an object bound before.
  if (fNextId > INT32_MAX) fail(kModelPath, 86, "the model has no object id left to draw above 2147483647");
  return Integer(static_cast<int32_t>(fNextId++));
}

void ModelImpl::bindObjectId(Deviant d, const ClassObject& object, const Integer& id) { bindObjectIdIn(d, object, id); }

ModelState* ModelImpl::bindObjectIdIn(Deviant d, const ClassObject& object, const Integer& id) {
  refuseRemoved(d);
  ClassObjectIntf* p = object.getIntf();
  if (p == nullptr) fail(kModelPath, 89, "cannot bind an object id to an empty handle");
  if (!fMembers.contains(p)) fail(kModelPath, 91, "cannot bind an object id to an object of another model");
  ModelState* s = writeState(d);
  s->ids.assign(id.value(), IdEntry{p->memberSlot(), fMembers.serialOf(p)});
  if (id.value() >= fNextId) fNextId = int64_t(id.value()) + 1;
  // The object keeps its id for NIMBA; it is the same in every deviant.
  p->setObjectId(d, id);
  return s;
}

void ModelImpl::enterNewObject(Deviant d, const ClassObject& object, const Integer& id) {
  ModelState* s = bindObjectIdIn(d, object, id);
  // A member (bindObjectId refuses any other object), so appendObject's
  // checks pass; the state written holds what a read would find.
  s->objects.pushBackIfAbsent(object.getIntf(), fLabels);
}

ClassObject ModelImpl::getObjectById(Deviant d, const Integer& id) const {
  const ModelState* s = readState(d);
  const IdEntry* entry = s->ids.find(id.value());
  if (entry == nullptr) return ClassObject();
  // An entry whose object has left the model is not removed from the id table; the serial exposes
  // it. If the object with serial 3 leaves slot 0 and one with serial 8 moves in, the entry {0, 3}
  // no longer matches and the id finds nothing.
  ClassObjectIntf* object = fMembers.at(entry->slot, entry->serial);
  if (object == nullptr || !object->deviant_isValid(d)) return ClassObject();
  return ClassObject(object, d);
}

namespace {

using MultiIndexImplInternal::kRefsPath;

// An object to list in model's lists: one of another model (registered
// there, its root deviant that model's) is refused. Package initialisation
// lists objects that are members of no model; they are taken as they are.
void refuseObjectOfAnotherModel(const ModelImpl* model, ClassObjectIntf* object) {
  // Three things must hold for a refusal: the object is registered, it is no member here, and its
  // root deviant belongs to another model. An unregistered object passes the first test and is
  // listed.
  if (object->isRegistered() && !model->isMember(object)) {
    Deviant home = object->getRootDeviant();
    if (!home.isNull() && home.getImpl()->model != model)
      fail(kModelPath, 290, "cannot add an object of another model to the object list");
  }
}

// A position in one version of an object list: the version's elements (kept
// while the iterator lives) and an index. Every position at or past the end
// is the end. The leaf last read is kept, so that reading the next position
// within it needs no descent from the root.
class ObjectListIterator : public VisitChain<IteratorProxy, ObjectListIterator, IteratorProxy, Generic::IteratorIntf,
                                             ReferenceCountingIntf> {
 public:
  ObjectListIterator(const ObjectList::Node* root, size_t index) : fRoot(root), fIndex(index) {
    // The retained root keeps this version alive, so later writes to the model's list neither move
    // nor invalidate the iterator; it goes on showing the old elements.
    ObjectList::Order::retain(fRoot);
  }
  ~ObjectListIterator() override { ObjectList::Order::release(fRoot); }

  Generic::Ref generic_deref(const Deviant& d) const override {
    const ObjectList::Entry* n = entry();
    if (n == nullptr) fail(kRefsPath, 170, kIndexOutOfBoundsText);
    return Generic::Ref(n->value, d, &Generic::manageObjectRef, nullptr);
  }
  void generic_next() override { ++fIndex; }
  void generic_previous() override { --fIndex; }
  Generic::IteratorIntf* generic_clone() const override { return new ObjectListIterator(fRoot, fIndex); }
  bool generic_equals(const Generic::IteratorIntf* other) const override {
    const ObjectListIterator* same = visitorCast<ObjectListIterator>(other);
    if (same == nullptr) return false;
    return same->fIndex == fIndex || (atEnd() && same->atEnd());
  }

  // The index of an iterator of an object list; a foreign one is refused.
  static size_t indexOf(const Generic::IteratorIntf* iterator) {
    const ObjectListIterator* same = visitorCast<ObjectListIterator>(iterator);
    if (same == nullptr) fail(kRefsPath, 130, kNoMessageText);
    return same->fIndex;
  }

 private:
  bool atEnd() const { return fIndex >= ObjectList::Order::countOf(fRoot); }

  // The entry at fIndex: in the kept leaf, or in the one found anew.
  const ObjectList::Entry* entry() const {
    if (fIndex - fBlock.first >= fBlock.used) fBlock = ObjectList::Order::blockAt(fRoot, fIndex);
    return fBlock.entries != nullptr ? fBlock.entries + (fIndex - fBlock.first) : nullptr;
  }

  const ObjectList::Node* fRoot;
  size_t fIndex;
  mutable ObjectList::Order::Block fBlock{nullptr, 0, 0};  // the leaf last read; none at first
};

// A list of the model's state seen through the model: every operation runs on
// the state of the deviant it is given, read or written through the model's
// state table. Checks are made on the state read, so a refused call writes
// nothing; every call that may write refuses a removed deviant first, whether
// or not it would change the list.
class ModelListSequence : public Generic::SequenceIntf {
 public:
  // A pointer to member picks the objects or the packages list, so this one class serves both.
  typedef ObjectList ModelState::*List;

  // The sequence holds a reference on the model, since it may be the last thing in use that refers
  // to it.
  ModelListSequence(ModelImpl* model, List list) : fModel(model), fList(list), fCount(0) { fModel->incRef(); }
  ~ModelListSequence() override {
    // decRef can fail with an exception, which must not leave a destructor.
    try {
      fModel->decRef();
    } catch (...) {
    }
  }
  void incRef() override { ++fCount; }
  void decRef() override {
    if (fCount <= 0) fail(kModelPath, 130, "Decrementing the ref count of a ref with count already 0");
    if (--fCount == 0) delete this;
  }
  int numRef() const override { return fCount; }

  Generic::Ref generic_at(const Deviant& d, int index) const override {
    const ObjectList& l = r(d);
    checkSequenceIndex(kRefsPath, index, size(l), false);
    return refOf(l.at(index), d);
  }
  Generic::Ref generic_front(const Deviant& d) const override {
    const ObjectList& l = r(d);
    checkSequenceNotEmpty(kRefsPath, size(l));
    return refOf(l.at(0), d);
  }
  Generic::Ref generic_back(const Deviant& d) const override {
    const ObjectList& l = r(d);
    checkSequenceNotEmpty(kRefsPath, size(l));
    return refOf(l.at(l.size() - 1), d);
  }
  Generic::IteratorIntf* generic_begin(const Deviant& d) const override {
    return new ObjectListIterator(r(d).root(), 0);
  }
  Generic::IteratorIntf* generic_end(const Deviant& d) const override {
    const ObjectList& l = r(d);
    return new ObjectListIterator(l.root(), l.size());
  }
  void generic_clear(const Deviant& d) override {
    ModelImpl::refuseRemoved(d);
    if (!r(d).empty()) w(d).clear();
  }
  uint32_t generic_size(const Deviant& d) const override { return size(r(d)); }
  bool generic_empty(const Deviant& d) const override { return r(d).empty(); }
  void generic_insert(const Deviant& d, int index, Generic::Ref ref) override {
    ModelImpl::refuseRemoved(d);
    checkSequenceIndex(kRefsPath, index, size(r(d)), true);
    ClassObjectIntf* object = memberKeyOf(ref);
    if (!listed(d, object)) w(d).insertAt(index, object, labels());
  }
  Generic::IteratorIntf* generic_insert(const Deviant& d, Generic::IteratorIntf* at, Generic::Ref ref) override {
    ModelImpl::refuseRemoved(d);
    size_t index = ObjectListIterator::indexOf(at);
    const ObjectList& l = r(d);
    if (index > l.size()) fail(kRefsPath, 170, kIndexOutOfBoundsText);
    ClassObjectIntf* object = memberKeyOf(ref);
    if (l.contains(object, labels())) return new ObjectListIterator(l.root(), l.indexOf(object, labels()));
    ObjectList& changed = w(d);
    changed.insertAt(index, object, labels());
    return new ObjectListIterator(changed.root(), index);
  }
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* at) override {
    ModelImpl::refuseRemoved(d);
    const size_t index = ObjectListIterator::indexOf(at);
    if (index >= r(d).size()) fail(kRefsPath, 170, kIndexOutOfBoundsText);
    ObjectList& changed = w(d);
    changed.eraseAt(index);
    return new ObjectListIterator(changed.root(), index);
  }
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override {
    ModelImpl::refuseRemoved(d);
    const size_t from = ObjectListIterator::indexOf(first);
    size_t to = std::min(ObjectListIterator::indexOf(last), r(d).size());
    if (from >= to) {
      const ObjectList& l = r(d);
      return new ObjectListIterator(l.root(), from);
    }
    ObjectList& changed = w(d);
    for (; to > from; --to) changed.eraseAt(from);
    return new ObjectListIterator(changed.root(), from);
  }
  void generic_erase(const Deviant& d, int index) override {
    ModelImpl::refuseRemoved(d);
    checkSequenceIndex(kRefsPath, index, size(r(d)), false);
    w(d).eraseAt(index);
  }
  void generic_pop_back(const Deviant& d) override {
    ModelImpl::refuseRemoved(d);
    const uint32_t n = size(r(d));
    checkSequenceNotEmpty(kRefsPath, n);
    w(d).eraseAt(n - 1);
  }
  void generic_pop_front(const Deviant& d) override {
    ModelImpl::refuseRemoved(d);
    checkSequenceNotEmpty(kRefsPath, size(r(d)));
    w(d).eraseAt(0);
  }
  void generic_push_back(const Deviant& d, Generic::Ref ref) override {
    ModelImpl::refuseRemoved(d);
    ClassObjectIntf* object = memberKeyOf(ref);
    if (!listed(d, object)) w(d).pushBack(object, labels());
  }
  void generic_push_front(const Deviant& d, Generic::Ref ref) override {
    ModelImpl::refuseRemoved(d);
    ClassObjectIntf* object = memberKeyOf(ref);
    if (!listed(d, object)) w(d).pushFront(object, labels());
  }
  // An element present anywhere changes nothing; otherwise it takes the
  // place of the element at index.
  void generic_set(const Deviant& d, int index, Generic::Ref ref) override {
    ModelImpl::refuseRemoved(d);
    checkSequenceIndex(kRefsPath, index, size(r(d)), false);
    ClassObjectIntf* object = memberKeyOf(ref);
    if (!listed(d, object)) w(d).replaceAt(index, object, labels());
  }
  // A listed object is found by its address alone; any other is cast to its
  // key first, which refuses a null object or one that is no class object.
  bool generic_contains(const Deviant& d, Generic::Ref ref) const override {
    const ObjectList& l = r(d);
    const ReferenceCountingIntf* object = ref.object();
    if (object != nullptr && l.contains(reinterpret_cast<const ClassObjectIntf*>(object), labels())) return true;
    const ClassObjectIntf* key = keyOf(ref);
    if (static_cast<const ReferenceCountingIntf*>(key) == object) return false;
    return l.contains(key, labels());
  }
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override {
    return sequenceLumoName<ClassObject>(immutableSequence, immutableElements);
  }
  // Reads first, so that removing an object that is not listed writes nothing.
  uint32_t generic_remove(const Deviant& d, Generic::Ref ref) override {
    ModelImpl::refuseRemoved(d);
    if (!generic_contains(d, ref)) return 0;
    ClassObjectIntf* object = keyOf(ref);
    return w(d).remove(object, labels()) ? 1 : 0;
  }

 private:
  static uint32_t size(const ObjectList& l) { return static_cast<uint32_t>(l.size()); }
  static Generic::Ref refOf(ClassObjectIntf* object, const Deviant& d) {
    return Generic::Ref(object, d, &Generic::manageObjectRef, nullptr);
  }
  static ClassObjectIntf* keyOf(const Generic::Ref& ref) {
    return MultiIndexImplInternal::MultiIndexImplForRefsHelper::cast<ClassObject>(ref.object());
  }
  // The key of an object to list; one of another model is refused.
  ClassObjectIntf* memberKeyOf(const Generic::Ref& ref) const {
    ClassObjectIntf* object = keyOf(ref);
    refuseObjectOfAnotherModel(fModel, object);
    return object;
  }
  bool listed(const Deviant& d, const ClassObjectIntf* object) const { return r(d).contains(object, labels()); }
  const ObjectLabels& labels() const { return fModel->labels(); }
  // Refers straight into the state that was read. After a call of w, use the list it returns,
  // since writing may move the deviant to another state.
  const ObjectList& r(const Deviant& d) const { return fModel->readState(d)->*fList; }
  ObjectList& w(const Deviant& d) { return fModel->writeState(d)->*fList; }

  ModelImpl* fModel;
  List fList;
  int fCount;
};

}  // namespace

Sequence<ClassObject> ModelImpl::getObjects(Deviant d) {
  // Each call makes a new view, but all views of one deviant show the same list.
  return Sequence<ClassObject>(new ModelListSequence(this, &ModelState::objects), d);
}

Sequence<ClassObject> ModelImpl::getObjectsWithoutAssociation(Deviant d) const {
  // The view needs a model it can write to, hence the cast; the result is the same kind of view as
  // getObjects gives.
  return Sequence<ClassObject>(new ModelListSequence(const_cast<ModelImpl*>(this), &ModelState::objects), d);
}

Sequence<ClassObject> ModelImpl::getPackages(Deviant d) {
  return Sequence<ClassObject>(new ModelListSequence(this, &ModelState::packages), d);
}

Sequence<ClassObject> ModelImpl::getPackagesWithoutAssociation(Deviant d) const {
  return Sequence<ClassObject>(new ModelListSequence(const_cast<ModelImpl*>(this), &ModelState::packages), d);
}

void ModelImpl::getObjectList(Deviant d, std::vector<ClassObject>& out) const {
  // Appends to out and leaves what it already holds.
  for (ClassObject o : getObjectsWithoutAssociation(d)) out.push_back(o);
}

void ModelImpl::appendObject(Deviant d, const ClassObject& object) {
  refuseRemoved(d);
  if (object.isNull()) fail(kModelPath, 114, "cannot add an empty handle to the object list");
  // What the object list's push_back does, without a sequence made for it.
  ClassObjectIntf* p = object.getIntf();
  refuseObjectOfAnotherModel(this, p);
  if (readState(d)->objects.contains(p, fLabels)) return;
  writeState(d)->objects.pushBack(p, fLabels);
}

int ModelImpl::removeObject(Deviant d, const ClassObject& object) {
  refuseRemoved(d);
  if (object.isNull()) return 0;
  // What the object list's remove does, without a sequence made for it:
  // an object not listed writes nothing.
  // The write state holds what the read state does, so the label found
  // there needs no second search.
  const ClassObjectIntf* p = object.getIntf();
  // The root's state, when it is written as it is read: one search finds the
  // object and takes it out.
  if (ModelState* s = fStates.rootRecordToWrite(d, getRootDeviant())) {
    if (!s->objects.remove(p, fLabels)) return 0;
    countUnsavedWrite(*d.getImpl());
    return 1;
  }
  const uint64_t label = readState(d)->objects.labelOf(p, fLabels);
  if (label == 0) return 0;
  writeState(d)->objects.removeListed(p, label);
  return 1;
}

bool ModelImpl::containsObject(Deviant d, const ClassObjectIntf* object) const {
  // Answered here because the sequence refuses a null object with a failure.
  if (object == nullptr) return false;
  return getObjectsWithoutAssociation(d).contains(ClassObject(const_cast<ClassObjectIntf*>(object), d));
}

bool ModelImpl::hasUri(Deviant d) const { return readState(d)->hasUri; }

void ModelImpl::removeUri(Deviant d) {
  ModelState* s = writeState(d);
  s->hasUri = false;
  // The text is cleared along with the flag, because getUri returns it without looking at the
  // flag.
  s->uri = String();
}

void ModelImpl::setUri(Deviant d, const String& uri) {
  // An empty string counts as a URI that is set. The binding in ModelCache is separate and is not
  // changed here.
  ModelState* s = writeState(d);
  s->hasUri = true;
  s->uri = uri;
}

String ModelImpl::getUri(Deviant d) const { return readState(d)->uri; }

// ---------------------------------------------------------------- deviants

Deviant ModelImpl::createDeviant() {
  if (fDestroyed) fail(kModelPath, 170, "cannot open a deviant of a destroyed model");
  // It falls back to the root for every object from now on.
  HandOverHistory& history = rootImpl()->handOvers;
  const uint64_t now = history.now();
  history.addMark(now);
  const int id = fNextDeviantId;
  DeviantImpl* d = nullptr;
  try {
    d = reuseShell(id);
    if (d == nullptr) d = new DeviantImpl(this, rootImpl(), id, fGeneration);
  } catch (...) {
    history.removeMark(now);
    throw;
  }
  ++fNextDeviantId;
  d->createdAt = now;
  fDeviants.push_back(*d);
  return Deviant(d);
}

void ModelImpl::freeShell(DeviantImpl& shell) {
  if (!shell.readOnly) return freeShellsOf(shell).push_back(shell);
  fReadOnlyKept.push_back(shell);
  if (fReadOnlyKept.size() <= kKeptReadOnly) return;
  DeviantImpl& oldest = fReadOnlyKept.front();
  fReadOnlyKept.pop_front();
  freeShellsOf(oldest).push_back(oldest);
}

DeviantImpl* ModelImpl::reuseShell(int id) {
  // The same storage as a new deviant: the handles of its earlier ones tell
  // it by their word.
  auto reopen = [&](DeviantList& from) {
    DeviantImpl* shell = &from.front();
    from.pop_front();
    return reopenShell(shell, this, rootImpl(), id, fGeneration);
  };
  if (!fLongShells.empty()) {
    if (fLongShells.front().canHold(id, fGeneration)) return reopen(fLongShells);
    DeviantImpl& spent = fLongShells.front();  // its run has no word left for this id or any later one
    fLongShells.pop_front();
    keepShell(spent);
  }
  // One with words left for smaller ids alone goes to the back, so that the
  // next one is tried and the shell made instead does not wait behind it.
  for (int rotated = 0; !fFreeShells.empty() && rotated < 2;) {
    DeviantImpl& first = fFreeShells.front();
    if (first.canHold(id, fGeneration)) return reopen(fFreeShells);
    fFreeShells.pop_front();
    if (first.canHold(1, fGeneration)) {
      fFreeShells.push_back(first);
      ++rotated;
    } else {
      keepShell(first);  // no word left for any id
    }
  }
  return nullptr;
}

void ModelImpl::removeDeviant(const Deviant& d) {
  DeviantImpl* impl = d.getImpl();
  if (impl == nullptr || impl->model != this)
    fail(kModelPath, 178, "deviant removed from a model it does not belong to");
  if (impl->id == 0) fail(kModelPath, 179, "the root deviant of a model cannot be removed");
  if (!impl->valid) return;
  std::vector<ObjectIntf*> out;
  impl->detachAll(out);
  // What only this deviant could still read of the root's hand-overs goes.
  HandOverHistory& history = rootImpl()->handOvers;
  history.removeMark(impl->createdAt);
  history.sweep(out);
  impl->retire();
  fDeviants.erase(fDeviants.iterator_to(*impl));
  impl->model = nullptr;
  // The shell waits for the next deviant; its handles answer as a removed
  // deviant.
  freeShell(*impl);
  ++fRefCount;
  releaseStates(out);
  --fRefCount;
}

void ModelImpl::destroyModel() {
  if (fDestroyed || fInDestruction) return;
  fInDestruction = true;
  // Keep every object alive while it is told, so that records released on
  // the way free nothing yet.
  std::vector<std::pair<uint32_t, ClassObjectIntf*> > members = fMembers.members();
  std::sort(members.begin(), members.end());
  for (auto& m : members) m.second->incRef();
  for (auto& m : members) {
    try {
      m.second->deviant_markModelDestroyed();
    } catch (...) {
      // An object that cannot take the news is still let go below.
    }
  }
  fDestroyed = true;
  fMembers.clear();
  std::vector<ObjectIntf*> out;
  for (DeviantImpl& d : fDeviants) {
    d.detachAll(out);
    d.retire();
    d.model = nullptr;
  }
  // Handles of the model's deviants may outlive it; its shells wait for the
  // next model, the family's next generation.
  DeviantImpl* root = &fDeviants.front();
  fDeviants.pop_front();
  while (!fDeviants.empty()) {
    DeviantImpl& shell = fDeviants.front();
    fDeviants.pop_front();
    freeShell(shell);
  }
  for (DeviantList* shells : {&fFreeShells, &fLongShells, &fReadOnlyKept})
    for (DeviantImpl& shell : *shells) shell.endRun();
  fFreeShells.splice(fFreeShells.end(), fLongShells);
  try {
    freeFamilies().push_back(ShellFamily{root, DeviantList(), DeviantList()});
    freeFamilies().back().free.swap(fFreeShells);
    freeFamilies().back().readOnlyKept.swap(fReadOnlyKept);
  } catch (...) {
    keepShell(*root);
    keepShells(fFreeShells);
    keepShells(fReadOnlyKept);
  }
  fStates.markModelDestroyed();  // drops the object list of the root
  releaseStates(out);
  for (auto& m : members) {
    m.second->setRegistered(false);
    m.second->decRef();
  }
  fInDestruction = false;
  if (fRefCount == 0) delete this;
}

// Models are not instances of a meta class of a package.
ImmutableClass ModelImpl::getMetaClass() const { return ImmutableClass(); }

// ---------------------------------------------------------------- ModelIntf

Model NSInterface::ModelIntf::createNewEmptyModel() {
  ModelImpl* m = new ModelImpl();
  // A new model starts without references; the handle returned takes the first.
  return Model(m, m->getRootDeviant());
}

}  // namespace NIMBA
