#pragma once
// NIMBA's model: its deviants, the objects bound to it, and its own state per
// deviant (object list, id table, URI) kept in a state table like any object's.
#include <cstdint>
#include <utility>
#include <vector>

#include "../deviant/DeviantImpl.h"
#include "ObjectList.h"
#include "IdTable.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/PlainObject.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/kernel/deviant/Deviations.h"

namespace NIMBA {

// The objects of a model. Each member keeps its slot here in its own
// ReferenceCountingIntf word, next to the serial it joined the model under
// (1, 2, ...: the order of joining); a slot freed by a leaving member is
// reused. Membership and serials are answered without hashing, and an id
// entry is checked by slot, without touching an object that may be gone.
class MemberTable {
 public:
  typedef NSInterface::ClassObjectIntf Object;

  // Adds a non-member under the next serial.
  void add(Object* object, uint32_t serial);
  // Takes a member out; false for a non-member.
  bool remove(const Object* object);
  void clear();

  bool contains(const Object* object) const {
    const uint32_t slot = static_cast<const ReferenceCountingIntf*>(object)->memberSlot();
    return slot < fObjects.size() && fObjects[slot] == object;
  }
  // The serial of a member, 0 for any other object.
  uint32_t serialOf(const Object* object) const { return contains(object) ? fSerials[object->memberSlot()] : 0; }
  // The member in slot that joined under serial, else null.
  Object* at(uint32_t slot, uint32_t serial) const {
    return slot < fObjects.size() && fObjects[slot] != nullptr && fSerials[slot] == serial ? fObjects[slot] : nullptr;
  }
  // (serial, member) of every member, in no particular order.
  std::vector<std::pair<uint32_t, Object*>> members() const;

 private:
  static constexpr uint32_t kNone = ReferenceCountingIntf::kNoMemberSlot;
  std::vector<Object*> fObjects;   // null in a free slot
  std::vector<uint32_t> fSerials;  // in a free slot: the next free slot
  uint32_t fFree = kNone;          // the first free slot
};

// The state of a model in one deviant: part of the model, not counted.
class ModelState : public Uncounted<PlainObject<NSInterface::ObjectIntf, PlainKind::Part>> {
 public:
  typedef CooperativeVisitor::internal::ChainCast<ModelState, ModelState, NSInterface::ObjectIntf,
                                                  ReferenceCountingIntf>
      Cast;

  // The live objects and the top-level packages, one counted reference each
  // (held by the list's nodes, which versions share).
  ObjectList objects;
  ObjectList packages;
  // id -> (member slot, membership serial); an entry whose object has left
  // the model no longer matches its slot's serial and is ignored.
  IdTable ids;
  bool hasUri = false;
  String uri;

  static ModelState* create() { return new ModelState(); }

  void* cast(const CooperativeVisitor::internal::ClassInfo& info) const override { return Cast::cast(this, info); }
  // Takes the other deviant's object list, packages, ids (shared, not
  // copied) and URI.
  void internal_deviationAssign(Deviant target, ObjectIntf* source, Deviant sourceDeviant) override;
  const char* getLumoName(bool) const override { return "NIMBA.ModelState"; }
};

// Two words for each object of the object list, in leaves of 32.
static_assert(sizeof(ObjectList::Entry) == 16, "an object list entry is two words");

struct ModelStateTraits {
  static ModelState* create() { return ModelState::create(); }
  static ModelState* createRoot(Deviant) { return ModelState::create(); }
};

class ModelImpl : public NSInterface::ModelIntf {
 public:
  typedef CooperativeVisitor::internal::ChainCast<ModelImpl, NSInterface::ModelIntf, NSInterface::ClassObjectIntf,
                                                  NSInterface::ObjectIntf, ReferenceCountingIntf>
      Cast;

  ModelImpl();
  ~ModelImpl() override;

  // --- the deviant machinery
  DeviantImpl* rootImpl() const { return fDeviants.empty() ? nullptr : const_cast<DeviantImpl*>(&fDeviants.front()); }
  const DeviantList& deviants() const { return fDeviants; }
  void addMember(NSInterface::ClassObjectIntf* object);
  void removeMember(NSInterface::ClassObjectIntf* object);
  bool isMember(const NSInterface::ClassObjectIntf* object) const { return fMembers.contains(object); }
  // Releases the states every deviant of the model holds for `object`.
  void purgeObject(NSInterface::ClassObjectIntf* object);

  // --- ModelIntf
  Integer getNextObjectId(Deviant d) override;
  void bindObjectId(Deviant d, const ClassObject& object, const Integer& id) override;
  ClassObject getObjectById(Deviant d, const Integer& id) const override;
  Sequence<ClassObject> getObjects(Deviant d) override;
  Sequence<ClassObject> getObjectsWithoutAssociation(Deviant d) const override;
  Sequence<ClassObject> getPackages(Deviant d) override;
  Sequence<ClassObject> getPackagesWithoutAssociation(Deviant d) const override;
  Sequence<ClassObject> getContaineeNIMBAs(Deviant d) override { return getObjects(d); }
  Sequence<ClassObject> getContaineeNIMBAsWithoutAssociation(Deviant d) const override {
    return getObjectsWithoutAssociation(d);
  }
  void getObjectList(Deviant d, std::vector<ClassObject>& out) const override;
  void appendObject(Deviant d, const ClassObject& object) override;
  int removeObject(Deviant d, const ClassObject& object) override;
  void enterNewObject(Deviant d, const ClassObject& object, const Integer& id) override;
  bool containsObject(Deviant d, const NSInterface::ClassObjectIntf* object) const override;
  Deviant createDeviant() override;
  void removeDeviant(const Deviant& d) override;
  void destroyModel() override;
  bool isModelDestroyed() const override { return fDestroyed; }

  // --- ClassObjectIntf
  ImmutableClass getMetaClass() const override;
  bool hasObjectId(Deviant) const override { return false; }
  void removeObjectId(Deviant) override {}
  void setObjectId(Deviant, const Integer&) override {}
  Integer getObjectId(Deviant) const override { return Integer(-1); }
  bool hasUri(Deviant d) const override;
  void removeUri(Deviant d) override;
  void setUri(Deviant d, const String& uri) override;
  String getUri(Deviant d) const override;

  // --- ObjectIntf (the count is kept in the counted base)
  void incRef() override { ++fRefCount; }
  void decRef() override;
  int numRef() const override { return fRefCount; }
  CooperativeVisitor::internal::VisitMethod getVisitMethod(
      const CooperativeVisitor::internal::VisitTable&) const override {
    return CooperativeVisitor::internal::VisitMethod{0, nullptr};
  }
  void* cast(const CooperativeVisitor::internal::ClassInfo& info) const override { return Cast::cast(this, info); }
  void unlinkAssociations(Deviant) override {}
  void destroyWithContents(Deviant, bool) override {}
  void destroy(Deviant) override {}
  bool deviant_isValid(Deviant d) const override { return fStates.isValidIn(d); }
  void deviant_destroyState(ObjectIntf* state) override { fStates.destroyState(state); }
  void deviant_markModelDestroyed() override { fStates.markModelDestroyed(); }
  void deviant_commitTransientState(Deviant d) override { fStates.commitIfRoot(d); }
  ObjectIntf* deviant_getCopyOfDeviation(Deviant d) override { return fStates.getCopyOfDeviation(d); }
  ObjectIntf* internal_getDeviation(Deviant d) override { return fStates.getDeviation(d); }
  void internal_setDeviation(Deviant d, ObjectIntf* state) override { fStates.setDeviation(d, state); }
  ObjectIntf* internal_createDeviation(Deviant d) override { return fStates.createDeviation(d); }
  void internal_destroyDeviation(Deviant d) override { fStates.destroyDeviation(d); }
  void internal_deviationAssign(Deviant, ObjectIntf*, Deviant) override {}
  Deviant getRootDeviant() const override { return Deviant(fDestroyed ? nullptr : rootImpl()); }
  const char* getLumoName(bool immutable) const override { return immutable ? "NIMBA.ImmutableModel" : "NIMBA.Model"; }
  ImmutableObject getEmptyStringObject() const override { return ImmutableObject(); }

 public:
  // The model's state for reading and for writing in d (a deviant of another
  // model, or the null deviant, uses the root). A write in a removed deviant
  // is refused, as every write there is: it would otherwise reach the root.
  const ModelState* readState(Deviant d) const;
  ModelState* writeState(Deviant d);
  // Refuses a removed deviant for a call that may write; the null deviant
  // passes (it stands for the root).
  static void refuseRemoved(const Deviant& d) { DeviantAssertions::assertNotRemoved(d); }

  // Puts back the model state `saved` (a state of d's, or the fall-back
  // marker) for the objects of `states` alone, once their own states are
  // back: one absent now leaves the list, one listed in `saved` takes its
  // place and id there again; every other object keeps what it has now, so
  // that what no transaction saved stays. The packages and the URI are
  // taken from `saved`. Answers a copy of the state replaced when asked to
  // keep it (for the other direction), else null.
  NSInterface::ObjectIntf* putBackMembership(Deviant d, NSInterface::ObjectIntf* saved,
                                             const std::vector<SavedState>& states, bool keepReplaced);

 private:
  Deviant own(Deviant d) const;
  static void countUnsavedWrite(DeviantImpl& impl);
  // bindObjectId, answering the state it wrote.
  ModelState* bindObjectIdIn(Deviant d, const ClassObject& object, const Integer& id);

  // The usual place of a member in the object lists: the order it joined in.
  class MemberLabels : public ObjectLabels {
   public:
    explicit MemberLabels(const MemberTable& members) : fMembers(members) {}
    uint64_t usualLabelOf(const NSInterface::ClassObjectIntf* object) const override {
      const uint32_t serial = fMembers.serialOf(object);
      return serial == 0 ? 0 : ObjectList::usualLabel(serial);
    }

   private:
    const MemberTable& fMembers;
  };

 public:
  const ObjectLabels& labels() const { return fLabels; }

 private:
  Deviations<ModelState, ModelStateTraits> fStates;
  DeviantList fDeviants;  // the root first
  // The free shells of the model's family, the longest free first, and
  // those of runs (see DeviantImpl) of this model.
  DeviantList fFreeShells;
  DeviantList fLongShells;
  // Shells whose deviant was removed read-only (or was read-only when a
  // model of the family went), so that their handles answer isReadOnly()
  // true: the latest kKeptReadOnly of them, the oldest first.
  DeviantList fReadOnlyKept;
  static constexpr size_t kKeptReadOnly = 64;
  int64_t fGeneration = 0;  // of the family: the models it held before this one
  DeviantList& freeShellsOf(const DeviantImpl& shell) { return shell.names.inRun ? fLongShells : fFreeShells; }
  // Sets a removed shell aside for the next deviants.
  void freeShell(DeviantImpl& shell);
  // A free shell taken again for deviant id, or null.
  DeviantImpl* reuseShell(int id);
  MemberTable fMembers;
  MemberLabels fLabels{fMembers};
  uint32_t fSerial = 0;
  int64_t fNextId = 1;  // past INT32_MAX once that id is bound: none is left to draw
  int fNextDeviantId = 1;
  bool fDestroyed = false;
  bool fInDestruction = false;
};

}  // namespace NIMBA
