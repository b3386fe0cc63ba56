#pragma once
// Views of an object's property ends built on request: the raw view of one
// stored list in one deviant, the association view that keeps the opposite end
// of every element in step, and a single-valued end seen as a sequence.
// They reach the values only through the class records' operations by
// property id, so they serve every package.
#include <vector>

#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/kernel/containers/sequence/SequenceProxy.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace NIMBA {

constexpr const char* kDeviantSequencePath =
    "src/nimba/export/include/nimba/kernel/containers/sequence/DeviantSequences";

// A new iterator moved to its first position (settle()); freed when that fails.
template <class It>
Generic::IteratorIntf* settledIterator(It* at) {
  try {
    at->settle();
  } catch (...) {
    delete at;  // count 0: nobody holds it yet
    throw;
  }
  return at;
}

// The record an object keeps its values in for d: the ClassObjectIntf level
// of its state lookups; an object that answers null or itself is its own
// record (a state record, or an object with a single state).
NIMBA_EXPORT const NSInterface::ClassObjectIntf* readRecordOf(const NSInterface::ClassObjectIntf* object,
                                                              const Deviant& d);
NIMBA_EXPORT NSInterface::ClassObjectIntf* writeRecordOf(NSInterface::ClassObjectIntf* object, const Deviant& d);

// Refuses an element that lies in another model than d: no list of one model
// takes an object of another.
NIMBA_EXPORT void refuseOtherModel(const Deviant& d, const Generic::Ref& element);
// Refuses, before any list changes, an element of another model and then
// one that does not exist in d (a removed d is left to the lists' lookups).
NIMBA_EXPORT void refuseUnlinkableElement(const Deviant& d, const Generic::Ref& element);

// The position of an iterator of s counted from s's begin in d; refuses one
// that is not a position of s.
NIMBA_EXPORT int positionIndex(const Generic::SequenceIntf* s, const Deviant& d, const Generic::IteratorIntf* position);
// A new iterator (count 0) index steps past s's begin in d.
NIMBA_EXPORT Generic::IteratorIntf* iteratorAt(const Generic::SequenceIntf* s, const Deviant& d, int index);
// The iterator forms of insert and erase through the index forms of s, for
// views whose positions are not their inner sequence's; each answers a new
// iterator at the position of the change.
NIMBA_EXPORT Generic::IteratorIntf* insertAtPosition(Generic::SequenceIntf* s, const Deviant& d,
                                                     Generic::IteratorIntf* position, Generic::Ref ref);
NIMBA_EXPORT Generic::IteratorIntf* eraseAtPosition(Generic::SequenceIntf* s, const Deviant& d,
                                                    Generic::IteratorIntf* position);
// Removes the elements from first up to last (generic_remove of each).
NIMBA_EXPORT Generic::IteratorIntf* eraseRange(Generic::SequenceIntf* s, const Deviant& d, Generic::IteratorIntf* first,
                                               Generic::IteratorIntf* last);

// The lists of one kind that NIMBA keeps per record outside the records, in
// a sparse map keyed by the record (applied stereotype instances, external
// tool infos).
struct SparseLists {
  // The record's list; null when it has none.
  Generic::SequenceIntf* (*find)(const NSInterface::ClassObjectIntf* record);
  // The record's list, made empty when it has none.
  Generic::SequenceIntf* (*obtain)(const NSInterface::ClassObjectIntf* record);
  // The empty list read for a record without one; never written.
  Generic::SequenceIntf* (*none)();
};

// The list of lists that record reads: its own, or the empty one.
NIMBA_EXPORT Generic::SequenceIntf* readSparseList(const NSInterface::ClassObjectIntf* record,
                                                   const SparseLists* lists);
// The sparse lists of applied stereotype instances.
NIMBA_EXPORT const SparseLists* appliedStereotypeLists();

// The list of end (methods, propertyId) that record keeps, read in d: through
// route when it knows the record, else through the lookup by id.
NIMBA_EXPORT Generic::SequenceIntf* storedListOf(NSInterface::ClassObjectIntf* record, const Deviant& d,
                                                 const IntrospectiveMethods* methods, unsigned int propertyId,
                                                 const ListRoute* route);
// The same list of the record object reads in d (refused as that lookup
// refuses); the object's route answers first when it has one.
NIMBA_EXPORT Generic::SequenceIntf* readRecordListOf(const NSInterface::ClassObjectIntf* object, const Deviant& d,
                                                     const IntrospectiveMethods* methods, unsigned int propertyId,
                                                     const ListRoute* route);
inline Generic::SequenceIntf* readStoredList(const NSInterface::ClassObjectIntf* object, const Deviant& d,
                                             const IntrospectiveMethods* methods, unsigned int propertyId,
                                             const ListRoute* route) {
  if (route != nullptr && route->plainRecord != nullptr)
    if (NSInterface::ClassObjectIntf* record = route->plainRecord(object, d)) return route->fromPlainRecord(record, d);
  return readRecordListOf(object, d, methods, propertyId, route);
}

// The raw view of end (record, propertyId) of object made for d, described
// (see GenericDeviantSequence): read in place, it reaches the list of the
// object's read record without the view.
NIMBA_EXPORT extern const Generic::ViewRecipeKind kRawViewRecipe;
// The list the described raw view reads in d (the object's read record's).
inline Generic::SequenceIntf* readRawViewList(const Generic::ViewRecipe& recipe, const Deviant& d) {
  return readStoredList(recipe.object.get(), d, recipe.record, recipe.id, recipe.route);
}
// Read again (and kept in the description) unless the read the description
// keeps still holds (ViewRecipe::keptReadHolds).
NIMBA_EXPORT bool readRawViewInPlaceAnew(const Generic::ViewRecipe& recipe, const Deviant& d, Generic::DirectList& out);
inline bool readRawViewInPlace(const Generic::ViewRecipe& recipe, const Deviant& d, Generic::DirectList& out) {
  if (recipe.keptReadHolds(d)) {
    out.alive = recipe.readLife;
    out.elementClass = *recipe.readClass;
    return true;
  }
  return readRawViewInPlaceAnew(recipe, d, out);
}
// A described view with a test (recipe.shown) read in place as its raw view
// is, through the test; its positions are those of the description's
// identity, and keep the description.
inline bool readFilteredViewInPlace(const Generic::ViewRecipe& recipe, const Deviant& d, Generic::DirectList& out) {
  if (!readRawViewInPlace(recipe, d, out)) return false;
  out.shown = recipe.shown;
  out.context = recipe.context;
  out.viewIdentity = recipe.identity;
  out.described = &recipe;
  return true;
}
NIMBA_EXPORT Generic::SequenceIntf* makeRawView(Generic::ViewRecipe&& recipe);
// Describes the raw view in recipe (a handle's, written in place:
// Sequence::describedBy); refused, with recipe untouched, as the view's
// constructor refuses (in the header: a handle is described at every call of
// the accessor).
inline void describeRawView(Generic::ViewRecipe& recipe, NSInterface::ClassObjectIntf* object, const Deviant& d,
                            const IntrospectiveMethods* record, unsigned int propertyId, const ListRoute* route) {
  if (record == nullptr) fail(kDeviantSequencePath, 36, kNoMessageText);
  if (object == nullptr) fail(kDeviantSequencePath, 96, kNullRefText);
  recipe.kind = &kRawViewRecipe;
  recipe.object = object;
  recipe.deviant = d;
  recipe.record = record;
  recipe.id = propertyId;
  recipe.route = route;
}

// The stored list of one end of one object, in the deviant of each call:
// reads go to the read record, edits to the write record (which gives the
// deviant its own copy on the first write and saves the undo copy). The list
// is what the class record's multi-valued getter answers on that record, or
// the record's entry of sparse lists. An element of another model, or one
// that does not exist in the deviant of the edit, is refused from the
// record's lists. Keeps its object alive, so that a handle kept past a
// destroy, a rollback or dropped undo history reads what the object holds
// now, or fails as any access to the object there fails.
class NIMBA_EXPORT GenericDeviantSequence : public VisitChain<SequenceProxy, GenericDeviantSequence, SequenceProxy,
                                                              Generic::SequenceIntf, ReferenceCountingIntf> {
 public:
  GenericDeviantSequence(NSInterface::ClassObjectIntf* object, const Deviant& d, const IntrospectiveMethods* record,
                         unsigned int propertyId, const ListRoute* route = nullptr);
  // The raw view a description names, taking over its count of the object.
  explicit GenericDeviantSequence(Generic::ViewRecipe&& recipe);
  // The object's entry of lists; a read of a record without one reads an
  // empty list and makes none.
  GenericDeviantSequence(NSInterface::ClassObjectIntf* object, const Deviant& d, const SparseLists* lists);
  ~GenericDeviantSequence() override;

  NSInterface::ClassObjectIntf* getObject() const { return fObject.get(); }
  const Deviant& getDeviant() const { return fDeviant; }
  const IntrospectiveMethods* getRecord() const { return fRecord; }
  unsigned int getPropertyId() const { return fPropertyId; }

  Generic::Ref generic_at(const Deviant& d, int index) const override { return readList(d)->generic_at(d, index); }
  Generic::Ref generic_front(const Deviant& d) const override { return readList(d)->generic_front(d); }
  Generic::Ref generic_back(const Deviant& d) const override { return readList(d)->generic_back(d); }
  Generic::IteratorIntf* generic_begin(const Deviant& d) const override { return readList(d)->generic_begin(d); }
  Generic::IteratorIntf* generic_end(const Deviant& d) const override { return readList(d)->generic_end(d); }
  void generic_clear(const Deviant& d) override { writeList(d)->generic_clear(d); }
  uint32_t generic_size(const Deviant& d) const override { return readList(d)->generic_size(d); }
  bool generic_empty(const Deviant& d) const override { return readList(d)->generic_empty(d); }
  // Each edit is checked on the list as read (the element, the index, a list
  // that must not be empty) before the write record is taken, so that a
  // refused edit leaves d without a record of its own and without an undo
  // copy; the checks fail as the stored list itself would.
  void generic_insert(const Deviant& d, int index, Generic::Ref ref) override;
  // Iterator positions are taken as indices: the first write may move the
  // list into the deviant's own record.
  Generic::IteratorIntf* generic_insert(const Deviant& d, Generic::IteratorIntf* position, Generic::Ref ref) override;
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* position) override;
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override;
  void generic_erase(const Deviant& d, int index) override;
  void generic_pop_back(const Deviant& d) override;
  void generic_pop_front(const Deviant& d) override;
  void generic_push_back(const Deviant& d, Generic::Ref ref) override;
  void generic_push_front(const Deviant& d, Generic::Ref ref) override;
  void generic_set(const Deviant& d, int index, Generic::Ref ref) override;
  bool generic_contains(const Deviant& d, Generic::Ref ref) const override {
    return readList(d)->generic_contains(d, std::move(ref));
  }
  // A sparse list's name is that of its element type: no record is needed.
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override {
    return (fSparse ? fSparse->none() : readList(fDeviant))->getSequenceLumoName(immutableSequence, immutableElements);
  }
  uint32_t generic_remove(const Deviant& d, Generic::Ref ref) override;
  bool specialized_equal(const Deviant& d, const Generic::SequenceIntf* other, const Deviant& otherDeviant,
                         bool& handled) const override {
    return readList(d)->specialized_equal(d, other, otherDeviant, handled);
  }
  bool generic_direct(const Deviant& d, Generic::DirectList& out) const override {
    return readList(d)->generic_direct(d, out);
  }
  // Refuses, before the list is cleared, an assignment from a sequence with
  // an element the list would refuse; the assignment itself is left to the
  // generic clear and push_back.
  void specialized_assign(const Deviant& d, const Generic::SequenceIntf* other, const Deviant& otherDeviant,
                          bool& handled) override;

  // The list of the read or write record of d.
  Generic::SequenceIntf* readList(const Deviant& d) const;
  Generic::SequenceIntf* writeList(const Deviant& d) const;

 private:
  Generic::SequenceIntf* listOf(NSInterface::ClassObjectIntf* record, const Deviant& d, bool forWrite) const;
  // The list as read in d once it has taken (or refused) ref as an element.
  Generic::SequenceIntf* readListTaking(const Deviant& d, const Generic::Ref& ref) const;

  Generic::SmartPtr<NSInterface::ClassObjectIntf> fObject;
  Deviant fDeviant;
  const IntrospectiveMethods* fRecord;  // null for sparse lists
  unsigned int fPropertyId;
  const SparseLists* fSparse;
  const ListRoute* fRoute;  // null: every list by id
};

// A view of an end whose edits also update the opposite end of each element
// added or removed: a single-valued opposite end is set to (or, when it still
// names the owner, cleared from) the owner through its only-form; a
// multi-valued one gets the owner added to (removed from) its raw list. An
// element already in the view is not added again; an element that is not in
// it is not removed. An element of another model is refused before anything
// changes. Keeps the owner and the inner view alive.
class NIMBA_EXPORT GenericAssociationSequence
    : public VisitChain<SequenceProxy, GenericAssociationSequence, SequenceProxy, Generic::SequenceIntf,
                        ReferenceCountingIntf> {
 public:
  GenericAssociationSequence(const Object& owner, Generic::SequenceIntf* inner,
                             const IntrospectiveMethods* oppositeRecord, unsigned int oppositeId,
                             bool oppositeIsSingleValued);
  ~GenericAssociationSequence() override;

  Generic::SequenceIntf* getInner() const { return fInner.get(); }
  const IntrospectiveMethods* getOppositeRecord() const { return fOppositeRecord; }
  unsigned int getOppositeId() const { return fOppositeId; }
  bool isOppositeSingleValued() const { return fOppositeIsSingleValued; }
  const Object& getOwner() const { return fOwner; }

  Generic::Ref generic_at(const Deviant& d, int index) const override { return fInner->generic_at(d, index); }
  Generic::Ref generic_front(const Deviant& d) const override { return fInner->generic_front(d); }
  Generic::Ref generic_back(const Deviant& d) const override { return fInner->generic_back(d); }
  Generic::IteratorIntf* generic_begin(const Deviant& d) const override { return fInner->generic_begin(d); }
  Generic::IteratorIntf* generic_end(const Deviant& d) const override { return fInner->generic_end(d); }
  uint32_t generic_size(const Deviant& d) const override { return fInner->generic_size(d); }
  bool generic_empty(const Deviant& d) const override { return fInner->generic_empty(d); }
  void generic_clear(const Deviant& d) override;
  void generic_insert(const Deviant& d, int index, Generic::Ref ref) override;
  Generic::IteratorIntf* generic_insert(const Deviant& d, Generic::IteratorIntf* position, Generic::Ref ref) override;
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* position) override;
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override;
  void generic_erase(const Deviant& d, int index) override;
  void generic_pop_back(const Deviant& d) override;
  void generic_pop_front(const Deviant& d) override;
  void generic_push_back(const Deviant& d, Generic::Ref ref) override;
  void generic_push_front(const Deviant& d, Generic::Ref ref) override;
  void generic_set(const Deviant& d, int index, Generic::Ref ref) override;
  uint32_t generic_remove(const Deviant& d, Generic::Ref ref) override;
  bool generic_contains(const Deviant& d, Generic::Ref ref) const override {
    return fInner->generic_contains(d, std::move(ref));
  }
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override {
    return fInner->getSequenceLumoName(immutableSequence, immutableElements);
  }
  bool specialized_equal(const Deviant& d, const Generic::SequenceIntf* other, const Deviant& otherDeviant,
                         bool& handled) const override {
    return fInner->specialized_equal(d, other, otherDeviant, handled);
  }
  bool generic_direct(const Deviant& d, Generic::DirectList& out) const override {
    return fInner->generic_direct(d, out);
  }
  // As for the raw view: every element of other is checked before the view
  // is cleared.
  void specialized_assign(const Deviant& d, const Generic::SequenceIntf* other, const Deviant& otherDeviant,
                          bool& handled) override;

 private:
  // Refuses an element that is no class object, lies in another model or
  // does not exist in d (its opposite end could not be kept there).
  void refuseUnlinkable(const Deviant& d, const Generic::Ref& ref) const;
  // Adds ref at index (-1: at the end) unless present; then links it.
  void add(const Deviant& d, int index, const Generic::Ref& ref);
  // Gives the element's opposite end the owner / takes the owner away.
  void link(const Deviant& d, const Generic::Ref& ref) const;
  void unlink(const Deviant& d, const Generic::Ref& ref) const;

  Object fOwner;
  Generic::SmartPtr<Generic::SequenceIntf> fInner;
  const IntrospectiveMethods* fOppositeRecord;
  unsigned int fOppositeId;
  bool fOppositeIsSingleValued;
};

// A single-valued end as a sequence of zero or one element, read and written
// through the class record by property id: adding sets the end (only-form,
// replacing what it held), removing the element it holds clears it
// (only-form). Keeps its object alive.
// The element single-valued end (record, propertyId) of object holds in d,
// read through the class record; a null Ref when the end is empty.
NIMBA_EXPORT Generic::Ref singleEndValue(const NSInterface::ClassObjectIntf* object, const Deviant& d,
                                         const IntrospectiveMethods* record, unsigned int propertyId);

class NIMBA_EXPORT GenericPropertyToSequenceProxy
    : public VisitChain<SequenceProxy, GenericPropertyToSequenceProxy, SequenceProxy, Generic::SequenceIntf,
                        ReferenceCountingIntf> {
 public:
  GenericPropertyToSequenceProxy(const ImmutableClassObject& object, const IntrospectiveMethods* record,
                                 unsigned int propertyId, int flag);
  ~GenericPropertyToSequenceProxy() override;

  unsigned int getPropertyId() const { return fPropertyId; }
  int getFlag() const { return fFlag; }

  Generic::Ref generic_at(const Deviant& d, int index) const override;
  Generic::Ref generic_front(const Deviant& d) const override { return generic_at(d, 0); }
  Generic::Ref generic_back(const Deviant& d) const override { return generic_at(d, 0); }
  Generic::IteratorIntf* generic_begin(const Deviant& d) const override;
  Generic::IteratorIntf* generic_end(const Deviant& d) const override;
  uint32_t generic_size(const Deviant& d) const override { return value(d).isNull() ? 0u : 1u; }
  bool generic_empty(const Deviant& d) const override { return value(d).isNull(); }
  bool generic_contains(const Deviant& d, Generic::Ref ref) const override;
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override;
  void generic_clear(const Deviant& d) override;
  void generic_insert(const Deviant& d, int index, Generic::Ref ref) override;
  Generic::IteratorIntf* generic_insert(const Deviant& d, Generic::IteratorIntf* position, Generic::Ref ref) override;
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* position) override;
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override;
  void generic_erase(const Deviant& d, int index) override;
  void generic_pop_back(const Deviant& d) override;
  void generic_pop_front(const Deviant& d) override;
  void generic_push_back(const Deviant& d, Generic::Ref ref) override;
  void generic_push_front(const Deviant& d, Generic::Ref ref) override;
  void generic_set(const Deviant& d, int index, Generic::Ref ref) override;
  uint32_t generic_remove(const Deviant& d, Generic::Ref ref) override;

  // The end's element in d; a null Ref when the end is empty.
  Generic::Ref value(const Deviant& d) const;

 private:
  void put(const Deviant& d, const Generic::Ref& ref);
  void clearEnd(const Deviant& d);
  NSInterface::ClassObjectIntf* object() const;

  ImmutableClassObject fObject;
  const IntrospectiveMethods* fRecord;
  unsigned int fPropertyId;
  int fFlag;
};

}  // namespace NIMBA
