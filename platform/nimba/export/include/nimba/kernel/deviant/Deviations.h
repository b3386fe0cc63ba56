#pragma once
#include <memory>
#include <typeinfo>

#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/kernel/deviant/HandOverHistory.h"
#include "nimba/kernel/visitor/CooperativeVisitor.h"

namespace NIMBA {

// How the state table of one interface class makes its records. A package
// specialises it for each of its interface classes:
//   template <> struct NIMBA::DeviationRecordTraits<DiagramIntf> {
//     static DiagramIntf* create() { return DiagramDeviantImpl::create(); }
//     static DiagramIntf* createRoot(NIMBA::Deviant d) { return DiagramImpl::createRootDeviation(d); }
//   };
// create() makes every copy and every record of a deviant other than the
// root; createRoot(d) the root record (a class without a root-specific
// factory answers create() there too).
template <class XIntf>
struct DeviationRecordTraits {
  static XIntf* create();
  static XIntf* createRoot(Deviant root);
};

// The per-object state table: the owning object and the root deviant's state.
// The states of all other deviants and the saved undo states live in the
// deviants, keyed by `object`. A state is null, a record of XIntf, or one of
// the three markers of Deviant (compared by identity, never dereferenced).
template <class XIntf, class Traits = DeviationRecordTraits<XIntf> >
class Deviations {
 public:
  typedef NSInterface::ObjectIntf ObjectIntf;

  NSInterface::ClassObjectIntf* object;
  XIntf* rootState;

  explicit Deviations(NSInterface::ClassObjectIntf* owner = nullptr) : object(owner), rootState(nullptr) {}
  // The record in rootState belongs to the owning object, which deletes it
  // (deleteState(rootState)) in its own destructor.
  ~Deviations() {}
  Deviations(const Deviations&) = delete;
  Deviations& operator=(const Deviations&) = delete;

  // --- conversions: markers and null pass unchanged, records go through cast.
  static const CooperativeVisitor::internal::ClassInfo& classInfo() {
    return CooperativeVisitor::internal::GetClassInfo<XIntf>();
  }
  static bool isMarkerState(const XIntf* s) { return Deviant::isMarker(rawObject(s)); }
  static bool isRecordState(const XIntf* s) { return Deviant::isRecord(rawObject(s)); }
  // The state as NIMBA's object pointer (a marker keeps its value).
  static ObjectIntf* asObject(XIntf* s) { return isMarkerState(s) ? rawObject(s) : static_cast<ObjectIntf*>(s); }
  static XIntf* castState(ObjectIntf* s) {
    if (s == nullptr) return nullptr;
    if (Deviant::isMarker(s)) return markerAsIntf(s);
    // A record's class fixes what the cast answers. Once a class has been
    // seen to convert as a plain static_cast does (the answer holds s as its
    // ObjectIntf), its records skip the cast table; the class last seen so is
    // remembered, which is the records' own class in nearly every lookup.
    static const std::type_info* sPlainClass = nullptr;
    const std::type_info& type = typeid(*s);
    if (&type == sPlainClass) return static_cast<XIntf*>(s);
    XIntf* cast = static_cast<XIntf*>(s->cast(classInfo()));
    if (cast != nullptr && static_cast<ObjectIntf*>(cast) == s) sPlainClass = &type;
    return cast;
  }
  // A state this table stored before, back as XIntf without a lookup.
  static XIntf* ownState(ObjectIntf* s) {
    if (s == nullptr || Deviant::isMarker(s)) return castState(s);
    return static_cast<XIntf*>(s);
  }
  static XIntf* castToIntf(ObjectIntf* p) { return p ? static_cast<XIntf*>(p->cast(classInfo())) : nullptr; }
  static void deleteState(ObjectIntf* s) {
    if (Deviant::isRecord(s)) delete s;
  }
  static void deleteState(XIntf* s) {
    if (isRecordState(s)) delete static_cast<ObjectIntf*>(s);
  }
  static XIntf* createRecord() { return Traits::create(); }
  static XIntf* createRootRecord(Deviant root) { return Traits::createRoot(root); }

  // --- raw states.
  // d's own state, no fall-back: rootState for the root, else d's entry.
  XIntf* getState(const Deviant& d) const {
    if (d.getDeviantId() == 0) return rootState;
    return castState(d.getStateOfObject(object));
  }
  // What the root shows the other deviants: its saved pre-change copy while
  // it has one, else rootState.
  XIntf* getRootState(const Deviant& d) const {
    XIntf* saved = castState(d.getRootDeviant().getSavedOldStateOfObject(object));
    return saved ? saved : rootState;
  }
  // What d reads of the root while it holds no state of its own: for a
  // deviant other than the root the first snapshot the root handed over
  // since d has fallen back, else what the root shows (getRootState).
  XIntf* fallbackState(const Deviant& d) const {
    if (XIntf* handed = handedOverState(d)) return handed;
    return getRootState(d);
  }
  // Stores s for d; deletes nothing.
  void setState(Deviant d, ObjectIntf* s) {
    if (d.getDeviantId() == 0)
      rootState = castState(s);
    else
      d.setStateOfObject(object, s);
  }
  // Stores s for d, then deletes d's previous record, unless NIMBA takes it
  // over (undo and redo swap states). Handing back the record already stored
  // keeps it.
  void replaceState(const Deviant& d, ObjectIntf* s) {
    const bool root = d.getDeviantId() == 0;
    XIntf* current = root ? rootState : castState(d.getStateOfObject(object));
    XIntf* next = d.givesBackTableState(object) ? ownState(s) : castState(s);
    if (isRecordState(current) && current == next) return;
    if (root)
      rootState = next;
    else
      d.setStateOfObject(object, asObject(next));
    if (!d.takeReplacedState(object, asObject(current))) deleteState(current);
  }
  // A fresh record with the values of s (a state in `source`), rebound to
  // `target`; null and markers are returned as they are.
  ObjectIntf* cloneState(Deviant target, ObjectIntf* s, const Deviant& source) const {
    if (s == nullptr || Deviant::isMarker(s)) return s;
    return cloneRecord(target, s, source);
  }
  // The same for a record s.
  XIntf* cloneRecord(Deviant target, ObjectIntf* s, const Deviant& source) const {
    XIntf* copy = createRecord();
    try {
      copy->internal_deviationAssign(target, s, source);
    } catch (...) {
      deleteState(copy);
      throw;
    }
    return copy;
  }

  // --- the two lookups. The owning object may pass its root deviant (what
  // its getRootDeviant() answers), which spares the table asking for it.
  // The rarely taken steps (a deviant other than the root, no record of d's
  // own, the undo save, the first write) are out of line, so that a lookup of
  // the root's record costs a few comparisons.
  XIntf* getReadState(Deviant d) const { return getReadState(d, object->readRootDeviant()); }
  XIntf* getReadState(Deviant d, const Deviant& ownerRoot) const {
    if (XIntf* s = rootRecordToRead(d, ownerRoot)) return s;
    return readChecked(d, ownerRoot);
  }
  XIntf* getWriteState(Deviant d) { return getWriteState(d, object->readRootDeviant()); }
  XIntf* getWriteState(Deviant d, const Deviant& ownerRoot) { return write<false>(d, ownerRoot); }
  // What the two lookups answer when that is the root's record and they take
  // no step of their own (d is the owner's root deviant, valid, and the
  // record is there; for writing, d is writable and no undo copy is due);
  // null in every other case.
  // (A read-only root takes the full path even with the assertions off,
  // which answers the same record.)
  XIntf* rootRecordToRead(const Deviant& d, const Deviant& ownerRoot) const {
    return d == ownerRoot && isRecordState(rootState) && d.allowsPlainRootRead() ? rootState : nullptr;
  }
  XIntf* rootRecordToWrite(const Deviant& d, const Deviant& ownerRoot) const {
    return d == ownerRoot && isRecordState(rootState) && d.allowsPlainRootWrite() ? rootState : nullptr;
  }

  // The record a property accessor reads (writes) in d. Where the lookups
  // above answer a marker or null (the object absent in d, or without any
  // state), these fail instead, whatever NIMBA's deviant assertions are set
  // to; a write fails before d's state or its undo state changes.
  XIntf* getReadRecord(Deviant d) const { return getReadRecord(d, object->readRootDeviant()); }
  XIntf* getReadRecord(Deviant d, const Deviant& ownerRoot) const {
    XIntf* s = getReadState(d, ownerRoot);
    if (!isRecordState(s)) refuseAbsent();
    return s;
  }
  XIntf* getWriteRecord(Deviant d) { return getWriteRecord(d, object->readRootDeviant()); }
  XIntf* getWriteRecord(Deviant d, const Deviant& ownerRoot) { return write<true>(d, ownerRoot); }

  // Called for a root deviant when it hands over (commit, undo, redo): the
  // root's state from before is kept once in its hand-over history, which
  // every other deviant that still falls back to the root reads from then on
  // (also as the undo state it saved as FallbackToRoot), instead of a copy
  // for each of them. Nothing is kept when no deviant could read it, or
  // when there was no state (null or FallbackToRoot read as the root's
  // current state anyway).
  void commitTransientState(Deviant root) {
    XIntf* old = getRootState(root);
    if (old == nullptr || is(old, Deviant::FallbackToRoot)) return;
    HandOverHistory& history = root.getImpl()->handOvers;
    if (!history.wants(object)) return;
    ObjectIntf* snapshot = cloneState(root, asObject(old), root);
    try {
      history.push(object, snapshot, &copySnapshot);
    } catch (...) {
      deleteState(snapshot);
      throw;
    }
  }
  // A deviant's own copy of a snapshot this table handed over.
  static ObjectIntf* copySnapshot(const Deviant& target, ObjectIntf* snapshot, const Deviant& source) {
    if (!Deviant::isRecord(snapshot)) return snapshot;
    XIntf* copy = createRecord();
    try {
      copy->internal_deviationAssign(target, snapshot, source);
    } catch (...) {
      deleteState(copy);
      throw;
    }
    return asObject(copy);
  }

  // --- the deviation operations of an implementation object, built from the
  // table (the object forwards its virtual operations here).
  bool isValidIn(const Deviant& d) const {
    if (is(rootState, Deviant::ModelDestroyed)) return false;
    if (!d.isValid()) return false;
    XIntf* s = getState(d);
    if (s == nullptr || is(s, Deviant::FallbackToRoot)) s = fallbackState(d);
    return s != nullptr && !is(s, Deviant::InvalidObject);
  }
  static void destroyState(ObjectIntf* s) { deleteState(castState(s)); }
  void markModelDestroyed() {
    deleteState(rootState);
    rootState = markerAsIntf(Deviant::ModelDestroyed);
  }
  void commitIfRoot(const Deviant& d) {
    if (d.getDeviantId() == 0) commitTransientState(d);
  }
  ObjectIntf* getCopyOfDeviation(const Deviant& d) const { return cloneState(d, asObject(getState(d)), d); }
  ObjectIntf* getDeviation(const Deviant& d) const { return asObject(getState(d)); }
  void setDeviation(const Deviant& d, ObjectIntf* s) { replaceState(d, s); }
  ObjectIntf* createDeviation(const Deviant& d) {
    if (isRecordState(getState(d))) return nullptr;
    // Freed here when d (removed, or the null deviant) refuses to store it.
    std::unique_ptr<ObjectIntf> record(d.getDeviantId() == 0 ? createRootRecord(d) : createRecord());
    setState(d, record.get());
    return record.release();
  }
  void destroyDeviation(const Deviant& d) {
    deleteState(getState(d));
    setState(d, Deviant::InvalidObject);
  }

 private:
  static ObjectIntf* rawObject(const XIntf* s) {
    return reinterpret_cast<ObjectIntf*>(const_cast<void*>(static_cast<const void*>(s)));
  }
  static XIntf* markerAsIntf(ObjectIntf* marker) { return reinterpret_cast<XIntf*>(static_cast<void*>(marker)); }
  static bool is(const XIntf* s, ObjectIntf* marker) { return rawObject(s) == marker; }

  __attribute__((noinline)) XIntf* readChecked(Deviant d, const Deviant& ownerRoot) const {
    d = checkedDeviant(d, ownerRoot);
    XIntf* s = getState(d);
    if (isRecordState(s)) return s;
    return readWithoutOwnRecord(d, s);
  }
  // The write lookup of both getWriteState (RecordOnly false) and
  // getWriteRecord (true): the root's record inline, every other step out of
  // line. A state of d's own that is no record is answered as it is, or, for
  // RecordOnly, refused unless d falls back to a root record it copies.
  template <bool RecordOnly>
  XIntf* write(Deviant d, const Deviant& ownerRoot) {
    if (XIntf* s = rootRecordToWrite(d, ownerRoot)) return s;
    return writeChecked<RecordOnly>(d, ownerRoot);
  }
  template <bool RecordOnly>
  __attribute__((noinline)) XIntf* writeChecked(Deviant d, const Deviant& ownerRoot) {
    d = checkedDeviant(d, ownerRoot);
    DeviantAssertions::assertWritableIfEnabled(d, object);
    XIntf* s = getState(d);
    if (isRecordState(s)) {
      if (d.hasUndoStack() && d.isWithinTransaction()) saveCopyIfUnsaved(d, s);
      return s;
    }
    if (!RecordOnly) return writeWithoutOwnRecord(d, s);
    if (s == nullptr || is(s, Deviant::FallbackToRoot)) {
      XIntf* base = fallbackState(d);
      if (isRecordState(base)) return firstWrite(d, s, base);
    }
    reportAbsent(d, s);
    refuseAbsent();
  }
  // The read of d when d holds no record of its own: its marker, or what the
  // root shows it (a snapshot it handed over, else its saved state or its
  // record).
  XIntf* readWithoutOwnRecord(const Deviant& d, XIntf* s) const {
    if (is(s, Deviant::InvalidObject)) return reportAbsent(d, s);
    if (is(s, Deviant::ModelDestroyed)) return s;
    XIntf* t = handedOverState(d);
    if (t == nullptr) t = castState(d.getRootDeviant().getSavedOldStateOfObject(object));
    if (isRecordState(t)) return t;
    if (is(t, Deviant::InvalidObject)) return reportAbsent(d, t);
    if (t != nullptr) return t;  // FallbackToRoot or ModelDestroyed
    XIntf* u = rootState;
    if (u == nullptr || is(u, Deviant::InvalidObject)) return reportAbsent(d, u);
    return u;
  }
  // The write of d when d holds no record of its own: an absent object or a
  // destroyed model keeps its marker, else the first write.
  XIntf* writeWithoutOwnRecord(const Deviant& d, XIntf* s) {
    if (is(s, Deviant::InvalidObject) || is(s, Deviant::ModelDestroyed)) {
      if (is(s, Deviant::InvalidObject)) DeviantAssertions::assertObjectNotPresentInDeviant(d, object);
      if (d.hasUndoStack() && d.isWithinTransaction()) saveCopyIfUnsaved(d, s);
      return s;
    }
    return firstWrite(d, s, fallbackState(d));
  }

  // The undo save of a state of d's own: a complete copy of it, once per
  // transaction (d keeps undo information and is inside a transaction).
  __attribute__((noinline)) void saveCopyIfUnsaved(Deviant d, XIntf* s) const {
    if (d.getSavedOldStateOfObject(object) == nullptr) d.saveOldStateOfObject(object, cloneState(d, asObject(s), d));
  }
  // The first write in d (its state s null or FallbackToRoot): a private
  // copy of what d has been reading, base (fallbackState(d)).
  __attribute__((noinline)) XIntf* firstWrite(Deviant d, XIntf* s, XIntf* base) {
    // The time d has fallen back since goes with the state it saves; it is
    // read before the copy is stored, which ends it.
    const bool saves = d.hasUndoStack() && d.isWithinTransaction() && d.getSavedOldStateOfObject(object) == nullptr;
    const uint64_t since = saves ? d.getImpl()->sinceOf(object) : 0;
    XIntf* copy = base;  // a null or marker base is taken over as it is
    if (isRecordState(base)) {
      copy = cloneRecord(d, asObject(base), d.getRootDeviant());
      try {
        setState(d, asObject(copy));
      } catch (...) {
        deleteState(copy);  // not stored (no room in d's table)
        throw;
      }
    } else {
      setState(d, asObject(base));
    }
    if (saves) d.saveOldStateOfObject(object, asObject(s), since);  // the state d had before (null or FallbackToRoot)
    return copy;
  }

  // The snapshot d reads while it falls back, when the root has handed one
  // over since; null for the root and when there is none. The test that the
  // root keeps any snapshot is inline, the lookup out of line.
  XIntf* handedOverState(const Deviant& d) const {
    const DeviantImpl* impl = d.getImpl();
    if (impl == nullptr || !impl->readsHandOvers()) return nullptr;
    return readSnapshot(*impl);
  }
  __attribute__((noinline)) XIntf* readSnapshot(const DeviantImpl& impl) const {
    return ownState(impl.handedOverStateOf(object));
  }

  XIntf* reportAbsent(const Deviant& d, XIntf* s) const {
    DeviantAssertions::assertObjectNotPresentInDeviant(d, object);
    return s;
  }
  [[noreturn]] static void refuseAbsent() { fail(kPath, 421, kAbsentObjectText); }

  static constexpr const char* kPath = "src/nimba/export/include/nimba/kernel/deviant/Deviations";

  // The checks both lookups begin with, and the deviant they go on with: a
  // deviant of another model reads and writes the object's root deviant.
  Deviant checkedDeviant(const Deviant& d, const Deviant& root) const {
    if (is(rootState, Deviant::ModelDestroyed)) fail(kPath, 412, "object accessed after its model has been destroyed");
    if (!d.isValid()) fail(kPath, 415, "object accessed after its deviant has been removed");
    if (root.isNull() || root.getDeviantId() != 0) fail(kPath, 216, kNoMessageText);
    if (d == root || d.getRootDeviant() == root) return d;
    return root;
  }
};

}  // namespace NIMBA
