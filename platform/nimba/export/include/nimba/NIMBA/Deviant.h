#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "nimba/NIMBA/Export.h"
#include "nimba/NIMBA/Fwd.h"

namespace NIMBA {

// A version of a model's state, held as a one-word value. The null deviant
// (the word zero) is distinct from a model's root deviant (id 0). A removed
// deviant's storage is freed and its shell taken again by a later deviant
// (of its model, or of a later model once its model is destroyed); the word
// tells which of the shell's deviants a handle names, so a handle never
// dangles: a removed deviant answers isValid() == false, its id and its
// root, whatever deviant its shell holds now.
class NIMBA_EXPORT Deviant {
 public:
  Deviant() : fWord(0) {}
  // The handle of the deviant `impl` holds now.
  inline explicit Deviant(DeviantImpl* impl);

  // The record this handle's calls work on: its deviant's, or for a handle
  // of an earlier deviant of the shell the record all such handles share,
  // which reads as a removed deviant. Null for the null deviant.
  inline DeviantImpl* getImpl() const;
  bool isNull() const { return fWord == 0; }
  friend bool operator==(const Deviant& a, const Deviant& b) { return a.fWord == b.fWord; }
  friend bool operator!=(const Deviant& a, const Deviant& b) { return a.fWord != b.fWord; }
  friend bool operator<(const Deviant& a, const Deviant& b) { return a.fWord < b.fWord; }

  // 0 for a root deviant, positive for the others, -1 for the null deviant.
  inline int getDeviantId() const;
  // False for the null deviant and once the deviant has been removed.
  inline bool isValid() const;
  // The root deviant of this deviant's model; the null deviant for the null one.
  inline Deviant getRootDeviant() const;
  // The model this deviant belongs to (an empty handle for the null deviant).
  Model getModel() const;
  // Every deviant of the model, the root first.
  void getAllDeviants(std::vector<Deviant>& out) const;

  // What a state table's inline root path asks: a valid root deviant; one
  // whose writes need no step of their own (not read-only, no undo copy due
  // in an open transaction). False for the null deviant.
  inline bool allowsPlainRootRead() const;
  inline bool allowsPlainRootWrite() const;

  // Read-only deviants refuse writes through DeviantAssertions.
  inline bool isReadOnly() const;
  void setReadOnly(bool readOnly) const;

  // Per-object states of a deviant other than the root: null, a record or a marker.
  inline NSInterface::ObjectIntf* getStateOfObject(NSInterface::ClassObjectIntf* object) const;
  void setStateOfObject(NSInterface::ClassObjectIntf* object, NSInterface::ObjectIntf* state) const;

  // Transactions and undo.
  inline bool isWithinTransaction() const;
  inline bool hasUndoStack() const;
  inline NSInterface::ObjectIntf* getSavedOldStateOfObject(NSInterface::ClassObjectIntf* object) const;
  // Takes the state as the object's undo state in the current transaction
  // (replacing one saved before); NIMBA owns a record passed here from then
  // on. Null is kept as FallbackToRoot, which reads the same. Outside a
  // transaction a record passed here is deleted.
  void saveOldStateOfObject(NSInterface::ClassObjectIntf* object, NSInterface::ObjectIntf* state) const;
  // The same for a state of a deviant other than the root that falls back
  // (null or FallbackToRoot) since `fallbackSince` (what its getImpl()'s
  // sinceOf answered while that state was stored).
  void saveOldStateOfObject(NSInterface::ClassObjectIntf* object, NSInterface::ObjectIntf* state,
                            uint64_t fallbackSince) const;
  // Asked by the state table of `object` when it replaces the object's state
  // here: true when NIMBA takes the replaced state over (undo and redo move
  // states instead of copying them), false when the table deletes it.
  inline bool takeReplacedState(NSInterface::ClassObjectIntf* object, NSInterface::ObjectIntf* state) const;
  // Whether the state NIMBA is putting back for `object` is one that the
  // object's table handed over before, so that it needs no conversion.
  inline bool givesBackTableState(const NSInterface::ClassObjectIntf* object) const;

  // Opening and closing transactions; NIMBA::Transaction is the usual way.
  // Nested begins join the open transaction.
  void beginTransaction() const;
  void commitTransaction() const;
  void rollbackTransaction() const;
  int getTransactionDepth() const;
  // Undo information (on by default): inside a transaction each object's
  // state before its first write is saved, which is what rollback restores,
  // what a root commit hands to the deviants that fall back to it, and what
  // undo and redo of committed transactions use. Switched off, nothing is
  // saved: rollback, commit hand-over and undo then have nothing to work
  // with, and the history is dropped.
  void setHasUndoStack(bool keep) const;
  bool canUndo() const;
  bool canRedo() const;
  void undo() const;
  void redo() const;
  size_t getUndoCount() const;
  size_t getRedoCount() const;
  // Drops every undoable and redoable transaction.
  void clearUndoHistory() const;

  // Model membership: every object of a model is added once (through any
  // deviant of it) and removed when it is freed, which releases every state
  // the model's deviants and their undo history still hold for it.
  // markObjectCreated makes rollback and undo of the open transaction treat
  // the object as absent before it.
  void addObjectToModel(NSInterface::ClassObjectIntf* object) const;
  void removeObjectFromModel(NSInterface::ClassObjectIntf* object) const;
  void markObjectCreated(NSInterface::ClassObjectIntf* object) const;

  // Link records of association ends, named by the declaring class's
  // introspection record and the property id. isInDifferentModel: `other`
  // belongs to another model than this deviant. The links themselves live in
  // the state records of both ends, so NIMBA keeps nothing for the other two.
  bool isInDifferentModel(const Deviant& other, const IntrospectiveMethods* end, int propertyId) const;
  void setOrAddReferred(const Deviant& other, const IntrospectiveMethods* end, int propertyId) const;
  void removeReferred(const Deviant& other, const IntrospectiveMethods* end, int propertyId) const;

  // Reserved state values: absent here, use the root's state, model destroyed.
  // Compared by identity only; never dereferenced.
  static NSInterface::ObjectIntf* const InvalidObject;
  static NSInterface::ObjectIntf* const FallbackToRoot;
  static NSInterface::ObjectIntf* const ModelDestroyed;
  // The markers are the addresses 1, 2 and 3 (no object lies there), so
  // that telling a marker from a record is one comparison, not three loads.
  // Both tests take the state as an address of any pointer type: a marker
  // held as a pointer to a derived class is never converted to its base
  // (an upcast of a pointer to no object is undefined).
  enum : uintptr_t { kFirstMarkerValue = 1, kMarkerCount = 3 };
  static bool isMarker(const void* state) {
    return reinterpret_cast<uintptr_t>(state) - kFirstMarkerValue < kMarkerCount;
  }
  // A real record: neither null nor a marker. Null and the markers are the
  // four lowest addresses, so this too is one comparison.
  static bool isRecord(const void* state) {
    static_assert(kFirstMarkerValue == 1, "the markers follow null");
    return reinterpret_cast<uintptr_t>(state) >= kFirstMarkerValue + kMarkerCount;
  }

 private:
  // The shell the word names (whatever deviant it holds now).
  inline DeviantImpl* shell() const;
  // The shell while it holds this handle's deviant, else null.
  inline DeviantImpl* latest() const;
  // The record of getImpl() for the handles of earlier deviants of a shell.
  static DeviantImpl* outdated();
  // The id and the root's word of an earlier deviant of a shell.
  static int pastId(uintptr_t word);
  static uintptr_t pastRootWord(uintptr_t word);
  static Deviant ofWord(uintptr_t word) {
    Deviant d;
    d.fWord = word;
    return d;
  }

  uintptr_t fWord;
};

// NIMBA's checks on deviants.
class NIMBA_EXPORT DeviantAssertions {
 public:
  static bool sAssertionsEnabled;
  // Sets the switch, answers the previous setting.
  static bool enableAssertions(bool enabled);
  // Throws NIMBA::Exception when `d` may not be written: removed (or of a
  // destroyed model) or read-only. The null deviant passes: it stands for an
  // empty model handle, which its user refuses with its own message.
  inline static void internal_assertWritable(const Deviant& d, NSInterface::ClassObjectIntf* object);
  // The writability check as every writer makes it: only while the
  // assertions are on.
  static void assertWritableIfEnabled(const Deviant& d, NSInterface::ClassObjectIntf* object) {
    if (sAssertionsEnabled) internal_assertWritable(d, object);
  }
  // Told that `object` is absent from `d`; refuses (throws) while assertions
  // are enabled and absence checking is on, else returns.
  static void assertObjectNotPresentInDeviant(const Deviant& d, NSInterface::ClassObjectIntf* object);
  // Throws NIMBA::Exception, as a write there is refused, when `d` has been
  // removed (or its model destroyed); the null deviant passes.
  static void assertNotRemoved(const Deviant& d) {
    if (!d.isNull() && !d.isValid()) refuseWrite(d);
  }
  // Whether assertObjectNotPresentInDeviant refuses; off by default, since
  // absent objects read as empty in most callers.
  static bool sRefuseAbsentObjects;

  // The assertions switched off for a scope; the previous setting comes back
  // also when the scope is left by an exception.
  class Suspended {
   public:
    Suspended() : fPrevious(enableAssertions(false)) {}
    ~Suspended() { enableAssertions(fPrevious); }
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

   private:
    const bool fPrevious;
  };

 private:
  // The refusal of internal_assertWritable (out of line: rarely taken).
  [[noreturn]] static void refuseWrite(const Deviant& d);
};

// Objects whose registered flag is set are known to NIMBA's deviants; the
// destructor of such an object retracts it.
class NIMBA_EXPORT DeviantRegistry {
 public:
  static void retract(ReferenceCountingIntf* object);
};

// ---------------------------------------------------------------- inline queries
// Read on every property access, hence inline (see DeviantImpl.h).
}  // namespace NIMBA

#include "nimba/kernel/deviant/DeviantImpl.h"

namespace NIMBA {

inline Deviant::Deviant(DeviantImpl* impl) : fWord(impl ? impl->word : 0) {}
inline DeviantImpl* Deviant::shell() const { return DeviantImpl::shellOf(fWord); }
inline DeviantImpl* Deviant::latest() const {
  DeviantImpl* s = shell();
  return fWord != 0 && s->word == fWord ? s : nullptr;
}
inline DeviantImpl* Deviant::getImpl() const {
  if (fWord == 0) return nullptr;
  DeviantImpl* s = latest();
  return s ? s : outdated();
}

inline int Deviant::getDeviantId() const {
  if (fWord == 0) return -1;
  const DeviantImpl* s = shell();
  return s->word == fWord ? s->id : pastId(fWord);
}
inline bool Deviant::isValid() const {
  DeviantImpl* s = latest();
  return s != nullptr && s->valid;
}
inline Deviant Deviant::getRootDeviant() const {
  if (fWord == 0) return Deviant();
  const DeviantImpl* s = shell();
  return ofWord(s->word == fWord ? s->rootWord : pastRootWord(fWord));
}
// A root's shell holds only roots (of its family's models), and any other
// shell answers neither; the word compared tells the shell's root now from
// an earlier one.
inline bool Deviant::allowsPlainRootRead() const { return fWord != 0 && shell()->plainReadWord == fWord; }
inline bool Deviant::allowsPlainRootWrite() const { return fWord != 0 && shell()->plainWriteWord == fWord; }
// A handle of an earlier deviant of its shell answers as a removed deviant:
// not read-only (a shell whose deviant was removed read-only is taken again
// only after many later ones, see ModelImpl::freeShell), no states, no
// transaction.
inline bool Deviant::isReadOnly() const {
  DeviantImpl* s = latest();
  return s != nullptr && s->readOnly;
}
inline NSInterface::ObjectIntf* Deviant::getStateOfObject(NSInterface::ClassObjectIntf* object) const {
  DeviantImpl* s = latest();
  return s ? s->stateOf(object) : nullptr;
}
inline bool Deviant::isWithinTransaction() const {
  DeviantImpl* s = latest();
  return s != nullptr && s->withinTransaction();
}
inline bool Deviant::hasUndoStack() const {
  DeviantImpl* s = latest();
  return s != nullptr && s->valid && s->keepsUndo;
}
inline NSInterface::ObjectIntf* Deviant::getSavedOldStateOfObject(NSInterface::ClassObjectIntf* object) const {
  DeviantImpl* s = latest();
  return s ? s->savedStateOf(object) : nullptr;
}

inline bool Deviant::takeReplacedState(NSInterface::ClassObjectIntf* object, NSInterface::ObjectIntf* state) const {
  DeviantImpl* s = latest();
  if (s == nullptr || s->exchanging == nullptr || s->exchanging != object) return false;
  s->exchanging = nullptr;
  s->handedOver = state;
  return true;
}

inline bool Deviant::givesBackTableState(const NSInterface::ClassObjectIntf* object) const {
  DeviantImpl* s = latest();
  return s != nullptr && s->exchangeTableMade && s->exchanging == object;
}

inline void DeviantAssertions::internal_assertWritable(const Deviant& d, NSInterface::ClassObjectIntf*) {
  // The null deviant names no version (an empty model handle); the caller's
  // own check reports that.
  if (d.isNull()) return;
  if (!d.isValid() || d.isReadOnly()) refuseWrite(d);
}

}  // namespace NIMBA
