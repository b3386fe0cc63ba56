#pragma once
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

  ReferenceCountingIntf() : fRegistered(false) {}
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

 private:
  // The retraction of a registered object (out of line: rarely needed).
  void retractRegistered();

  bool fRegistered;
};

}  // namespace NIMBA
