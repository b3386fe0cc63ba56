#pragma once
// The one pattern of the implementation objects of every concrete class:
// identity, reference count, root deviant, object id and the routing of every
// state lookup and deviation operation to the object's state table. A class
// supplies only its interface, its record class and a traits record
// (ImplementationTraits).
#include <cstddef>
#include <cstdint>
#include <string>

#include "NSTemplates/DeviationRecords.h"
#include "TRAMEL/NSImplementation/ImplementationMark.h"
#include "TRAMEL/NSImplementation/OwnAttributes.h"
#include "TRAMEL/NSImplementation/NSDeviant/RecordStorage.h"
#include "TRAMEL/Export.h"
#include "TRAMEL/Fwd.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/kernel/deviant/Deviations.h"

namespace TRAMEL {
namespace NSImplementation {

namespace destroypass {
// Defined in DestroyPasses.h, which the units that make the objects of a
// class (its constructor and destructor) include: only they instantiate the
// passes, and the passes name the classes at the other ends.
template <class Intf, class Record>
struct Passes;
}  // namespace destroypass

constexpr const char* kReleaseAtZeroText = "Decrementing the ref count of a ref with count already 0";

// A new boxed empty string; every call makes a new one.
TRAMEL_EXPORT NIMBA::ImmutableObject emptyStringObject();
// The meta class in a class's slot, bound to the meta registry's root
// deviant; refuses a missing meta registry with the null-ref text.
TRAMEL_EXPORT NIMBA::ImmutableClass metaClassOf(NIMBA::NSInterface::ClassIntf** slot);

// The interface levels whose state-lookup pairs an object serves, ObjectIntf
// first and the class's own interface last, ended by void.
template <class... L>
struct Levels {};

// The fields of an implementation object, in their fixed order, directly
// above the interface class.
template <class Intf>
class ImplementationFields : public Intf, public ImplementationMark {
 public:
  typedef NIMBA::Deviations<Intf> StateTable;

 protected:
  // First, in the word after the counted base, where handles read it inline
  // (ObjectIntf::readRootDeviant).
  NIMBA::Deviant fRootDeviant;

 public:
  // Mutable: the lookups are const operations of the interface, and the
  // write lookup may make the deviant's first record.
  mutable StateTable deviations;

 protected:
  explicit ImplementationFields(int32_t initialObjectId)
      : fRootDeviant(), deviations(this), fObjectId(initialObjectId) {
    this->keepCountHere();
    const char* base = reinterpret_cast<const char*>(static_cast<const NIMBA::ReferenceCountingIntf*>(this));
    if (reinterpret_cast<const char*>(&fRootDeviant) == base + sizeof(NIMBA::ReferenceCountingIntf))
      this->keepRootDeviantAfterBase();
  }

 protected:
  // The record to read (write) in d, from the state table, which is handed
  // the root deviant it would otherwise ask the object for; an object absent
  // in d is refused.
  Intf* readRecord(NIMBA::Deviant d) const { return deviations.getReadRecord(d, fRootDeviant); }
  Intf* writeRecord(NIMBA::Deviant d) const { return deviations.getWriteRecord(d, fRootDeviant); }

  NIMBA::Integer fObjectId;
};

// One override of the read/write pair per level; all answer the same record.
// An object absent in the deviant is refused here, so that no accessor, view
// or reflective access ever takes a marker for a record.
template <class Base, class... L>
class StateLookups;

template <class Base>
class StateLookups<Base, void> : public Base {
 protected:
  using Base::Base;
};

template <class Base, class Level, class... Rest>
class StateLookups<Base, Level, Rest...> : public StateLookups<Base, Rest...> {
  typedef StateLookups<Base, Rest...> Next;

 public:
  using Next::getReadDeviantI;
  using Next::getWriteDeviantI;
  Level* getReadDeviantI(NIMBA::Deviant d, const Level*) const override { return this->readRecord(d); }
  Level* getWriteDeviantI(NIMBA::Deviant d, const Level*) const override { return this->writeRecord(d); }

 protected:
  using Next::Next;
};

template <class Base, class LevelList>
struct StateLookupsOf;
template <class Base, class... L>
struct StateLookupsOf<Base, Levels<L...> > {
  typedef StateLookups<Base, L...> type;
};

// The storage of the object's first root record (RecordStorage.h), below the
// attribute rules: while the root's record is the one there, the rules find
// it at a fixed place in the object, so that reading a field need not wait
// for the state table's pointer to it.
template <class Base, class Record>
class RootRecordStorage : public Base {
 public:
  typedef Record StoredRecord;

 protected:
  using Base::Base;

  const Record* rootStoragePlace() const { return fRootStorage.place(); }

  record_storage::InObject<Record> fRootStorage;
};

// What an implementation object is made of, from the interface up.
template <class Intf, class Record, class Traits>
using ImplementationLayers = OwnAttributes<
    RootRecordStorage<typename StateLookupsOf<ImplementationFields<Intf>, typename Traits::LookupLevels>::type, Record>,
    Intf, Record>;

// Self: the implementation class; Intf: its interface class; Record: its
// state-record class; Traits: the class's facts beyond ClassTraits (the
// release site, the first object id, the meta-class slot and the lookup
// levels), XImplTraits in Implementations.h.
template <class Self, class Intf, class Record, class Traits>
class ImplementationObject : public ImplementationLayers<Intf, Record, Traits> {
  typedef ImplementationLayers<Intf, Record, Traits> Base;
  typedef NIMBA::NSInterface::ObjectIntf ObjectIntf;
  typedef NIMBA::NSInterface::ClassObjectIntf ClassObjectIntf;
  typedef ::TRAMEL::ClassTraits<Intf> Class;
  typedef destroypass::Passes<Intf, Record> Passes;

 public:
  typedef NIMBA::Deviations<Intf> StateTable;
  typedef Record RecordType;

  // The root's record when d reads it without a step of the state table's
  // own (see Deviations::rootRecordToRead) and it is of the class's own
  // record type, as the attributes read it; null in every other case.
  const Record* ownRootRecordToRead(const NIMBA::Deviant& d) const { return this->template plainOwnRecord<Record>(d); }

  // Its records report every container they take (RecordNimbaFields).
  ImplementationObject() : Base(Traits::kInitialObjectId) { this->expectContainerReports(); }

  // Holds a reference while leaving the model, so that a temporary handle
  // made there cannot start a second destruction; then deletes the root
  // record. Never throws.
  ~ImplementationObject() override {
    ++this->fRefCount;
    if (!this->fRootDeviant.isNull()) {
      try {
        this->fRootDeviant.removeObjectFromModel(NIMBA::visitorCast<ClassObjectIntf>(static_cast<ObjectIntf*>(this)));
      } catch (...) {
        // The object goes regardless; the model keeps what it could not drop.
      }
    }
    --this->fRefCount;
    Intf* root = this->deviations.rootState;
    this->deviations.rootState = nullptr;
    StateTable::deleteState(root);
  }

  // The root record of a new object; refuses any deviant but a root, before
  // anything is made.
  static Record* createRootDeviation(NIMBA::Deviant d) {
    if (d.getDeviantId() != 0) sites::fail(Record::Traits::kRootDeviationSite, rootDeviationText());
    return Record::create();
  }

  // Set by creation, before the object's first state is made.
  void bindRootDeviant(const NIMBA::Deviant& root) { this->fRootDeviant = root; }

  // Reference counting in the counted base (inline there but for the last
  // release); a release is checked before the count changes.
  void incRef() override { ++this->fRefCount; }
  void decRef() override {
    if (this->fRefCount <= 0) sites::fail(Traits::kReleaseSite, kReleaseAtZeroText);
    if (--this->fRefCount == 0) delete this;
  }
  int numRef() const override { return this->fRefCount; }

  // Deviation operations, all the state table's.
  bool deviant_isValid(NIMBA::Deviant d) const override { return this->deviations.isValidIn(d); }
  void deviant_destroyState(ObjectIntf* state) override { StateTable::destroyState(state); }
  void deviant_markModelDestroyed() override {
    this->deviations.markModelDestroyed();
    this->fRootDeviant = NIMBA::Deviant();
  }
  void deviant_commitTransientState(NIMBA::Deviant d) override { this->deviations.commitIfRoot(d); }
  ObjectIntf* deviant_getCopyOfDeviation(NIMBA::Deviant d) override { return this->deviations.getCopyOfDeviation(d); }
  ObjectIntf* internal_getDeviation(NIMBA::Deviant d) override { return this->deviations.getDeviation(d); }
  // Storing the record already held keeps it.
  void internal_setDeviation(NIMBA::Deviant d, ObjectIntf* state) override { this->deviations.setDeviation(d, state); }
  // The root record goes into the object's own storage while that is free
  // (it is unless the first root record still lives, moved by undo).
  ObjectIntf* internal_createDeviation(NIMBA::Deviant d) override {
    if (d.getDeviantId() == 0 && !StateTable::isRecordState(this->deviations.getState(d)) &&
        this->fRootStorage.isFree()) {
      Record* record = this->fRootStorage.make();
      this->deviations.rootState = record;
      return record;
    }
    return this->deviations.createDeviation(d);
  }
  void internal_destroyDeviation(NIMBA::Deviant d) override { this->deviations.destroyDeviation(d); }

  // The model and container of the object in d: the root's own record read
  // in place, as the attributes are (OwnAttributes.h); every other case
  // through the record lookup of ClassObjectIntf.
  NIMBA::Model getModelNIMBA(NIMBA::Deviant d) const override {
    if (const Record* r = this->template plainOwnRecord<Record>(d)) return r->Record::getModelNIMBA(d);
    return Intf::getModelNIMBA(d);
  }
  bool hasContainerNIMBA(NIMBA::Deviant d) const override {
    if (const Record* r = this->template plainOwnRecord<Record>(d)) return r->Record::hasContainerNIMBA(d);
    return Intf::hasContainerNIMBA(d);
  }
  NIMBA::ClassObject getContainerNIMBA(NIMBA::Deviant d) const override {
    if (const Record* r = this->template plainOwnRecord<Record>(d)) return r->Record::getContainerNIMBA(d);
    return Intf::getContainerNIMBA(d);
  }

  NIMBA::Deviant getRootDeviant() const override { return this->fRootDeviant; }
  const char* getLumoName(bool immutable) const override {
    return immutable ? Class::kImmutableName : Class::kQualifiedName;
  }
  NIMBA::ImmutableObject getEmptyStringObject() const override { return emptyStringObject(); }
  NIMBA::ImmutableClass getMetaClass() const override { return metaClassOf(Traits::metaSlot()); }

  // The object id is the same in every deviant.
  bool hasObjectId(NIMBA::Deviant) const override { return true; }
  void removeObjectId(NIMBA::Deviant) override { this->fObjectId = NIMBA::Integer(); }
  void setObjectId(NIMBA::Deviant, const NIMBA::Integer& id) override { this->fObjectId = id; }
  NIMBA::Integer getObjectId(NIMBA::Deviant) const override { return this->fObjectId; }

  size_t getObjectSize() const override { return sizeof(Self); }

  // The destroy passes (DestroyPasses.h); the class's steps come from
  // DestroySteps<Intf>.
  void unlinkAssociations(NIMBA::Deviant d) override { Passes::unlinkAssociations(this, d); }
  void destroyWithContents(NIMBA::Deviant d, bool topLevel) override { Passes::destroyWithContents(this, d, topLevel); }
  void destroy(NIMBA::Deviant d) override { Passes::destroy(this, d); }

 private:
  static const char* rootDeviationText() {
    static const std::string text =
        std::string("no root deviant passed to ") + Class::kName + "Impl::createRootDeviation";
    return text.c_str();
  }
};

}  // namespace NSImplementation
}  // namespace TRAMEL
