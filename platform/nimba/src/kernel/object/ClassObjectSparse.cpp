// NIMBA's bodies of the per-record sparse values of every class object: the
// external id, the external tool infos and the applied stereotype instances.
// They live in three process-wide maps keyed by the state record. On an
// implementation object each operation reaches the record of its deviant
// through the ClassObjectIntf level of the state lookups and calls the same
// operation there; an object without separate states (a record) answers from
// its own entries. The two lists are handed out as views of the object that
// look the record up at each call (reading the read record, writing the
// write record), so that taking one writes nothing and a kept one never
// reaches a record that has gone or moved into the undo history.
#include "nimba/NIMBA/Sequence.h"
#include "nimba/kernel/containers/sequence/DeviantSequences.h"

namespace NIMBA {
namespace NSInterface {

namespace {

typedef MultiIndexImpl<ExternalToolInfo> ToolInfoSequence;
typedef std::map<ClassObjectIntf*, Generic::SequenceIntf*> SequenceMap;

// The record a read (write) in d goes to, or null when this object is the
// record itself.
const ClassObjectIntf* readTarget(const ClassObjectIntf* self, const Deviant& d) {
  const ClassObjectIntf* record = self->getReadDeviantI(d, self);
  return record == self ? nullptr : record;
}
ClassObjectIntf* writeTarget(ClassObjectIntf* self, const Deviant& d) {
  ClassObjectIntf* record = self->getWriteDeviantI(d, static_cast<const ClassObjectIntf*>(self));
  return record == self ? nullptr : record;
}

ClassObjectIntf* keyOf(const ClassObjectIntf* record) { return const_cast<ClassObjectIntf*>(record); }

// The record's sequence in map, made empty on first request; the map owns it.
template <class Impl>
Generic::SequenceIntf* sequenceOf(SequenceMap& map, const ClassObjectIntf* record) {
  auto found = map.find(keyOf(record));
  if (found != map.end()) return found->second;
  Impl* made = new Impl();
  try {
    map.emplace(keyOf(record), made);
  } catch (...) {
    delete made;
    throw;
  }
  return made;
}

// True when the record has a sequence in map that is not empty in d.
bool hasElements(SequenceMap& map, const ClassObjectIntf* record, const Deviant& d) {
  auto found = map.find(keyOf(record));
  return found != map.end() && !found->second->generic_empty(d);
}

// Erases the record's entry, then frees its sequence: releases of its
// elements then see the record without an entry.
void eraseSequence(SequenceMap& map, ClassObjectIntf* record) {
  auto found = map.find(record);
  if (found == map.end()) return;
  Generic::SequenceIntf* sequence = found->second;
  map.erase(found);
  delete sequence;
}

template <class T>
SequenceMap& sparseMapOf();
template <>
SequenceMap& sparseMapOf<ExternalToolInfo>() {
  return ClassObjectIntf::externalToolInfo_sparse();
}
template <>
SequenceMap& sparseMapOf<StereotypeObject>() {
  return ClassObjectIntf::appliedStereotypeInstance_sparse();
}

template <class T>
Generic::SequenceIntf* findSparseList(const ClassObjectIntf* record) {
  SequenceMap& map = sparseMapOf<T>();
  auto found = map.find(keyOf(record));
  return found == map.end() ? nullptr : found->second;
}
template <class T>
Generic::SequenceIntf* obtainSparseList(const ClassObjectIntf* record) {
  return sequenceOf<MultiIndexImpl<T> >(sparseMapOf<T>(), record);
}
// Never freed, like the maps.
template <class T>
Generic::SequenceIntf* noSparseList() {
  static MultiIndexImpl<T>* sNone = new MultiIndexImpl<T>();
  return sNone;
}
template <class T>
const SparseLists* sparseLists() {
  static const SparseLists lists = {&findSparseList<T>, &obtainSparseList<T>, &noSparseList<T>};
  return &lists;
}

// The view of this object's list of T, bound to d.
template <class T>
Sequence<T> sparseView(const ClassObjectIntf* self, const Deviant& d) {
  return Sequence<T>(new GenericDeviantSequence(const_cast<ClassObjectIntf*>(self), d, sparseLists<T>()), d);
}

Sequence<ExternalToolInfo> toolInfosOf(const ClassObjectIntf* record, const Deviant& d) {
  return Sequence<ExternalToolInfo>(sequenceOf<ToolInfoSequence>(ClassObjectIntf::externalToolInfo_sparse(), record),
                                    d);
}

}  // namespace

// Never freed: records may outlive the static destructors at process exit.
std::map<ClassObjectIntf*, String>& ClassObjectIntf::externalId_sparse() {
  static std::map<ClassObjectIntf*, String>* sMap = new std::map<ClassObjectIntf*, String>();
  return *sMap;
}
std::map<ClassObjectIntf*, Generic::SequenceIntf*>& ClassObjectIntf::externalToolInfo_sparse() {
  static SequenceMap* sMap = new SequenceMap();
  return *sMap;
}
std::map<ClassObjectIntf*, Generic::SequenceIntf*>& ClassObjectIntf::appliedStereotypeInstance_sparse() {
  static SequenceMap* sMap = new SequenceMap();
  return *sMap;
}

void ClassObjectIntf::releaseSparse(ClassObjectIntf* record) {
  eraseSequence(appliedStereotypeInstance_sparse(), record);
  externalId_sparse().erase(record);
  eraseSequence(externalToolInfo_sparse(), record);
}

// The tool info of toolName; an empty info when there is none.
ExternalToolInfo ClassObjectIntf::getExternalToolInfo(Deviant d, String toolName) const {
  if (const ClassObjectIntf* record = readTarget(this, d)) return record->getExternalToolInfo(d, toolName);
  auto found = externalToolInfo_sparse().find(keyOf(this));
  if (found == externalToolInfo_sparse().end()) return ExternalToolInfo();
  for (const ExternalToolInfo& info : Sequence<ExternalToolInfo>(found->second, d))
    if (info.getToolName() == toolName) return info;
  return ExternalToolInfo();
}

// One info per tool: an info of the same tool with another value is replaced.
void ClassObjectIntf::setExternalToolInfo(Deviant d, ExternalToolInfo info) {
  if (ClassObjectIntf* record = writeTarget(this, d)) return record->setExternalToolInfo(d, info);
  Sequence<ExternalToolInfo> infos = toolInfosOf(this, d);
  if (infos.contains(info)) return;
  for (int i = 0, n = static_cast<int>(infos.size()); i < n; ++i) {
    if (infos.at(i).getToolName() == info.getToolName()) {
      infos.set(i, info);
      return;
    }
  }
  infos.push_back(info);
}

void ClassObjectIntf::removeExternalToolInfo(Deviant d, ExternalToolInfo info) {
  if (ClassObjectIntf* record = writeTarget(this, d)) return record->removeExternalToolInfo(d, info);
  auto found = externalToolInfo_sparse().find(keyOf(this));
  if (found != externalToolInfo_sparse().end()) Sequence<ExternalToolInfo>(found->second, d).remove(info);
}

bool ClassObjectIntf::hasExternalId(Deviant d) const {
  if (const ClassObjectIntf* record = readTarget(this, d)) return record->hasExternalId(d);
  return externalId_sparse().count(keyOf(this)) != 0;
}

void ClassObjectIntf::removeExternalId(Deviant d) {
  if (ClassObjectIntf* record = writeTarget(this, d)) return record->removeExternalId(d);
  externalId_sparse().erase(this);
}

// An empty id erases the entry.
void ClassObjectIntf::setExternalId(Deviant d, const String& id) {
  if (ClassObjectIntf* record = writeTarget(this, d)) return record->setExternalId(d, id);
  if (id.text().empty()) {
    externalId_sparse().erase(this);
    return;
  }
  externalId_sparse()[this] = id;
}

String ClassObjectIntf::getExternalId(Deviant d) const {
  if (const ClassObjectIntf* record = readTarget(this, d)) return record->getExternalId(d);
  auto found = externalId_sparse().find(keyOf(this));
  return found == externalId_sparse().end() ? String() : found->second;
}

bool ClassObjectIntf::hasExternalToolInfos(Deviant d) const {
  if (const ClassObjectIntf* record = readTarget(this, d)) return record->hasExternalToolInfos(d);
  return hasElements(externalToolInfo_sparse(), this, d);
}

Sequence<ExternalToolInfo> ClassObjectIntf::getExternalToolInfos(Deviant d) {
  return sparseView<ExternalToolInfo>(this, d);
}

Sequence<ExternalToolInfo> ClassObjectIntf::getExternalToolInfosWithoutAssociation(Deviant d) const {
  return sparseView<ExternalToolInfo>(this, d);
}

bool ClassObjectIntf::hasAppliedStereotypeInstances(Deviant d) const {
  if (const ClassObjectIntf* record = readTarget(this, d)) return record->hasAppliedStereotypeInstances(d);
  return hasElements(appliedStereotypeInstance_sparse(), this, d);
}

Sequence<StereotypeObject> ClassObjectIntf::getAppliedStereotypeInstances(Deviant d) {
  return sparseView<StereotypeObject>(this, d);
}

Sequence<StereotypeObject> ClassObjectIntf::getAppliedStereotypeInstancesWithoutAssociation(Deviant d) const {
  return sparseView<StereotypeObject>(this, d);
}

}  // namespace NSInterface

const SparseLists* appliedStereotypeLists() { return NSInterface::sparseLists<StereotypeObject>(); }

}  // namespace NIMBA
