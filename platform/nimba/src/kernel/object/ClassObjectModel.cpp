// NIMBA's bodies of the model, container and URI operations of every class
// object. On an implementation object they reach the state record of the
// deviant and call the record's operation; state records override the ones
// that read or write their own fields.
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
  if (c != nullptr && lookupDeviant(this, d).isInDifferentModel(c->getRootDeviant(), &sIntrospectiveMethods,
                                                                CLASS_OBJECT_CONTAINER))
    fail(kObjectModelPath, __LINE__, kCrossModelText);
  // A container that does not exist in the deviant of the call could not
  // list this object there.
  const Deviant in = lookupDeviant(this, d);
  if (c != nullptr && in.isValid() && !c->deviant_isValid(in)) fail(kObjectModelPath, __LINE__, kAbsentValueText);
  refuseContainmentCycle(this, container.getIntf(), in, kObjectModelPath, __LINE__);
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
void refuseRingIn(const NSInterface::ClassObjectIntf* object, const NSInterface::ClassObjectIntf* container,
                  const Deviant& d, const char* path, int line) {
  const NSInterface::ClassObjectIntf* marker = nullptr;
  size_t steps = 0, nextMove = 1;
  for (const NSInterface::ClassObjectIntf* at = container; at != nullptr && at != marker && at->deviant_isValid(d);
       at = at->getContainerNIMBA(d).getIntf()) {
    if (at == object) fail(path, line, kContainmentCycleText);
    if (++steps == nextMove) {
      marker = at;
      steps = 0;
      nextMove *= 2;
    }
  }
}

}  // namespace

// A write in the root is seen at once by every deviant that still reads the
// object's state from the root, so the link must close no ring there either;
// only those deviants are walked. They read the root's saved state instead
// while its transaction holds one for the object or is about to save one
// (undo information kept): then the write is not theirs to see.
void refuseContainmentCycle(const NSInterface::ClassObjectIntf* object, const NSInterface::ClassObjectIntf* container,
                            const Deviant& d, const char* path, int line) {
  refuseRingIn(object, container, d, path, line);
  if (container == nullptr || d.getDeviantId() != 0) return;
  NSInterface::ClassObjectIntf* key = const_cast<NSInterface::ClassObjectIntf*>(object);
  if (d.isWithinTransaction() && (d.hasUndoStack() || d.getSavedOldStateOfObject(key) != nullptr)) return;
  const ModelImpl* model = d.getImpl()->model;
  if (model == nullptr) return;
  for (const DeviantImpl& each : model->deviants()) {
    DeviantImpl* impl = const_cast<DeviantImpl*>(&each);
    if (impl == d.getImpl() || !impl->valid) continue;
    const Deviant other(impl);
    NSInterface::ObjectIntf* state = other.getStateOfObject(key);
    if (state == nullptr || state == Deviant::FallbackToRoot) refuseRingIn(object, container, other, path, line);
  }
}

}  // namespace NIMBA
