// NIMBA's bodies of the model, container and URI operations of every class
// object. On an implementation object they reach the state record of the
// deviant and call the record's operation; state records override the ones
// that read or write their own fields.
#include <vector>

#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/kernel/deviant/DeviantImpl.h"
#include "../model/ModelImpl.h"

namespace NIMBA {
namespace NSInterface {

namespace {

// The deviant a lookup runs in: the null deviant stands for the object's root.
Deviant lookupDeviant(const ClassObjectIntf* self, Deviant d) { return d.isNull() ? self->getRootDeviant() : d; }

// The record of `self` in d, or null when `self` is itself a record (or an
// object without state there).
const ClassObjectIntf* readRecord(const ClassObjectIntf* self, Deviant d) {
  const ClassObjectIntf* r = self->getReadDeviantI(lookupDeviant(self, d), self);
  return Deviant::isRecord(r) && r != self ? r : nullptr;
}

ClassObjectIntf* writeRecord(ClassObjectIntf* self, Deviant d) {
  ClassObjectIntf* w = self->getWriteDeviantI(lookupDeviant(self, d), self);
  return Deviant::isRecord(w) && w != self ? w : nullptr;
}

ModelIntf* asModel(ClassObjectIntf* p) { return visitorCast<ModelIntf>(p); }

constexpr const char* kObjectModelPath = "nimba/kernel/object/ClassObjectModel";

}  // namespace

ClassObjectIntf* ClassObjectIntf::getReadDeviantI(Deviant, const ClassObjectIntf*) const { return nullptr; }
ClassObjectIntf* ClassObjectIntf::getWriteDeviantI(Deviant, const ClassObjectIntf*) const { return nullptr; }
FactoryObjectIntf* FactoryObjectIntf::getReadDeviantI(Deviant, const FactoryObjectIntf*) const { return nullptr; }
FactoryObjectIntf* FactoryObjectIntf::getWriteDeviantI(Deviant, const FactoryObjectIntf*) const { return nullptr; }

// ---------------------------------------------------------------- containees

// A class object without composite ends of its own contains nothing.
Sequence<ClassObject> ClassObjectIntf::getContaineeNIMBAs(Deviant d) { return MakeSequence<ClassObject>(d); }

Sequence<ClassObject> ClassObjectIntf::getContaineeNIMBAsWithoutAssociation(Deviant d) const {
  return MakeSequence<ClassObject>(d);
}

// ---------------------------------------------------------------- URI

bool ClassObjectIntf::hasUri(Deviant d) const {
  const ClassObjectIntf* r = readRecord(this, d);
  return r ? r->hasUri(d) : false;
}

void ClassObjectIntf::removeUri(Deviant d) {
  if (ClassObjectIntf* w = writeRecord(this, d)) w->removeUri(d);
}

void ClassObjectIntf::setUri(Deviant d, const String& uri) {
  if (ClassObjectIntf* w = writeRecord(this, d)) w->setUri(d, uri);
}

String ClassObjectIntf::getUri(Deviant d) const {
  const ClassObjectIntf* r = readRecord(this, d);
  return r ? r->getUri(d) : String();
}

// ---------------------------------------------------------------- model

bool ClassObjectIntf::hasModelNIMBA(Deviant d) const { return !getModelNIMBA(d).isNull(); }

void ClassObjectIntf::removeModelNIMBA(Deviant d) { setModelNIMBA(d, Model()); }

void ClassObjectIntf::setModelNIMBA(Deviant d, const Model& model) {
  if (ClassObjectIntf* w = writeRecord(this, d)) w->setModelNIMBA(d, model);
}

Model ClassObjectIntf::getModelNIMBA(Deviant d) const {
  const ClassObjectIntf* r = readRecord(this, d);
  return r ? r->getModelNIMBA(d) : Model();
}

void ClassObjectIntf::removeOnlyModelNIMBA(Deviant d) { setModelNIMBA(d, Model()); }

void ClassObjectIntf::setOnlyModelNIMBA(Deviant d, const Model& model) { setModelNIMBA(d, model); }

// ---------------------------------------------------------------- container

bool ClassObjectIntf::hasContainerNIMBA(Deviant d) const {
  const ClassObjectIntf* r = readRecord(this, d);
  return r ? r->hasContainerNIMBA(d) : false;
}

void ClassObjectIntf::removeContainerNIMBA(Deviant d) {
  if (ClassObjectIntf* w = writeRecord(this, d)) {
    w->removeContainerNIMBA(d);
    return;
  }
  // A record without an override of its own clears through its setter.
  if (getReadDeviantI(lookupDeviant(this, d), this) == nullptr && hasContainerNIMBA(d))
    setContainerNIMBA(d, ClassObject());
}

void ClassObjectIntf::setContainerNIMBA(Deviant d, const ClassObject& container) {
  // A container of another model would tie the models together at this end
  // alone; the package's own container setters refuse it the same way.
  ClassObjectIntf* c = container.getIntf();
  if (c != nullptr &&
      lookupDeviant(this, d).isInDifferentModel(c->getRootDeviant(), &sIntrospectiveMethods, CLASS_OBJECT_CONTAINER))
    fail(kObjectModelPath, 115, kCrossModelText);
  // A container that does not exist in the deviant of the call could not
  // list this object there.
  const Deviant in = lookupDeviant(this, d);
  if (c != nullptr && in.isValid() && !c->deviant_isValid(in)) fail(kObjectModelPath, 119, kAbsentValueText);
  refuseContainmentCycle(this, container.getIntf(), in, kObjectModelPath, 120);
  if (ClassObjectIntf* w = writeRecord(this, d)) w->setContainerNIMBA(d, container);
}

ClassObject ClassObjectIntf::getContainerNIMBA(Deviant d) const {
  const ClassObjectIntf* r = readRecord(this, d);
  return r ? r->getContainerNIMBA(d) : ClassObject();
}

void ClassObjectIntf::removeOnlyContainerNIMBA(Deviant d) { removeContainerNIMBA(d); }

void ClassObjectIntf::setOnlyContainerNIMBA(Deviant d, const ClassObject& container) {
  setContainerNIMBA(d, container);
}

// ---------------------------------------------------------------- root model

// The model of the object, or else of the nearest container that has one (a
// container that is itself a model counts as that model).
Model ClassObjectIntf::getRootModel(Deviant d) const {
  const ClassObjectIntf* at = this;
  for (int guard = 0; at != nullptr && guard < 100000; ++guard) {
    Model m = at->getModelNIMBA(d);
    if (!m.isNull()) return m;
    ClassObject c = at->getContainerNIMBA(d);
    if (c.isNull() || c.getIntf() == at) break;
    if (ModelIntf* model = asModel(c.getIntf())) return Model(model, d.isNull() ? model->getRootDeviant() : d);
    at = c.getIntf();
  }
  return Model();
}

bool ClassObjectIntf::hasRootModel(Deviant d) const { return !getRootModel(d).isNull(); }

void ClassObjectIntf::removeRootModel(Deviant d) { removeModelNIMBA(d); }

void ClassObjectIntf::removeOnlyRootModel(Deviant d) { removeOnlyModelNIMBA(d); }

}  // namespace NSInterface

namespace {

// The walk up stops at an object without a container in d, or one that does
// not exist in d (a container destroyed there has none). Containers that
// already form a ring above (written by hand into the records) do not keep
// it going: a marker moved to the walk's position at every power of two
// steps is met again once the walk goes round.
// chain, when given, receives every object the walk read: those it went
// through and the one where it stopped.
void refuseRingIn(const NSInterface::ClassObjectIntf* object, const NSInterface::ClassObjectIntf* container,
                  const Deviant& d, const char* path, int line,
                  std::vector<const NSInterface::ClassObjectIntf*>* chain = nullptr) {
  const NSInterface::ClassObjectIntf* marker = nullptr;
  size_t steps = 0, nextMove = 1;
  const NSInterface::ClassObjectIntf* at = container;
  for (; at != nullptr && at != marker && at->deviant_isValid(d); at = at->getContainerNIMBA(d).getIntf()) {
    if (at == object) fail(path, line, kContainmentCycleText);
    if (chain != nullptr) chain->push_back(at);
    if (++steps == nextMove) {
      marker = at;
      steps = 0;
      nextMove *= 2;
    }
  }
  if (chain != nullptr && at != nullptr) chain->push_back(at);
}

// Whether other, falling back to the root for the chain's objects, reads the
// chain as the root does: it holds no state of its own for any of them, and
// reads none of them from a snapshot the root handed over.
bool readsTheRootsChain(const DeviantImpl& other, const std::vector<const NSInterface::ClassObjectIntf*>& chain) {
  if (other.states.empty() && other.root->handOvers.empty()) return true;
  for (const NSInterface::ClassObjectIntf* at : chain) {
    NSInterface::ClassObjectIntf* key = const_cast<NSInterface::ClassObjectIntf*>(at);
    NSInterface::ObjectIntf* own = other.stateOf(key);
    if (own != nullptr && own != Deviant::FallbackToRoot) return false;
    if (other.handedOverStateOf(key) != nullptr) return false;
  }
  return true;
}

}  // namespace

// A write in the root is seen at once by every deviant that still reads the
// object's state from the root, so the link must close no ring there either;
// only those deviants are walked, and of them only those that read the chain
// above the container otherwise than the root does: a deviant holding no
// state of its own for any object on it reads the root's chain, which has
// just passed (unless the root's open transaction saved one of them: the
// others read the saved state then). They read the root's saved state of the
// object itself while its transaction holds one or is about to save one (undo
// information kept): then the write is not theirs to see.
void refuseContainmentCycle(const NSInterface::ClassObjectIntf* object, const NSInterface::ClassObjectIntf* container,
                            const Deviant& d, const char* path, int line) {
  // A ring through object needs something inside it, unless it would
  // contain itself.
  if (object != nullptr && object != container && object->neverNamedAsContainer()) return;
  if (CheckedContainment::covers(object, container, d)) return;
  const ModelImpl* model = d.getDeviantId() == 0 && container != nullptr ? d.getImpl()->model : nullptr;
  if (model == nullptr || model->deviants().size() < 2) return refuseRingIn(object, container, d, path, line);
  std::vector<const NSInterface::ClassObjectIntf*> chain;
  refuseRingIn(object, container, d, path, line, &chain);
  NSInterface::ClassObjectIntf* key = const_cast<NSInterface::ClassObjectIntf*>(object);
  if (d.isWithinTransaction() && (d.hasUndoStack() || d.getSavedOldStateOfObject(key) != nullptr)) return;
  bool savedOnChain = false;
  if (d.isWithinTransaction())
    for (const NSInterface::ClassObjectIntf* at : chain)
      savedOnChain =
          savedOnChain || d.getSavedOldStateOfObject(const_cast<NSInterface::ClassObjectIntf*>(at)) != nullptr;
  for (const DeviantImpl& each : model->deviants()) {
    DeviantImpl* impl = const_cast<DeviantImpl*>(&each);
    if (impl == d.getImpl() || !impl->valid) continue;
    const Deviant other(impl);
    NSInterface::ObjectIntf* state = other.getStateOfObject(key);
    if (state != nullptr && state != Deviant::FallbackToRoot) continue;
    if (impl->handedOverStateOf(key) != nullptr) continue;  // reads the object's state from before
    if (!savedOnChain && readsTheRootsChain(each, chain)) continue;
    refuseRingIn(object, container, other, path, line);
  }
}

namespace {
thread_local CheckedContainment* tCheckedContainment = nullptr;
}  // namespace

CheckedContainment::CheckedContainment(const NSInterface::ClassObjectIntf* object,
                                       const NSInterface::ClassObjectIntf* container, const Deviant& d,
                                       const char* path, int line)
    : fObject(object), fContainer(container), fDeviant(d.getImpl()), fOuter(tCheckedContainment) {
  refuseContainmentCycle(object, container, d, path, line);
  tCheckedContainment = this;
}

CheckedContainment::~CheckedContainment() {
  if (tCheckedContainment == this) tCheckedContainment = fOuter;
}

bool CheckedContainment::covers(const NSInterface::ClassObjectIntf* object,
                                const NSInterface::ClassObjectIntf* container, const Deviant& d) {
  for (const CheckedContainment* at = tCheckedContainment; at != nullptr; at = at->fOuter)
    if (at->fObject == object && at->fContainer == container && at->fDeviant == d.getImpl()) return true;
  return false;
}

}  // namespace NIMBA
