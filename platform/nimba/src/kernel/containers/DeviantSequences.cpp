#include "nimba/kernel/containers/sequence/DeviantSequences.h"

#include <string>
#include <vector>

#include "nimba/NIMBA/Sequence.h"

namespace NIMBA {

using Generic::IteratorIntf;
using Generic::Ref;
using Generic::SequenceIntf;
using Generic::SmartPtr;
using NSInterface::ClassObjectIntf;

namespace {

// Tests the function pointer before it is called, so a record without the operation fails with a
// message that names it, such as "the class record has no getSingleValued operation", rather than
// calling through null.
template <class F>
F operationOf(F fn, const char* name) {
  if (fn == nullptr) {
    std::string message = std::string("the class record has no ") + name + " operation";
    fail(kDeviantSequencePath, 30, message.c_str());
  }
  return fn;
}

// Returns its argument so that constructors can check the record inside their initializer lists;
// the methods then use the stored pointer without a null test.
const IntrospectiveMethods* checkedRecord(const IntrospectiveMethods* record) {
  if (record == nullptr) fail(kDeviantSequencePath, 36, kNoMessageText);
  return record;
}

ClassObjectIntf* classObjectOf(const Ref& ref) {
  return const_cast<ClassObjectIntf*>(
      visitorCast<ClassObjectIntf>(static_cast<const ReferenceCountingIntf*>(ref.object())));
}

// The element of ref, refused when it is no class object.
ClassObjectIntf* elementOf(const Ref& ref) {
  ClassObjectIntf* element = classObjectOf(ref);
  if (element == nullptr) fail(kDeviantSequencePath, 47, kNullRefText);
  return element;
}

}  // namespace

// Falls back to the object itself when it has no separate record to read in d.
const ClassObjectIntf* readRecordOf(const ClassObjectIntf* object, const Deviant& d) {
  const ClassObjectIntf* record = object->getReadDeviantI(d, object);
  return record ? record : object;
}

// The answer can be another object than the one passed in, so callers fetch the list again from it
// instead of changing the list they read.
ClassObjectIntf* writeRecordOf(ClassObjectIntf* object, const Deviant& d) {
  ClassObjectIntf* record = object->getWriteDeviantI(d, static_cast<const ClassObjectIntf*>(object));
  return record ? record : object;
}

void refuseOtherModel(const Deviant& d, const Ref& element) {
  if (d.isInDifferentModel(element.deviant(), nullptr, 0)) fail(kDeviantSequencePath, 56, kCrossModelText);
}

// The model check comes first. Validity is tested only for class objects and only when d itself is
// valid; an element that is no class object passes here and is left to the caller's other checks.
void refuseUnlinkableElement(const Deviant& d, const Ref& element) {
  refuseOtherModel(d, element);
  const ClassObjectIntf* object = classObjectOf(element);
  if (object != nullptr && d.isValid() && !object->deviant_isValid(d)) fail(kDeviantSequencePath, 52, kAbsentValueText);
}

// Counts steps from the start, so the cost grows with the position. The end is a position too: in
// a list of three elements the end iterator gives 3.
int positionIndex(const SequenceIntf* s, const Deviant& d, const IteratorIntf* position) {
  if (position == nullptr) fail(kDeviantSequencePath, 63, kNoMessageText);
  SmartPtr<IteratorIntf> at(s->generic_begin(d));
  SmartPtr<IteratorIntf> end(s->generic_end(d));
  int index = 0;
  for (;;) {
    // This test must come before the one for the end, or the end iterator itself would be refused.
    if (at->generic_equals(position)) return index;
    if (at->generic_equals(end.get())) fail(kDeviantSequencePath, 69, "iterator is not a position of this sequence");
    at->generic_next();
    ++index;
  }
}

// Makes no bounds check of its own, so index must not exceed the size. Callers pass an index that
// positionIndex found, which still fits after an erase: with the last of three elements gone, 2 is
// the end.
IteratorIntf* iteratorAt(const SequenceIntf* s, const Deviant& d, int index) {
  IteratorIntf* at = s->generic_begin(d);
  for (int i = 0; i < index; ++i) at->generic_next();
  return at;
}

// The position becomes an index before the change and a new iterator is made from that index
// afterwards, so the result does not rest on an iterator from before the write. When the sequence
// ignores a duplicate, the result names whatever already stands at that index.
IteratorIntf* insertAtPosition(SequenceIntf* s, const Deviant& d, IteratorIntf* position, Ref ref) {
  int index = positionIndex(s, d, position);
  s->generic_insert(d, index, std::move(ref));
  return iteratorAt(s, d, index);
}

// The result names the element that followed the erased one: erasing B from [A, B, C] uses index
// 1, where C then stands.
IteratorIntf* eraseAtPosition(SequenceIntf* s, const Deviant& d, IteratorIntf* position) {
  int index = positionIndex(s, d, position);
  s->generic_erase(d, index);
  return iteratorAt(s, d, index);
}

IteratorIntf* eraseRange(SequenceIntf* s, const Deviant& d, IteratorIntf* first, IteratorIntf* last) {
  int from = positionIndex(s, d, first);
  int to = positionIndex(s, d, last);
  // The elements are copied first because each removal shifts the indexes. For [A, B, C, D] with
  // from 1 and to 3, B and C are removed by element and the result stands at index 1, now D.
  std::vector<Ref> elements = Generic::elementsOf(s, d);
  for (int i = from; i < to; ++i) s->generic_remove(d, elements[i]);
  return iteratorAt(s, d, from);
}

// ---------------------------------------------------------------- raw view

GenericDeviantSequence::GenericDeviantSequence(ClassObjectIntf* object, const Deviant& d,
                                               const IntrospectiveMethods* record, unsigned int propertyId,
                                               const ListRoute* route)
    : fObject(object),
      fDeviant(d),
      fRecord(checkedRecord(record)),
      fPropertyId(propertyId),
      fSparse(nullptr),
      fRoute(route) {
  if (object == nullptr) fail(kDeviantSequencePath, 96, kNullRefText);
}

GenericDeviantSequence::GenericDeviantSequence(Generic::ViewRecipe&& recipe)
    : fObject(std::move(recipe.object)),
      fDeviant(recipe.deviant),
      fRecord(recipe.record),
      fPropertyId(recipe.id),
      fSparse(nullptr),
      fRoute(recipe.route) {
  recipe.kind = nullptr;
}

GenericDeviantSequence::GenericDeviantSequence(ClassObjectIntf* object, const Deviant& d, const SparseLists* lists)
    : fObject(object), fDeviant(d), fRecord(nullptr), fPropertyId(0), fSparse(lists), fRoute(nullptr) {
  if (object == nullptr) fail(kDeviantSequencePath, 96, kNullRefText);
  if (lists == nullptr) fail(kDeviantSequencePath, 36, kNoMessageText);
}

GenericDeviantSequence::~GenericDeviantSequence() {}

SequenceIntf* GenericDeviantSequence::listOf(ClassObjectIntf* record, const Deviant& d, bool forWrite) const {
  if (fSparse != nullptr) return forWrite ? fSparse->obtain(record) : readSparseList(record, fSparse);
  return storedListOf(record, d, fRecord, fPropertyId, fRoute);
}

SequenceIntf* readSparseList(const ClassObjectIntf* record, const SparseLists* lists) {
  SequenceIntf* list = lists->find(record);
  return list ? list : lists->none();
}

SequenceIntf* storedListOf(ClassObjectIntf* record, const Deviant& d, const IntrospectiveMethods* methods,
                           unsigned int propertyId, const ListRoute* route) {
  if (route != nullptr && route->fromRecord != nullptr)
    if (SequenceIntf* routed = route->fromRecord(record, d)) return routed;
  Sequence<Object> list = operationOf(methods->fGetMultiValued, "getMultiValued")(record, d, propertyId, false);
  // The list lives in the record; the handle holds no count that keeps it.
  if (list.isNull()) refuseNullSequence();
  return list.getIntf();
}

SequenceIntf* readRecordListOf(const ClassObjectIntf* object, const Deviant& d, const IntrospectiveMethods* methods,
                               unsigned int propertyId, const ListRoute* route) {
  return storedListOf(const_cast<ClassObjectIntf*>(readRecordOf(object, d)), d, methods, propertyId, route);
}

bool readRawViewInPlaceAnew(const Generic::ViewRecipe& recipe, const Deviant& d, Generic::DirectList& out) {
  const ListRoute* route = recipe.route;
  if (route != nullptr && route->keepPlainRead != nullptr && route->keepPlainRead(recipe.object.get(), d, recipe)) {
    out.alive = recipe.readLife;
    out.elementClass = *recipe.readClass;
    return true;
  }
  return readRawViewList(recipe, d)->generic_direct(d, out);
}

SequenceIntf* makeRawView(Generic::ViewRecipe&& recipe) { return new GenericDeviantSequence(std::move(recipe)); }

const Generic::ViewRecipeKind kRawViewRecipe = {&readRawViewInPlace, &makeRawView, &readRawViewList, true};

SequenceIntf* GenericDeviantSequence::readList(const Deviant& d) const {
  return listOf(const_cast<ClassObjectIntf*>(readRecordOf(fObject.get(), d)), d, false);
}

SequenceIntf* GenericDeviantSequence::writeList(const Deviant& d) const {
  return listOf(writeRecordOf(fObject.get(), d), d, true);
}

SequenceIntf* GenericDeviantSequence::readListTaking(const Deviant& d, const Ref& ref) const {
  // The elements of sparse lists need not be objects of a model (tool infos
  // are values): only the list's own checks apply.
  if (fSparse == nullptr) refuseUnlinkableElement(d, ref);
  SequenceIntf* read = readList(d);
  read->generic_contains(d, ref);  // refuses a null element or one of another type
  return read;
}

// ref is moved only after the check has used it. The write record is asked for last, so a refused
// element does not get that far.
void GenericDeviantSequence::generic_push_back(const Deviant& d, Ref ref) {
  readListTaking(d, ref);
  writeList(d)->generic_push_back(d, std::move(ref));
}

void GenericDeviantSequence::generic_push_front(const Deviant& d, Ref ref) {
  readListTaking(d, ref);
  writeList(d)->generic_push_front(d, std::move(ref));
}

void GenericDeviantSequence::generic_insert(const Deviant& d, int index, Ref ref) {
  // The negative test below comes before the cast to unsigned. With three elements, index 3 passes
  // as the end, while 4 goes to generic_at to be refused.
  SequenceIntf* read = readListTaking(d, ref);
  // The end is a place to insert at; any other index must name an element.
  if (index < 0 || static_cast<uint32_t>(index) > read->generic_size(d)) read->generic_at(d, index);
  writeList(d)->generic_insert(d, index, std::move(ref));
}

void GenericDeviantSequence::generic_set(const Deviant& d, int index, Ref ref) {
  // The lookup is made for its index check alone. Replacing needs an element that exists, so the
  // end is no valid index here, unlike in generic_insert.
  readListTaking(d, ref)->generic_at(d, index);
  writeList(d)->generic_set(d, index, std::move(ref));
}

void GenericDeviantSequence::generic_erase(const Deviant& d, int index) {
  readList(d)->generic_at(d, index);
  writeList(d)->generic_erase(d, index);
}

void GenericDeviantSequence::generic_pop_back(const Deviant& d) {
  // Should the list refuse this read, the write record is not asked for.
  readList(d)->generic_back(d);
  writeList(d)->generic_pop_back(d);
}

void GenericDeviantSequence::generic_pop_front(const Deviant& d) {
  readList(d)->generic_front(d);
  writeList(d)->generic_pop_front(d);
}

uint32_t GenericDeviantSequence::generic_remove(const Deviant& d, Ref ref) {
  readList(d)->generic_contains(d, ref);  // refuses a null element or one of another type
  return writeList(d)->generic_remove(d, std::move(ref));
}

void GenericDeviantSequence::specialized_assign(const Deviant& d, const SequenceIntf* other,
                                                const Deviant& otherDeviant, bool&) {
  for (const Ref& element : Generic::elementsOf(other, otherDeviant)) readListTaking(d, element);
}

IteratorIntf* GenericDeviantSequence::generic_insert(const Deviant& d, IteratorIntf* position, Ref ref) {
  // The position belongs to the list as read, so its index is found there before writeList, which
  // may answer another list. The returned iterator walks the written list.
  int index = positionIndex(readListTaking(d, ref), d, position);
  SequenceIntf* list = writeList(d);
  list->generic_insert(d, index, std::move(ref));
  return iteratorAt(list, d, index);
}

IteratorIntf* GenericDeviantSequence::generic_erase(const Deviant& d, IteratorIntf* position) {
  SequenceIntf* read = readList(d);
  int index = positionIndex(read, d, position);
  read->generic_at(d, index);  // the end is no element to erase
  SequenceIntf* list = writeList(d);
  list->generic_erase(d, index);
  return iteratorAt(list, d, index);
}

IteratorIntf* GenericDeviantSequence::generic_erase(const Deviant& d, IteratorIntf* first, IteratorIntf* last) {
  SequenceIntf* read = readList(d);
  int from = positionIndex(read, d, first);
  int to = positionIndex(read, d, last);
  SequenceIntf* list = writeList(d);
  // Erases at the same index each time because the later elements move down. For [A, B, C, D] with
  // from 1 and to 3, index 1 is erased twice, taking B and then C, and D ends up at 1.
  for (int i = from; i < to; ++i) list->generic_erase(d, from);
  return iteratorAt(list, d, from);
}

// ---------------------------------------------------------------- association view

GenericAssociationSequence::GenericAssociationSequence(const Object& owner, SequenceIntf* inner,
                                                       const IntrospectiveMethods* oppositeRecord,
                                                       unsigned int oppositeId, bool oppositeIsSingleValued)
    : fOwner(owner),
      fInner(inner),
      fOppositeRecord(checkedRecord(oppositeRecord)),
      fOppositeId(oppositeId),
      fOppositeIsSingleValued(oppositeIsSingleValued) {
  if (inner == nullptr) refuseNullSequence();
}

GenericAssociationSequence::~GenericAssociationSequence() {}

// Puts the owner into the element's opposite end in d: it is set when that end is single-valued,
// else appended to the end's list. The inner list is not touched here; add changes it afterwards.
void GenericAssociationSequence::link(const Deviant& d, const Ref& ref) const {
  ClassObjectIntf* element = elementOf(ref);
  Object owner(fOwner.getIntf(), d);
  if (fOppositeIsSingleValued) {
    operationOf(fOppositeRecord->fSetOnlySingleValued, "setOnlySingleValued")(element, d, fOppositeId, owner);
  } else {
    Sequence<Object> raw =
        operationOf(fOppositeRecord->fGetOnlyMultiValued, "getOnlyMultiValued")(element, d, fOppositeId, false);
    raw.push_back(owner);
  }
}

// The reverse of link, used by generic_remove before the list drops the element and by add when
// the list refuses it. Where link fails on an element that is no class object, this returns
// quietly so that a removal can go on.
void GenericAssociationSequence::unlink(const Deviant& d, const Ref& ref) const {
  // An element absent in d has no opposite end there to clear.
  ClassObjectIntf* element = classObjectOf(ref);
  if (element == nullptr || !element->deviant_isValid(d)) return;
  Object owner(fOwner.getIntf(), d);
  if (fOppositeIsSingleValued) {
    // Only an end that still names the owner is cleared.
    Object held = operationOf(fOppositeRecord->fGetSingleValued, "getSingleValued")(element, d, fOppositeId);
    const ReferenceCountingIntf* heldObject = held.getIntf();
    const ReferenceCountingIntf* ownerObject = fOwner.getIntf();
    // Both pointers have the same base type, so this compares object identity. If the element now
    // names owner B, unlinking it from owner A leaves B in place.
    if (heldObject == nullptr || heldObject != ownerObject) return;
    operationOf(fOppositeRecord->fRemoveOnlySingleValued, "removeOnlySingleValued")(element, d, fOppositeId);
  } else {
    Sequence<Object> raw =
        operationOf(fOppositeRecord->fGetOnlyMultiValued, "getOnlyMultiValued")(element, d, fOppositeId, false);
    raw.remove(owner);
  }
}

void GenericAssociationSequence::refuseUnlinkable(const Deviant& d, const Ref& ref) const {
  // Called only for its failure: link needs a class object to write to, so null or another kind of
  // object is refused at once.
  elementOf(ref);
  refuseUnlinkableElement(d, ref);
}

// Every refusal comes before the first write, so that a refused add leaves no
// record of its own in d and no undo step: the element and the index are
// checked on the list as read, then the opposite end (which makes its own
// checks, a containment cycle among them, before it writes) takes the owner,
// and only then does the list take the element.
void GenericAssociationSequence::add(const Deviant& d, int index, const Ref& ref) {
  refuseUnlinkable(d, ref);
  // A duplicate ends the add here, before the opposite end would be given the owner a second time.
  if (fInner->generic_contains(d, ref)) return;
  // An index past the end fails as the list's own lookup fails there.
  if (index > 0 && static_cast<uint32_t>(index) > fInner->generic_size(d)) fInner->generic_at(d, index);
  link(d, ref);
  try {
    if (index < 0)
      fInner->generic_push_back(d, ref);
    else
      fInner->generic_insert(d, index, ref);
  } catch (...) {
    // The opposite end was already written, so the link is taken back to keep both ends in
    // agreement; the caller still gets the list's exception.
    unlink(d, ref);
    throw;
  }
}

// Makes the element checks of add for the whole sequence, without linking or storing anything.
void GenericAssociationSequence::specialized_assign(const Deviant& d, const SequenceIntf* other,
                                                    const Deviant& otherDeviant, bool&) {
  for (const Ref& element : Generic::elementsOf(other, otherDeviant)) {
    refuseUnlinkable(d, element);
    fInner->generic_contains(d, element);  // refuses an element the list cannot hold
  }
}

// For add, -1 means append and 0 means the front.
void GenericAssociationSequence::generic_push_back(const Deviant& d, Ref ref) { add(d, -1, ref); }
void GenericAssociationSequence::generic_push_front(const Deviant& d, Ref ref) { add(d, 0, ref); }
void GenericAssociationSequence::generic_insert(const Deviant& d, int index, Ref ref) {
  // add takes a negative index for the end; a caller's negative index is refused.
  if (index < 0) fail(kDeviantSequencePath, 112, kIndexNegativeText);
  add(d, index, ref);
}

IteratorIntf* GenericAssociationSequence::generic_insert(const Deviant& d, IteratorIntf* position, Ref ref) {
  // Passes this view, not the inner list, so that the insertion goes through add and links the
  // opposite end. The iterator erases below do the same to reach unlink.
  return insertAtPosition(this, d, position, std::move(ref));
}

// The answer is 1 when the element was in the inner list and is no longer there after the removal,
// else 0.
uint32_t GenericAssociationSequence::generic_remove(const Deviant& d, Ref ref) {
  if (!fInner->generic_contains(d, ref)) return 0;
  unlink(d, ref);
  fInner->generic_remove(d, ref);
  // Gone from the view, also when the inner list keeps it for another view
  // (a loop edge stays in the edge list for its other end).
  return fInner->generic_contains(d, ref) ? 0u : 1u;
}

void GenericAssociationSequence::generic_erase(const Deviant& d, int index) {
  // generic_at refuses a bad index, and the element it gives is needed because unlinking and
  // removal work by element.
  Ref ref = fInner->generic_at(d, index);
  generic_remove(d, ref);
}

IteratorIntf* GenericAssociationSequence::generic_erase(const Deviant& d, IteratorIntf* position) {
  return eraseAtPosition(this, d, position);
}

IteratorIntf* GenericAssociationSequence::generic_erase(const Deviant& d, IteratorIntf* first, IteratorIntf* last) {
  return eraseRange(this, d, first, last);
}

void GenericAssociationSequence::generic_clear(const Deviant& d) {
  // Walks a copy of the elements, since each removal changes the inner list. Taking them out one
  // by one also clears their opposite ends.
  for (const Ref& ref : Generic::elementsOf(fInner.get(), d)) generic_remove(d, ref);
}

void GenericAssociationSequence::generic_pop_back(const Deviant& d) { generic_remove(d, fInner->generic_back(d)); }
void GenericAssociationSequence::generic_pop_front(const Deviant& d) { generic_remove(d, fInner->generic_front(d)); }

// An element already present anywhere changes nothing, as in the stored lists.
// Otherwise the new element goes in before the old one (undone when its
// opposite end refuses it) and the old one leaves: a refusal finds the view
// as it was.
void GenericAssociationSequence::generic_set(const Deviant& d, int index, Ref ref) {
  refuseUnlinkable(d, ref);
  // Fetched before the insertion moves it. A bad index is thus refused even when ref is already in
  // the list.
  Ref old = fInner->generic_at(d, index);
  if (fInner->generic_contains(d, ref)) return;
  // The insertion pushes the old element one place on, so it is then removed by element, not by
  // index. Setting X at 1 in [A, B, C] gives [A, X, B, C] and then [A, X, C].
  add(d, index, ref);
  generic_remove(d, old);
}

// ---------------------------------------------------------------- single end as a sequence

namespace {

// The one position of a single-end view: its element, or past the end.
class SingleEndIterator
    : public VisitChain<IteratorProxy, SingleEndIterator, IteratorProxy, Generic::IteratorIntf, ReferenceCountingIntf> {
 public:
  explicit SingleEndIterator(Ref element) : fElement(std::move(element)) {}
  Ref generic_deref(const Deviant& d) const override {
    if (fElement.isNull()) fail(kDeviantSequencePath, 232, kIndexOutOfBoundsText);
    return fElement.boundTo(d);
  }
  // An empty reference is the past-the-end state, so a further step changes nothing. The element
  // is forgotten, and generic_previous does not bring it back.
  void generic_next() override { fElement = Ref(); }
  void generic_previous() override {}
  IteratorIntf* generic_clone() const override { return new SingleEndIterator(fElement); }
  // Compares the elements held, not the views they came from. Two end iterators are equal, and for
  // an empty property generic_begin equals generic_end, which lets a loop stop at once.
  bool generic_equals(const IteratorIntf* other) const override {
    const SingleEndIterator* same = visitorCast<SingleEndIterator>(other);
    return same != nullptr && same->fElement.object() == fElement.object();
  }

 private:
  Ref fElement;
};

}  // namespace

GenericPropertyToSequenceProxy::GenericPropertyToSequenceProxy(const ImmutableClassObject& object,
                                                               const IntrospectiveMethods* record,
                                                               unsigned int propertyId, int flag)
    : fObject(object), fRecord(checkedRecord(record)), fPropertyId(propertyId), fFlag(flag) {
  if (object.isNull()) fail(kDeviantSequencePath, 253, kNullRefText);
}

GenericPropertyToSequenceProxy::~GenericPropertyToSequenceProxy() {}

ClassObjectIntf* GenericPropertyToSequenceProxy::object() const { return fObject.getIntf(); }

Ref singleEndValue(const ClassObjectIntf* object, const Deviant& d, const IntrospectiveMethods* record,
                   unsigned int propertyId) {
  Object held = operationOf(record->fGetSingleValued, "getSingleValued")(object, d, propertyId);
  if (held.isNull()) return Ref();
  return Ref(held.getIntf(), d, &Generic::manageObjectRef, nullptr);
}

Ref GenericPropertyToSequenceProxy::value(const Deviant& d) const {
  return singleEndValue(object(), d, fRecord, fPropertyId);
}

// Only index 0 with a value present passes; an empty end refuses 0 as well. generic_erase and
// generic_set call this just for that check.
Ref GenericPropertyToSequenceProxy::generic_at(const Deviant& d, int index) const {
  Ref held = value(d);
  if (index != 0 || held.isNull()) fail(kDeviantSequencePath, 268, kIndexOutOfBoundsText);
  return held;
}

IteratorIntf* GenericPropertyToSequenceProxy::generic_begin(const Deviant& d) const {
  return new SingleEndIterator(value(d));
}
IteratorIntf* GenericPropertyToSequenceProxy::generic_end(const Deviant&) const { return new SingleEndIterator(Ref()); }

// The common path of the push, insert and set methods. A different value already held is no reason
// to refuse, as the view has a single place.
void GenericPropertyToSequenceProxy::put(const Deviant& d, const Ref& ref) {
  Object element(visitorCast<NSInterface::ObjectIntf>(ref.object()), d);
  if (element.isNull()) fail(kDeviantSequencePath, 279, kNullRefText);
  // Putting the element that is already there makes no write.
  if (value(d).object() == ref.object()) return;
  operationOf(fRecord->fSetOnlySingleValued, "setOnlySingleValued")(object(), d, fPropertyId, element);
}

// Clearing an empty end does nothing, whereas the pop methods go through generic_erase by index
// and fail on an empty end.
void GenericPropertyToSequenceProxy::clearEnd(const Deviant& d) {
  if (value(d).isNull()) return;
  operationOf(fRecord->fRemoveOnlySingleValued, "removeOnlySingleValued")(object(), d, fPropertyId);
}

void GenericPropertyToSequenceProxy::generic_clear(const Deviant& d) { clearEnd(d); }
void GenericPropertyToSequenceProxy::generic_pop_back(const Deviant& d) { generic_erase(d, 0); }
void GenericPropertyToSequenceProxy::generic_pop_front(const Deviant& d) { generic_erase(d, 0); }
void GenericPropertyToSequenceProxy::generic_push_back(const Deviant& d, Ref ref) { put(d, ref); }
void GenericPropertyToSequenceProxy::generic_push_front(const Deviant& d, Ref ref) { put(d, ref); }

void GenericPropertyToSequenceProxy::generic_insert(const Deviant& d, int index, Ref ref) {
  // Both 0 and 1 lead to the same single place, whether or not the end is filled.
  if (index < 0 || index > 1) fail(kDeviantSequencePath, 292, kIndexOutOfBoundsText);
  put(d, ref);
}

// The position is ignored, since there is only one place to insert at.
IteratorIntf* GenericPropertyToSequenceProxy::generic_insert(const Deviant& d, IteratorIntf*, Ref ref) {
  put(d, ref);
  return generic_begin(d);
}

IteratorIntf* GenericPropertyToSequenceProxy::generic_erase(const Deviant& d, IteratorIntf* position) {
  if (position == nullptr) fail(kDeviantSequencePath, 302, kNoMessageText);
  // Fails when the position is past the end. The removal after it acts only if this element is
  // still the property's value.
  Ref at = position->generic_deref(d);
  generic_remove(d, at);
  return generic_end(d);
}

IteratorIntf* GenericPropertyToSequenceProxy::generic_erase(const Deviant& d, IteratorIntf* first, IteratorIntf* last) {
  // With at most one element, the range is empty when first equals last; otherwise it holds the
  // element of first. A null first counts as an empty range.
  if (first != nullptr && !first->generic_equals(last)) generic_remove(d, first->generic_deref(d));
  return generic_end(d);
}

void GenericPropertyToSequenceProxy::generic_erase(const Deviant& d, int index) {
  generic_at(d, index);
  clearEnd(d);
}

void GenericPropertyToSequenceProxy::generic_set(const Deviant& d, int index, Ref ref) {
  // Needs a value to replace: setting index 0 on an empty end fails, while generic_push_back would
  // fill it.
  generic_at(d, index);
  put(d, ref);
}

bool GenericPropertyToSequenceProxy::generic_contains(const Deviant& d, Ref ref) const {
  // The null test is needed because an empty ref would otherwise compare equal to an empty end.
  return !ref.isNull() && value(d).object() == ref.object();
}

const char* GenericPropertyToSequenceProxy::getSequenceLumoName(bool immutableSequence, bool immutableElements) const {
  return sequenceLumoName<ClassObject>(immutableSequence, immutableElements);
}

uint32_t GenericPropertyToSequenceProxy::generic_remove(const Deviant& d, Ref ref) {
  // An element that is no longer the property's value gives 0, and the value that took its place
  // is kept.
  if (!generic_contains(d, ref)) return 0;
  operationOf(fRecord->fRemoveOnlySingleValued, "removeOnlySingleValued")(object(), d, fPropertyId);
  return 1;
}

}  // namespace NIMBA
