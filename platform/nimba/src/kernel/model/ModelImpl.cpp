#include "ModelImpl.h"

#include <algorithm>

#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Class.h"
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexImpl.h"

namespace NIMBA {

using NSInterface::ClassObjectIntf;
using NSInterface::ObjectIntf;

namespace {
const char* const kModelPath = "nimba/kernel/model/Model";
}

void ModelState::internal_deviationAssign(Deviant target, ObjectIntf* source, Deviant sourceDeviant) {
  const ModelState* from = static_cast<const ModelState*>(source);
  if (from == this) return;
  objects.generic_assign(target, &from->objects, sourceDeviant);
  packages.generic_assign(target, &from->packages, sourceDeviant);
  ids = from->ids;
  hasUri = from->hasUri;
  uri = from->uri;
}

ModelImpl::ModelImpl() : fStates(this) {
  DeviantImpl* root = new DeviantImpl(this, nullptr, 0);
  fDeviants.push_back(root);
  fStates.createDeviation(Deviant(root));
}

ModelImpl::~ModelImpl() {
  ++fRefCount;  // handles made while the contents go must not free the model again
  destroyModel();
  --fRefCount;
}

void ModelImpl::decRef() {
  if (fRefCount <= 0) fail(kModelPath, 40, "Decrementing the ref count of a ref with count already 0");
  if (--fRefCount == 0 && !fInDestruction) delete this;
}

// ---------------------------------------------------------------- members

void ModelImpl::addMember(ClassObjectIntf* object) {
  if (fDestroyed) fail(kModelPath, 48, "object added to a destroyed model");
  if (object == nullptr) fail(kModelPath, 49, "null object added to a model");
  if (fMembers.find(object) == fMembers.end()) fMembers.emplace(object, ++fSerial);  // once per object
  object->setRegistered(true);
}

void ModelImpl::removeMember(ClassObjectIntf* object) {
  if (fMembers.erase(object) == 0) return;
  purgeObject(object);
  object->setRegistered(false);
}

void ModelImpl::purgeObject(ClassObjectIntf* object) {
  std::vector<ObjectIntf*> out;
  for (DeviantImpl* d : fDeviants) d->detachObject(object, out);
  releaseStates(out);
}

// ---------------------------------------------------------------- own state

Deviant ModelImpl::own(Deviant d) const {
  // The model's own state is kept in its own deviants; the null deviant or a
  // deviant of another model uses the root.
  if (d.isNull() || d.getImpl()->model != this) return Deviant(rootImpl());
  return d;
}

const ModelState* ModelImpl::readState(Deviant d) const {
  const ModelState* s = fStates.getReadState(own(d));
  if (!Deviations<ModelState, ModelStateTraits>::isRecordState(s))
    fail(kModelPath, 72, "model state missing in this deviant");
  return s;
}

ModelState* ModelImpl::writeState(Deviant d) {
  ModelState* s = fStates.getWriteState(own(d));
  if (!Deviations<ModelState, ModelStateTraits>::isRecordState(s))
    fail(kModelPath, 78, "model state missing in this deviant");
  return s;
}

Integer ModelImpl::getNextObjectId(Deviant) {
  if (fDestroyed) fail(kModelPath, 83, "object accessed after its model has been destroyed");
  return Integer(fNextId++);
}

void ModelImpl::bindObjectId(Deviant d, const ClassObject& object, const Integer& id) {
  ClassObjectIntf* p = object.getIntf();
  if (p == nullptr) fail(kModelPath, 89, "cannot bind an object id to an empty handle");
  auto member = fMembers.find(p);
  if (member == fMembers.end()) fail(kModelPath, 91, "cannot bind an object id to an object of another model");
  ModelState* s = writeState(d);
  s->ids[id.value()] = std::make_pair(p, member->second);
  if (id.value() >= fNextId) fNextId = id.value() + 1;
  // The object keeps its id for NIMBA; it is the same in every deviant.
  p->setObjectId(d, id);
}

ClassObject ModelImpl::getObjectById(Deviant d, const Integer& id) const {
  const ModelState* s = readState(d);
  auto it = s->ids.find(id.value());
  if (it == s->ids.end()) return ClassObject();
  auto member = fMembers.find(it->second.first);
  if (member == fMembers.end() || member->second != it->second.second) return ClassObject();
  if (!it->second.first->deviant_isValid(d)) return ClassObject();
  return ClassObject(it->second.first, d);
}

namespace {

// A list of the model's state seen through the model: every operation runs on
// the state of the deviant it is given, read or written through the model's
// state table.
class ModelListSequence : public Generic::SequenceIntf {
 public:
  typedef MultiIndexImpl<ClassObject> ModelState::*List;

  ModelListSequence(ModelImpl* model, List list) : fModel(model), fList(list), fCount(0) { fModel->incRef(); }
  ~ModelListSequence() override {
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

  Generic::Ref generic_at(const Deviant& d, int index) const override { return r(d).generic_at(d, index); }
  Generic::Ref generic_front(const Deviant& d) const override { return r(d).generic_front(d); }
  Generic::Ref generic_back(const Deviant& d) const override { return r(d).generic_back(d); }
  Generic::IteratorIntf* generic_begin(const Deviant& d) const override { return r(d).generic_begin(d); }
  Generic::IteratorIntf* generic_end(const Deviant& d) const override { return r(d).generic_end(d); }
  void generic_clear(const Deviant& d) override {
    if (!r(d).generic_empty(d)) w(d).generic_clear(d);
  }
  uint32_t generic_size(const Deviant& d) const override { return r(d).generic_size(d); }
  bool generic_empty(const Deviant& d) const override { return r(d).generic_empty(d); }
  void generic_insert(const Deviant& d, int index, Generic::Ref ref) override { w(d).generic_insert(d, index, ref); }
  Generic::IteratorIntf* generic_insert(const Deviant& d, Generic::IteratorIntf* at, Generic::Ref ref) override {
    return w(d).generic_insert(d, at, ref);
  }
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* at) override {
    return w(d).generic_erase(d, at);
  }
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override {
    return w(d).generic_erase(d, first, last);
  }
  void generic_erase(const Deviant& d, int index) override { w(d).generic_erase(d, index); }
  void generic_pop_back(const Deviant& d) override { w(d).generic_pop_back(d); }
  void generic_pop_front(const Deviant& d) override { w(d).generic_pop_front(d); }
  void generic_push_back(const Deviant& d, Generic::Ref ref) override {
    if (!r(d).generic_contains(d, ref)) w(d).generic_push_back(d, ref);
  }
  void generic_push_front(const Deviant& d, Generic::Ref ref) override {
    if (!r(d).generic_contains(d, ref)) w(d).generic_push_front(d, ref);
  }
  void generic_set(const Deviant& d, int index, Generic::Ref ref) override { w(d).generic_set(d, index, ref); }
  bool generic_contains(const Deviant& d, Generic::Ref ref) const override { return r(d).generic_contains(d, ref); }
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override {
    return sequenceLumoName<ClassObject>(immutableSequence, immutableElements);
  }
  // Reads first, so that removing an object that is not listed writes nothing.
  uint32_t generic_remove(const Deviant& d, Generic::Ref ref) override {
    if (!r(d).generic_contains(d, ref)) return 0;
    return w(d).generic_remove(d, ref);
  }

 private:
  const Generic::SequenceIntf& r(const Deviant& d) const { return fModel->readState(d)->*fList; }
  Generic::SequenceIntf& w(const Deviant& d) { return fModel->writeState(d)->*fList; }

  ModelImpl* fModel;
  List fList;
  int fCount;
};

}  // namespace

Sequence<ClassObject> ModelImpl::getObjects(Deviant d) {
  return Sequence<ClassObject>(new ModelListSequence(this, &ModelState::objects), d);
}

Sequence<ClassObject> ModelImpl::getObjectsWithoutAssociation(Deviant d) const {
  return Sequence<ClassObject>(new ModelListSequence(const_cast<ModelImpl*>(this), &ModelState::objects), d);
}

Sequence<ClassObject> ModelImpl::getPackages(Deviant d) {
  return Sequence<ClassObject>(new ModelListSequence(this, &ModelState::packages), d);
}

Sequence<ClassObject> ModelImpl::getPackagesWithoutAssociation(Deviant d) const {
  return Sequence<ClassObject>(new ModelListSequence(const_cast<ModelImpl*>(this), &ModelState::packages), d);
}

void ModelImpl::getObjectList(Deviant d, std::vector<ClassObject>& out) const {
  for (ClassObject o : getObjectsWithoutAssociation(d)) out.push_back(o);
}

void ModelImpl::appendObject(Deviant d, const ClassObject& object) {
  if (object.isNull()) fail(kModelPath, 114, "cannot add an empty handle to the object list");
  getObjects(d).push_back(object);
}

int ModelImpl::removeObject(Deviant d, const ClassObject& object) {
  if (object.isNull()) return 0;
  return static_cast<int>(getObjects(d).remove(object));
}

bool ModelImpl::containsObject(Deviant d, const ClassObjectIntf* object) const {
  if (object == nullptr) return false;
  return getObjectsWithoutAssociation(d).contains(ClassObject(const_cast<ClassObjectIntf*>(object), d));
}

bool ModelImpl::hasUri(Deviant d) const {
  return readState(d)->hasUri;
}

void ModelImpl::removeUri(Deviant d) {
  ModelState* s = writeState(d);
  s->hasUri = false;
  s->uri = String();
}

void ModelImpl::setUri(Deviant d, const String& uri) {
  ModelState* s = writeState(d);
  s->hasUri = true;
  s->uri = uri;
}

String ModelImpl::getUri(Deviant d) const {
  return readState(d)->uri;
}

// ---------------------------------------------------------------- deviants

Deviant ModelImpl::createDeviant() {
  if (fDestroyed) fail(kModelPath, 170, "cannot open a deviant of a destroyed model");
  DeviantImpl* d = new DeviantImpl(this, rootImpl(), fNextDeviantId++);
  fDeviants.push_back(d);
  return Deviant(d);
}

void ModelImpl::removeDeviant(const Deviant& d) {
  DeviantImpl* impl = d.getImpl();
  if (impl == nullptr || impl->model != this) fail(kModelPath, 178, "deviant removed from a model it does not belong to");
  if (impl->id == 0) fail(kModelPath, 179, "the root deviant of a model cannot be removed");
  if (!impl->valid) return;
  std::vector<ObjectIntf*> out;
  impl->detachAll(out);
  impl->retire();
  fDeviants.erase(std::remove(fDeviants.begin(), fDeviants.end(), impl), fDeviants.end());
  impl->model = nullptr;
  // The shell stays: handles on it answer isValid() == false.
  ++fRefCount;
  releaseStates(out);
  --fRefCount;
}

void ModelImpl::destroyModel() {
  if (fDestroyed || fInDestruction) return;
  fInDestruction = true;
  // Keep every object alive while it is told, so that records released on
  // the way free nothing yet.
  std::vector<std::pair<uint64_t, ClassObjectIntf*> > members;
  for (auto& m : fMembers) members.push_back(std::make_pair(m.second, const_cast<ClassObjectIntf*>(m.first)));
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
  for (DeviantImpl* d : fDeviants) {
    d->detachAll(out);
    d->retire();
    d->model = nullptr;
  }
  fDeviants.clear();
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
  return Model(m, m->getRootDeviant());
}

}  // namespace NIMBA
