#pragma once
#include <cstdint>
#include <vector>

#include "nimba/NIMBA/Export.h"
#include "nimba/NIMBA/Fwd.h"

namespace NIMBA {

// A version of a model's state, held as a one-word value. The null deviant
// (no implementation) is distinct from a model's root deviant (id 0).
// Deviants are never freed while the process runs, so a handle never
// dangles: a removed deviant answers isValid() == false.
class NIMBA_EXPORT Deviant {
 public:
  Deviant() : fImpl(nullptr) {}
  explicit Deviant(DeviantImpl* impl) : fImpl(impl) {}

  DeviantImpl* getImpl() const { return fImpl; }
  bool isNull() const { return fImpl == nullptr; }
  friend bool operator==(const Deviant& a, const Deviant& b) { return a.fImpl == b.fImpl; }
  friend bool operator!=(const Deviant& a, const Deviant& b) { return a.fImpl != b.fImpl; }
  friend bool operator<(const Deviant& a, const Deviant& b) { return a.fImpl < b.fImpl; }

  // 0 for a root deviant, positive for the others, -1 for the null deviant.
  int getDeviantId() const;
  // False for the null deviant and once the deviant has been removed.
  bool isValid() const;
  // The root deviant of this deviant's model; the null deviant for the null one.
  Deviant getRootDeviant() const;
  // The model this deviant belongs to (an empty handle for the null deviant).
  Model getModel() const;
  // Every deviant of the model, the root first.
  void getAllDeviants(std::vector<Deviant>& out) const;

  // Read-only deviants refuse writes through DeviantAssertions.
  bool isReadOnly() const;
  void setReadOnly(bool readOnly) const;

  // Per-object states of a deviant other than the root: null, a record or a marker.
  NSInterface::ObjectIntf* getStateOfObject(NSInterface::ClassObjectIntf* object) const;
  void setStateOfObject(NSInterface::ClassObjectIntf* object, NSInterface::ObjectIntf* state) const;

  // Transactions and undo.
  bool isWithinTransaction() const;
  bool hasUndoStack() const;
  NSInterface::ObjectIntf* getSavedOldStateOfObject(NSInterface::ClassObjectIntf* object) const;
  // Takes the state as the object's undo state in the current transaction;
  // NIMBA owns a record passed here from then on.
  void saveOldStateOfObject(NSInterface::ClassObjectIntf* object, NSInterface::ObjectIntf* state) const;

  // Model membership.
  void addObjectToModel(NSInterface::ClassObjectIntf* object) const;
  void removeObjectFromModel(NSInterface::ClassObjectIntf* object) const;
  void markObjectCreated(NSInterface::ClassObjectIntf* object) const;

  // Link records of association ends, named by the declaring class's
  // introspection record and the property id.
  bool isInDifferentModel(const Deviant& other, const IntrospectiveMethods* end, int propertyId) const;
  void setOrAddReferred(const Deviant& other, const IntrospectiveMethods* end, int propertyId) const;
  void removeReferred(const Deviant& other, const IntrospectiveMethods* end, int propertyId) const;

  // Reserved state values: absent here, use the root's state, model destroyed.
  // Compared by identity only; never dereferenced.
  static NSInterface::ObjectIntf* const InvalidObject;
  static NSInterface::ObjectIntf* const FallbackToRoot;
  static NSInterface::ObjectIntf* const ModelDestroyed;
  static bool isMarker(const NSInterface::ObjectIntf* state) {
    return state == InvalidObject || state == FallbackToRoot || state == ModelDestroyed;
  }
  // A real record: neither null nor a marker.
  static bool isRecord(const NSInterface::ObjectIntf* state) { return state != nullptr && !isMarker(state); }

 private:
  DeviantImpl* fImpl;
};

// NIMBA's checks on deviants.
class NIMBA_EXPORT DeviantAssertions {
 public:
  static bool sAssertionsEnabled;
  // Sets the switch, answers the previous setting.
  static bool enableAssertions(bool enabled);
  // Throws NIMBA::Exception when `d` may not be written (removed, read-only,
  // or the null deviant).
  static void internal_assertWritable(const Deviant& d, NSInterface::ClassObjectIntf* object);
  // Told that `object` is absent from `d`; refuses (throws) while assertions
  // are enabled and absence checking is on, else returns.
  static void assertObjectNotPresentInDeviant(const Deviant& d, NSInterface::ClassObjectIntf* object);
  // Whether assertObjectNotPresentInDeviant refuses; off by default, since
  // absent objects read as empty in most callers.
  static bool sRefuseAbsentObjects;
};

// Objects whose registered flag is set are known to NIMBA's deviants; the
// destructor of such an object retracts it.
class NIMBA_EXPORT DeviantRegistry {
 public:
  static void retract(ReferenceCountingIntf* object);
};

}  // namespace NIMBA
