#include "TRAMEL/NSImplementation/NSDeviant/RecordSupport.h"

#include "TRAMEL/NSImplementation/NSDeviant/RecordCopy.h"

namespace TRAMEL {
namespace NSImplementation {

using NIMBA::NSInterface::ClassObjectIntf;

namespace {

// NIMBA's three sparse maps, looked up once (they live for the process).
struct SparseMaps {
  std::map<ClassObjectIntf*, NIMBA::String>& ids = ClassObjectIntf::externalId_sparse();
  SparseSequenceMap& toolInfos = ClassObjectIntf::externalToolInfo_sparse();
  SparseSequenceMap& stereotypes = ClassObjectIntf::appliedStereotypeInstance_sparse();
};
const SparseMaps& sparseMaps() {
  static const SparseMaps maps;
  return maps;
}

bool isModel(const ClassObjectIntf* object) {
  return NIMBA::visitorCast<NIMBA::NSInterface::ModelIntf>(object) != nullptr;
}

// Deletes a record's entry of one sequence map.
void releaseSparseSequence(SparseSequenceMap& map, ClassObjectIntf* key) noexcept {
  try {
    auto at = map.find(key);
    if (at == map.end()) return;
    NIMBA::Generic::SequenceIntf* sequence = at->second;
    map.erase(at);
    delete sequence;
  } catch (...) {
    // Nothing leaves a record's destruction.
  }
}

}  // namespace

NIMBA::Model RecordNimbaFields::modelHandle(NIMBA::Deviant d) const {
  if (model == nullptr) return NIMBA::Model();
  return NIMBA::Model(model, d.isNull() ? model->getRootDeviant() : d);
}

// The new container is counted before the old one is released, as
// CountedPtr does, so that one kept alive only by the old one survives.
void RecordNimbaFields::setContainer(ClassObjectIntf* c) {
  if (c == container) return;
  if (c != nullptr) c->noteNamedAsContainer();
  bool cIsModel = c != nullptr && isModel(c);
  if (c != nullptr && !cIsModel) c->addReference();
  ClassObjectIntf* old = container;
  bool oldIsModel = containerIsModel;
  container = c;
  containerIsModel = cIsModel;
  if (old != nullptr && !oldIsModel) old->dropReference();
}

void RecordNimbaFields::release(ClassObjectIntf* key) noexcept {
  const SparseMaps& maps = sparseMaps();
  releaseSparseSequence(maps.stereotypes, key);
  try {
    eraseExternalIdOf(key);
  } catch (...) {
  }
  releaseSparseSequence(maps.toolInfos, key);
  ClassObjectIntf* held = container;
  bool heldIsModel = containerIsModel;
  container = nullptr;
  if (held != nullptr && !heldIsModel) {
    try {
      held->dropReference();
    } catch (...) {
    }
  }
  // The model is never counted, so it is only forgotten.
  model = nullptr;
}

const NIMBA::String* externalIdOf(ClassObjectIntf* key) {
  const std::map<ClassObjectIntf*, NIMBA::String>& ids = ClassObjectIntf::externalId_sparse();
  auto at = ids.find(key);
  return at == ids.end() ? nullptr : &at->second;
}

void setExternalIdOf(ClassObjectIntf* key, const NIMBA::String& id) {
  if (id.text().empty())
    eraseExternalIdOf(key);
  else
    ClassObjectIntf::externalId_sparse()[key] = id;
}

void eraseExternalIdOf(ClassObjectIntf* key) { sparseMaps().ids.erase(key); }

bool hasSparseSequence(const SparseSequenceMap& map, ClassObjectIntf* key, NIMBA::Deviant d) {
  auto at = map.find(key);
  return at != map.end() && at->second != nullptr && !at->second->generic_empty(d);
}

namespace copy {

namespace {

// Applied stereotypes or tool infos: a source without a non-empty list
// empties the target's (keeping its entry) and makes no entry.
template <class Has, class Get>
void sparseList(ClassObjectIntf* t, ClassObjectIntf* s, NIMBA::Deviant td, NIMBA::Deviant sd, Has has, Get get) {
  unit([&] {
    if ((s->*has)(sd)) {
      auto source = (s->*get)(sd);
      auto target = (t->*get)(td);
      if (!target.equals(source)) target.assign(source);
    } else if ((t->*has)(td)) {
      (t->*get)(td).clear();
    }
  });
}

// The model and container of any two records, through their accessors.
void modelAndContainer(ClassObjectIntf* t, ClassObjectIntf* s, NIMBA::Deviant td, NIMBA::Deviant sd) {
  unit([&] {
    NIMBA::Model m = s->getModelNIMBA(sd);
    m.setDeviant(td);
    if (t->getModelNIMBA(td).getIntf() != m.getIntf()) t->setModelNIMBA(td, m);
  });
  unit([&] {
    if (!s->hasContainerNIMBA(sd)) {
      t->removeContainerNIMBA(td);
      return;
    }
    NIMBA::ClassObject h = s->getContainerNIMBA(sd);
    h.setDeviantRaw(td);
    if (t->hasContainerNIMBA(td) && t->getContainerNIMBA(td).getIntf() == h.getIntf()) return;
    t->setContainerNIMBA(td, h);
  });
}

}  // namespace

void nimbaValues(ClassObjectIntf* t, ClassObjectIntf* s, NIMBA::Deviant td, NIMBA::Deviant sd, RecordNimbaFields* tf,
                 const RecordNimbaFields* sf) {
  // Between two records, a sparse map without entries gives neither of them
  // a value there, so its unit has nothing to do. (An implementation object's
  // accessors may make a first write, so they are always called.)
  const bool records = tf != nullptr;
  const SparseMaps& maps = sparseMaps();
  if (!records || !maps.stereotypes.empty())
    sparseList(t, s, td, sd, &ClassObjectIntf::hasAppliedStereotypeInstances,
               &ClassObjectIntf::getAppliedStereotypeInstances);
  if (records) {
    // What modelAndContainer ends with: the source's model, and its
    // container (none when it has none).
    tf->model = sf->model;
    if (tf->container != sf->container) unit([&] { tf->setContainer(sf->container); });
  } else {
    modelAndContainer(t, s, td, sd);
  }
  if (!records || !maps.ids.empty()) {
    unit([&] {
      if (!s->hasExternalId(sd)) {
        t->removeExternalId(td);
        return;
      }
      NIMBA::String id = s->getExternalId(sd);
      if (t->hasExternalId(td) && t->getExternalId(td) == id) return;
      t->setExternalId(td, id);
    });
  }
  if (!records || !maps.toolInfos.empty())
    sparseList(t, s, td, sd, &ClassObjectIntf::hasExternalToolInfos, &ClassObjectIntf::getExternalToolInfos);
}

}  // namespace copy
}  // namespace NSImplementation
}  // namespace TRAMEL
