#pragma once
// The one pattern of the ten state records. A record is built from field
// groups stacked on its interface class, its own class's fields lowest, so
// that the fields lie in property-id order of the class and then of each
// superclass; StateRecord on top adds the NIMBA-level values and the
// operations that belong to the object rather than to one of its states.
#include <cstddef>

#include "TRAMEL/NSImplementation/NSDeviant/RecordStorage.h"
#include "TRAMEL/NSImplementation/NSDeviant/RecordSupport.h"

namespace TRAMEL {
namespace NSImplementation {

// Base: the field groups over the interface; Self: the record class;
// Traits: the sites of the record's refusals (TRAMEL/FailureSites.h).
template <class Base, class Self, class RecordTraitsT>
class StateRecord : public Base {
 public:
  typedef RecordTraitsT Traits;

  // A new record with its class's initial values, owned by the caller.
  static Self* create() { return new Self(); }
  // The same in storage of the record's size and alignment.
  static Self* createIn(void* storage) { return ::new (storage) Self(); }

  // On the heap or in an object's storage (RecordStorage.h); delete frees
  // the heap block or gives the storage back.
  static void* operator new(size_t size) { return record_storage::allocate(size); }
  // Sized: a record is deleted through its virtual destructor, which passes
  // the size its operator new was given.
  static void operator delete(void* record, size_t size) noexcept { record_storage::release(record, size); }

  // Releases what the record holds, each release on its own; never throws.
  ~StateRecord() override { fNimba.release(recordKey(this)); }

  // Destroy passes belong to the object, not to one of its states.
  void unlinkAssociations(NIMBA::Deviant) override {}
  void destroyWithContents(NIMBA::Deviant, bool) override {}
  void destroy(NIMBA::Deviant) override {}

  NIMBA::ImmutableObject getEmptyStringObject() const override { return NIMBA::ImmutableObject(); }
  NIMBA::ImmutableClass getMetaClass() const override { return NIMBA::ImmutableClass(); }

  // The object id is the implementation object's.
  bool hasObjectId(NIMBA::Deviant) const override { notHit(Traits::kObjectIdSites[0]); }
  void removeObjectId(NIMBA::Deviant) override { notHit(Traits::kObjectIdSites[1]); }
  void setObjectId(NIMBA::Deviant, const NIMBA::Integer&) override { notHit(Traits::kObjectIdSites[2]); }
  NIMBA::Integer getObjectId(NIMBA::Deviant) const override { notHit(Traits::kObjectIdSites[3]); }

  bool hasAppliedStereotypeInstances(NIMBA::Deviant d) const override {
    return hasSparseSequence(NIMBA::NSInterface::ClassObjectIntf::appliedStereotypeInstance_sparse(), recordKey(this),
                             d);
  }
  NIMBA::Sequence<NIMBA::StereotypeObject> getAppliedStereotypeInstances(NIMBA::Deviant d) override {
    return sparseSequence<NIMBA::StereotypeObject>(
        NIMBA::NSInterface::ClassObjectIntf::appliedStereotypeInstance_sparse(), recordKey(this), d);
  }

  void setModelNIMBA(NIMBA::Deviant, const NIMBA::Model& model) override { fNimba.setModel(model); }
  NIMBA::Model getModelNIMBA(NIMBA::Deviant d) const override { return fNimba.modelHandle(d); }

  bool hasContainerNIMBA(NIMBA::Deviant) const override { return fNimba.container != nullptr; }
  void removeContainerNIMBA(NIMBA::Deviant) override { fNimba.setContainer(nullptr); }
  void setContainerNIMBA(NIMBA::Deviant, const NIMBA::ClassObject& container) override {
    fNimba.setContainer(container.getIntf());
  }
  NIMBA::ClassObject getContainerNIMBA(NIMBA::Deviant d) const override {
    return NIMBA::ClassObject(fNimba.container, d);
  }

  bool hasExternalId(NIMBA::Deviant) const override { return externalIdOf(recordKey(this)) != nullptr; }
  void removeExternalId(NIMBA::Deviant) override { eraseExternalIdOf(recordKey(this)); }
  void setExternalId(NIMBA::Deviant, const NIMBA::String& id) override { setExternalIdOf(recordKey(this), id); }
  NIMBA::String getExternalId(NIMBA::Deviant) const override {
    const NIMBA::String* id = externalIdOf(recordKey(this));
    return id ? *id : NIMBA::String();
  }
  bool hasExternalToolInfos(NIMBA::Deviant d) const override {
    return hasSparseSequence(NIMBA::NSInterface::ClassObjectIntf::externalToolInfo_sparse(), recordKey(this), d);
  }
  NIMBA::Sequence<NIMBA::ExternalToolInfo> getExternalToolInfos(NIMBA::Deviant d) override {
    return sparseSequence<NIMBA::ExternalToolInfo>(NIMBA::NSInterface::ClassObjectIntf::externalToolInfo_sparse(),
                                                   recordKey(this), d);
  }

  size_t getObjectSize() const override { return sizeof(Self); }

  // The model and container, for the direct copy between two records.
  RecordNimbaFields& nimbaFields() { return fNimba; }
  const RecordNimbaFields& nimbaFields() const { return fNimba; }

 protected:
  StateRecord() {}

 private:
  [[noreturn]] static void notHit(const sites::FailureSite& site) { sites::fail(site, kNotHitText); }

  RecordNimbaFields fNimba;
};

}  // namespace NSImplementation
}  // namespace TRAMEL
