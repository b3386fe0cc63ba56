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
// A class may keep its count in this base (keepCountHere): then taking and
// dropping a reference is inline (addReference, dropReference) and only the
// last release, a refused one and the top of the count reach its virtual
// incRef / decRef. Every other class counts itself through them.
class NIMBA_EXPORT ReferenceCountingIntf : public Cleanup {
 public:
  typedef NIMBA::VisitationDomain VisitationDomainType;

  ReferenceCountingIntf()
      : fRefCount(kCountedByClass),
        fMemberSlot(kNoMemberSlot),
        fRegistered(false),
        fNeverNamedAsContainer(false),
        fRootDeviantAfterBase(false) {}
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

  // What incRef and decRef do, inline while the count is kept here, between
  // 0 and its top for a new reference, above 1 for a release (always inline:
  // every handle copy runs them).
  [[gnu::always_inline]] void addReference() {
    if (static_cast<uint32_t>(fRefCount) < static_cast<uint32_t>(kTopCount))
      ++fRefCount;
    else
      incRef();
  }
  [[gnu::always_inline]] void dropReference() {
    if (fRefCount > 1)
      --fRefCount;
    else
      decRef();
  }
  // The same for a destructor: a refused release leaves the count alone and
  // throws nothing (the call that may throw is out of line).
  [[gnu::always_inline]] void dropReferenceQuietly() noexcept {
    if (fRefCount > 1)
      --fRefCount;
    else
      decRefQuietly();
  }

  // Set only by NIMBA when the object becomes known to a deviant.
  bool isRegistered() const { return fRegistered != 0; }
  void setRegistered(bool registered) { fRegistered = registered; }

  // The object's slot in its model's member table, kept by the model (in the
  // bits the flags leave free of the word they share).
  static constexpr uint32_t kNoMemberSlot = (1u << 29) - 1;
  uint32_t memberSlot() const { return fMemberSlot; }
  void setMemberSlot(uint32_t slot) { fMemberSlot = slot & kNoMemberSlot; }

  // Whether no state record has ever named this object as its container, in
  // any deviant or undo step: then it contains nothing, and no containment
  // ring can pass through it. Known only for classes whose records report
  // every container they take (they call expectContainerReports() when the
  // object is made); for every other object the answer is false.
  bool neverNamedAsContainer() const { return fNeverNamedAsContainer != 0; }
  void expectContainerReports() { fNeverNamedAsContainer = true; }
  void noteNamedAsContainer() { fNeverNamedAsContainer = false; }

  // Whether the object keeps its root deviant in the word right after this
  // base, where ObjectIntf::readRootDeviant reads it without a call.
  bool keepsRootDeviantAfterBase() const { return fRootDeviantAfterBase != 0; }

 protected:
  // The count of a class that keeps it here; the class's constructor calls
  // keepCountHere() before the object is handed out, and its incRef, decRef
  // and numRef work on fRefCount.
  static constexpr int32_t kCountedByClass = -1;
  static constexpr int32_t kTopCount = INT32_MAX;
  void keepCountHere() { fRefCount = 0; }
  // For a class that does not count (incRef and decRef do nothing): a count
  // kept here midway between its ends, so that taking and dropping it stays
  // inline and never reaches them.
  void keepNoCountHere() { fRefCount = int32_t(1) << 30; }
  int32_t fRefCount;

  // For a class whose root deviant lies in the word after this base, for
  // as long as the object lives.
  void keepRootDeviantAfterBase() { fRootDeviantAfterBase = true; }

 private:
  // The retraction of a registered object (out of line: rarely needed).
  void retractRegistered();
  // decRef(), its refusal dropped.
  void decRefQuietly() noexcept;

  uint32_t fMemberSlot : 29;
  uint32_t fRegistered : 1;
  uint32_t fNeverNamedAsContainer : 1;
  uint32_t fRootDeviantAfterBase : 1;
};
// The count, slot and flags share the word after the table pointer.
static_assert(sizeof(ReferenceCountingIntf) == sizeof(void*) + 8,
              "the counted base adds one word to its table pointer");

}  // namespace NIMBA
