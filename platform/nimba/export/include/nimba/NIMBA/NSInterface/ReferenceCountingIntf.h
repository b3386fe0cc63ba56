#pragma once
#include <cstdint>

#include "nimba/NIMBA/Export.h"
#include "nimba/NIMBA/Fwd.h"
#include "nimba/kernel/visitor/CooperativeVisitor.h"

namespace NIMBA {

// The root base of NIMBA's objects. Also the owner of the registry sections:
// registrations made inside the meta-registry section are package lifetime.
class NIMBA_EXPORT Cleanup {
 public:
  Cleanup() {}
  // Inline, as the destructors below: every record and list runs this chain.
  virtual ~Cleanup() {}
  static void beginMetaRegistrySection();
  static void endMetaRegistrySection();
  static bool isInMetaRegistrySection();
};

// Intrusively counted objects; the first slots of every NIMBA interface.
class NIMBA_EXPORT ReferenceCountingIntf : public Cleanup {
 public:
  typedef NIMBA::VisitationDomain VisitationDomainType;

  ReferenceCountingIntf() : fRegistered(false), fNeverNamedAsContainer(false), fMemberSlot(kNoMemberSlot) {}
  // Retracts the object from NIMBA's deviants when it was registered there.
  ~ReferenceCountingIntf() override {
    if (fRegistered) retractRegistered();
  }

  virtual void incRef() = 0;
  virtual void decRef() = 0;
  virtual int numRef() const = 0;
  virtual const ReferenceList* getListOfReferences() const { return nullptr; }
  virtual CooperativeVisitor::internal::VisitMethod getVisitMethod(
      const CooperativeVisitor::internal::VisitTable& table) const = 0;
  virtual void* cast(const CooperativeVisitor::internal::ClassInfo& info) const = 0;

  // Set only by NIMBA when the object becomes known to a deviant.
  bool isRegistered() const { return fRegistered; }
  void setRegistered(bool registered) { fRegistered = registered; }

  // The object's slot in its model's member table, kept by the model (in the
  // word the flag above leaves free).
  static constexpr uint32_t kNoMemberSlot = UINT32_MAX;
  uint32_t memberSlot() const { return fMemberSlot; }
  void setMemberSlot(uint32_t slot) { fMemberSlot = slot; }

  // Whether no state record has ever named this object as its container, in
  // any deviant or undo step: then it contains nothing, and no containment
  // ring can pass through it. Known only for classes whose records report
  // every container they take (they call expectContainerReports() when the
  // object is made); for every other object the answer is false.
  bool neverNamedAsContainer() const { return fNeverNamedAsContainer; }
  void expectContainerReports() { fNeverNamedAsContainer = true; }
  void noteNamedAsContainer() { fNeverNamedAsContainer = false; }

 private:
  // The retraction of a registered object (out of line: rarely needed).
  void retractRegistered();

  bool fRegistered;
  bool fNeverNamedAsContainer;
  uint32_t fMemberSlot;
};

}  // namespace NIMBA
