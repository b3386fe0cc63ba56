#pragma once
#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/NSInterface/ReferenceCountingIntf.h"

namespace NIMBA {
namespace NSInterface {

// Every model and value object. The order of the virtual operations is fixed:
// NIMBA calls them by position.
class NIMBA_EXPORT ObjectIntf : public ReferenceCountingIntf {
 public:
  // Destroy passes.
  virtual void unlinkAssociations(Deviant d) = 0;
  virtual void destroyWithContents(Deviant d, bool topLevel) = 0;
  virtual void destroy(Deviant d) = 0;

  // Deviation operations: the object's states in NIMBA's deviants.
  virtual bool deviant_isValid(Deviant d) const = 0;
  virtual void deviant_destroyState(ObjectIntf* state) = 0;
  virtual void deviant_markModelDestroyed() = 0;
  virtual void deviant_commitTransientState(Deviant root) = 0;
  virtual ObjectIntf* deviant_getCopyOfDeviation(Deviant d) = 0;
  virtual ObjectIntf* internal_getDeviation(Deviant d) = 0;
  virtual void internal_setDeviation(Deviant d, ObjectIntf* state) = 0;
  virtual ObjectIntf* internal_createDeviation(Deviant d) = 0;
  virtual void internal_destroyDeviation(Deviant d) = 0;
  // Copies the stored values of `source` (a state in `sourceDeviant`) into
  // this state, rebinding references to `target`.
  virtual void internal_deviationAssign(Deviant target, ObjectIntf* source, Deviant sourceDeviant) = 0;

  virtual Deviant getRootDeviant() const = 0;
  // What getRootDeviant() answers: read in place when the object keeps it
  // after its counted base (keepsRootDeviantAfterBase), else asked for.
  Deviant readRootDeviant() const {
    if (!keepsRootDeviantAfterBase()) return getRootDeviant();
    const char* base = reinterpret_cast<const char*>(static_cast<const ReferenceCountingIntf*>(this));
    return *reinterpret_cast<const Deviant*>(base + sizeof(ReferenceCountingIntf));
  }
  virtual const char* getLumoName(bool immutable) const = 0;
  virtual String toString(Deviant d) const;
  virtual ImmutableObject getEmptyStringObject() const = 0;
  virtual ImmutableClass getMetaType(Deviant d) const;
  virtual ObjectIntf* getReadDeviantI(Deviant d, const ObjectIntf* level) const;
  virtual ObjectIntf* getWriteDeviantI(Deviant d, const ObjectIntf* level) const;
};

}  // namespace NSInterface
}  // namespace NIMBA
