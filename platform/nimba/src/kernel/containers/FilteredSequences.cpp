#include "nimba/kernel/containers/sequence/CombinedSequence.h"

#include <typeinfo>

#include "nimba/kernel/containers/sequence/DeviantSequences.h"

namespace NIMBA {

using Generic::IteratorIntf;
using Generic::Ref;
using Generic::SequenceIntf;
using Generic::SmartPtr;

namespace filtered_sequence_internal {

// The closure travels as void*, so it has to be cast back to its own type before delete can run
// the right destructor.
void destroyEmptyClosure(void* closure) { delete static_cast<EmptyClosure*>(closure); }

namespace {

// A position of a filtered view: the inner position of an element the view
// shows, or the inner end. Keeps the view alive. The view's end needs no
// second inner end to stop at: it has none (and is at the end).
class FilteredIterator
    : public VisitChain<IteratorProxy, FilteredIterator, IteratorProxy, Generic::IteratorIntf, ReferenceCountingIntf> {
 public:
  // Takes over both inner iterators. The const_cast is needed because counting a reference changes
  // the owner. Until settle has run, the position may still rest on an element the view drops.
  FilteredIterator(const GenericFilteredSequence* owner, IteratorIntf* at, IteratorIntf* end, const Deviant& d)
      : fOwner(const_cast<GenericFilteredSequence*>(owner)), fAt(at), fEnd(end), fDeviant(d) {}

  // Moves past the elements the view leaves out, keeping the converted
  // element of the position it stops at.
  void settle() {
    fShown = Ref();
    if (fOwner->getPolicy()->flag & kDropsNone) return;
    while (!atEnd()) {
      fShown = fOwner->toView(fAt->generic_deref(fDeviant));
      if (!fShown.isNull()) return;
      fAt->generic_next();
    }
  }
  Ref generic_deref(const Deviant& d) const override {
    if (fOwner->getPolicy()->flag & kDropsNone) {
      if (atEnd()) fail(kFilteredSequencePath, 44, kIndexOutOfBoundsText);
      return fAt->generic_deref(d);
    }
    if (fShown.isNull()) fail(kFilteredSequencePath, 44, kIndexOutOfBoundsText);
    return fShown.boundTo(d);
  }
  ReferenceCountingIntf* generic_peek(const Deviant& d) const override {
    if (fOwner->getPolicy()->flag & kDropsNone) return atEnd() ? nullptr : fAt->generic_peek(d);
    // A converted element that is no object reference is read through deref.
    return fShown.manager() == &Generic::manageObjectRef ? fShown.object() : nullptr;
  }
  void generic_next() override {
    if (atEnd()) return;
    fAt->generic_next();
    settle();
  }
  void generic_previous() override {}
  IteratorIntf* generic_clone() const override {
    FilteredIterator* copy =
        new FilteredIterator(fOwner.get(), fAt->generic_clone(), fEnd ? fEnd->generic_clone() : nullptr, fDeviant);
    copy->fShown = fShown;
    return copy;
  }
  bool generic_equals(const IteratorIntf* other) const override {
    const FilteredIterator* same = visitorCast<FilteredIterator>(other);
    return same != nullptr && same->fOwner->identity() == fOwner->identity() && fAt->generic_equals(same->fAt.get());
  }
  IteratorIntf* inner() const { return fAt.get(); }

 private:
  bool atEnd() const { return !fEnd || fAt->generic_equals(fEnd.get()); }

  SmartPtr<GenericFilteredSequence> fOwner;
  SmartPtr<IteratorIntf> fAt;
  SmartPtr<IteratorIntf> fEnd;
  Deviant fDeviant;
  Ref fShown;  // the element at fAt as the view shows it; null at the end
};

}  // namespace

GenericFilteredSequence::GenericFilteredSequence(SequenceIntf* inner, const FilterPolicy* policy, void* closure,
                                                 const Deviant& d)
    : fInner(inner),
      fPolicy(policy),
      fClosure(closure),
      fDeviant(d),
      fBeginCache(nullptr),
      fEndCache(nullptr),
      fIdentity(reinterpret_cast<uintptr_t>(this)) {
  if (inner == nullptr) refuseNullSequence();
}

GenericFilteredSequence::~GenericFilteredSequence() {
  // The cached iterators go while fInner is still held, since members are released only after this
  // body.
  delete fBeginCache;
  delete fEndCache;
  if (fPolicy && fPolicy->destroyClosure) fPolicy->destroyClosure(fClosure);
}

void GenericFilteredSequence::update_begin_end_cache(const Deviant& d) {
  // Each replacement is obtained before its predecessor is deleted. If either call throws, the
  // field still holds null or a live iterator that the destructor can delete.
  IteratorIntf* begin = fInner->generic_begin(d);
  delete fBeginCache;
  fBeginCache = begin;
  IteratorIntf* end = fInner->generic_end(d);
  delete fEndCache;
  fEndCache = end;
}

IteratorIntf* GenericFilteredSequence::generic_begin(const Deviant& d) const {
  // The start must be settled because the first inner elements may be dropped: over x, A with x
  // dropped, the view begins at inner position 1.
  return settledIterator(new FilteredIterator(this, fInner->generic_begin(d), fInner->generic_end(d), d));
}

IteratorIntf* GenericFilteredSequence::generic_end(const Deviant& d) const {
  return new FilteredIterator(this, fInner->generic_end(d), nullptr, d);
}

bool GenericFilteredSequence::generic_direct(const Deviant& d, Generic::DirectList& out) const {
  if (fPolicy->shown == nullptr || (fPolicy->flag & kDropsNone) || !fInner->generic_direct(d, out)) return false;
  out.shown = fPolicy->shown;
  out.context = fPolicy->shownContext != nullptr ? fPolicy->shownContext(fClosure) : fClosure;
  out.viewIdentity = fIdentity;
  out.view = const_cast<GenericFilteredSequence*>(this);
  return true;
}

namespace {
// Calls shown(element) for each inner element in d the view shows, in order,
// until it answers true.
template <class Shown>
void walkShown(const GenericFilteredSequence& view, const Deviant& d, Shown shown) {
  SmartPtr<IteratorIntf> at(view.getInner()->generic_begin(d));
  SmartPtr<IteratorIntf> end(view.getInner()->generic_end(d));
  for (; !at->generic_equals(end.get()); at->generic_next()) {
    Ref element = view.toView(at->generic_deref(d));
    if (!element.isNull() && shown(element)) return;
  }
}
}  // namespace

uint32_t GenericFilteredSequence::generic_size(const Deviant& d) const {
  if (fPolicy->flag & kDropsNone) return fInner->generic_size(d);
  uint32_t count = 0;
  walkShown(*this, d, [&](const Ref&) {
    ++count;
    return false;
  });
  return count;
}

Ref GenericFilteredSequence::generic_at(const Deviant& d, int index) const {
  if (fPolicy->flag & kDropsNone) return fInner->generic_at(d, index);
  if (index < 0) fail(kFilteredSequencePath, 120, kIndexNegativeText);
  Ref found;
  int seen = 0;
  walkShown(*this, d, [&](const Ref& element) {
    if (seen++ != index) return false;
    found = element.boundTo(d);
    return true;
  });
  if (found.isNull()) fail(kFilteredSequencePath, 122, kIndexOutOfBoundsText);
  return found;
}

// A view that drops elements stops at its first shown one.
Ref GenericFilteredSequence::generic_front(const Deviant& d) const {
  if (fPolicy->flag & kDropsNone) {
    if (fInner->generic_empty(d)) fail(kFilteredSequencePath, 127, kSequenceEmptyText);
    return fInner->generic_at(d, 0);
  }
  SmartPtr<IteratorIntf> at(generic_begin(d));
  SmartPtr<IteratorIntf> end(generic_end(d));
  if (at->generic_equals(end.get())) fail(kFilteredSequencePath, 127, kSequenceEmptyText);
  return at->generic_deref(d);
}

// A view that drops elements is collected once, not sized and then indexed.
Ref GenericFilteredSequence::generic_back(const Deviant& d) const {
  if (fPolicy->flag & kDropsNone) {
    uint32_t size = fInner->generic_size(d);
    // Must come before the subtraction, which would give index -1 for an empty sequence.
    if (size == 0) fail(kFilteredSequencePath, 133, kSequenceEmptyText);
    return fInner->generic_at(d, static_cast<int>(size) - 1);
  }
  std::vector<Ref> shown = Generic::elementsOf(this, d);
  if (shown.empty()) fail(kFilteredSequencePath, 133, kSequenceEmptyText);
  return shown.back();
}

bool GenericFilteredSequence::generic_contains(const Deviant& d, Ref ref) const {
  if (ref.isNull()) return false;
  if (fPolicy->flag & kDropsNone) {
    Ref inner = toInner(ref);
    return !inner.isNull() && fInner->generic_contains(d, inner);
  }
  bool held = false;
  walkShown(*this, d, [&](const Ref& element) { return held = sameElement(element, ref); });
  return held;
}

// Maps a view index to an inner index by counting shown elements. With inner A, x, B and x
// dropped, view index 1 gives 2: A raises shown to 1, x raises only inner, and B matches. Index 2
// gives 3, the append position, and index 3 fails.
int GenericFilteredSequence::innerIndexOf(const Deviant& d, int index) const {
  if (index < 0) fail(kFilteredSequencePath, 149, kIndexNegativeText);
  if (fPolicy->flag & kDropsNone) return index;
  SmartPtr<IteratorIntf> at(fInner->generic_begin(d));
  SmartPtr<IteratorIntf> end(fInner->generic_end(d));
  int inner = 0, shown = 0;
  while (!at->generic_equals(end.get())) {
    if (!toView(at->generic_deref(d)).isNull()) {
      if (shown == index) return inner;
      ++shown;
    }
    at->generic_next();
    ++inner;
  }
  // An index equal to the number of shown elements is accepted for insertion and yields the inner
  // size, so the new element lands after any trailing dropped ones. For A, x with x dropped, index
  // 1 gives 2.
  if (shown == index) return inner;
  fail(kFilteredSequencePath, 163, kIndexOutOfBoundsText);
}

// Decides what a write does. False means inner now holds the converted element and the caller must
// store it; true means the inner sequence already has the element and the caller must do nothing.
// A null element, or one that is neither convertible nor held, ends in fail.
bool GenericFilteredSequence::heldAlready(const Deviant& d, const Ref& element, Ref& inner) const {
  inner = toInner(element);
  if (!inner.isNull()) return false;
  if (!element.isNull() && fInner->generic_contains(d, element)) return true;
  fail(kFilteredSequencePath, 177, kNullRefText);
}

// An element the policy keys out of the inner sequence is taken only when
// that sequence holds it already, and then nothing changes.
void GenericFilteredSequence::generic_push_back(const Deviant& d, Ref ref) {
  Ref inner;
  if (!heldAlready(d, ref, inner)) fInner->generic_push_back(d, inner);
}
void GenericFilteredSequence::generic_push_front(const Deviant& d, Ref ref) {
  Ref inner;
  if (!heldAlready(d, ref, inner)) fInner->generic_push_front(d, inner);
}
void GenericFilteredSequence::generic_insert(const Deviant& d, int index, Ref ref) {
  Ref inner;
  // The index counts shown elements and must be translated, or dropped ones before it would shift
  // the insertion point.
  if (!heldAlready(d, ref, inner)) fInner->generic_insert(d, innerIndexOf(d, index), inner);
}
IteratorIntf* GenericFilteredSequence::generic_insert(const Deviant& d, IteratorIntf* position, Ref ref) {
  return insertAtPosition(this, d, position, std::move(ref));
}
// An element the inner sequence holds already changes nothing, as in the
// stored lists. The index is checked first: an index outside the view is
// reported as such whatever the element.
void GenericFilteredSequence::generic_set(const Deviant& d, int index, Ref ref) {
  // The negative test comes first because the cast would turn a negative index into a large
  // unsigned one. This also shuts out the one-past-the-end index that innerIndexOf would accept.
  if (index < 0 || static_cast<uint32_t>(index) >= generic_size(d))
    fail(kFilteredSequencePath, 189, kIndexOutOfBoundsText);
  Ref inner;
  if (!heldAlready(d, ref, inner)) fInner->generic_set(d, innerIndexOf(d, index), inner);
}

uint32_t GenericFilteredSequence::generic_remove(const Deviant& d, Ref ref) {
  Ref inner = toInner(ref);
  if (inner.isNull()) return 0;
  return fInner->generic_remove(d, inner);
}
void GenericFilteredSequence::generic_erase(const Deviant& d, int index) {
  // Removal goes by element, not by position; generic_at supplies the element and the range check.
  Ref element = generic_at(d, index);
  generic_remove(d, element);
}
IteratorIntf* GenericFilteredSequence::generic_erase(const Deviant& d, IteratorIntf* position) {
  return eraseAtPosition(this, d, position);
}
IteratorIntf* GenericFilteredSequence::generic_erase(const Deviant& d, IteratorIntf* first, IteratorIntf* last) {
  return eraseRange(this, d, first, last);
}
void GenericFilteredSequence::generic_clear(const Deviant& d) {
  // Iterates over a collected copy, since removing changes the sequence being walked. Inner
  // elements that the view drops are not passed to generic_remove.
  for (const Ref& element : Generic::elementsOf(this, d)) generic_remove(d, element);
}
// On an empty view generic_back fails first, so nothing is removed.
void GenericFilteredSequence::generic_pop_back(const Deviant& d) { generic_remove(d, generic_back(d)); }
void GenericFilteredSequence::generic_pop_front(const Deviant& d) { generic_remove(d, generic_front(d)); }

GenericFilteredSequence* makeFilteredSequence(SequenceIntf* part, const Deviant& partDeviant,
                                              const FilterPolicy* policy, void* closure) {
  GenericFilteredSequence* filtered = nullptr;
  try {
    SmartPtr<SequenceIntf> hold(part);  // the constructor refuses a null part
    filtered = new GenericFilteredSequence(part, policy, closure, partDeviant);
  } catch (...) {
    if (policy && policy->destroyClosure) policy->destroyClosure(closure);
    throw;
  }
  try {
    filtered->getInner()->generic_empty(partDeviant);  // refuses a part that cannot be read there
  } catch (...) {
    delete filtered;  // count 0; frees the closure
    throw;
  }
  return filtered;
}

}  // namespace filtered_sequence_internal

namespace combined_sequence_internal {

constexpr const char* kCombinedSequencePath =
    "src/nimba/export/include/nimba/kernel/containers/sequence/CombinedSequence";

namespace {

// A position of a combined sequence: a part and a position in it; past the
// last part at the end. Keeps the combined sequence alive. A part that shows
// a record's list of objects as they are (a filter that drops none, over a
// list read in place) is walked in its container itself, with the answers
// and failures its filtered iterator gives there; any other part through its
// own iterators. The parts of a described view are read from its
// description, whether or not their views have been made: a list in place
// (else through its own iterators), a single-valued end as the element it
// held when the part was entered.
class CombinedIterator
    : public VisitChain<IteratorProxy, CombinedIterator, IteratorProxy, Generic::IteratorIntf, ReferenceCountingIntf> {
 public:
  // A null at means the part has not been opened yet, or that there is no part left; settle opens
  // it on demand.
  CombinedIterator(const GenericCombinedSequence* owner, size_t part, IteratorIntf* at, const Deviant& d)
      : fOwner(const_cast<GenericCombinedSequence*>(owner)), fPart(part), fAt(at), fDeviant(d) {}

  // Moves on to the next part while this one is at its end. An empty part
  // is passed without making its iterators.
  void settle() {
    const size_t parts = fOwner->partCount();
    while (fPart < parts) {
      if (!positioned() && !enter(fPart)) {
        ++fPart;
        continue;
      }
      if (!partDone()) return;
      ++fPart;
      leave();
    }
  }
  Ref generic_deref(const Deviant& d) const override {
    if (!positioned()) fail(kCombinedSequencePath, 52, kIndexOutOfBoundsText);
    if (fSingle) return fOne.boundTo(d);
    if (!fItems.active()) return fAt->generic_deref(d);
    // As the list's own iterators make it.
    return Ref(const_cast<NSInterface::ClassObjectIntf*>(element()), d, &Generic::manageObjectRef, nullptr);
  }
  // The object at a position read in place; nothing elsewhere (the
  // dereference answers or refuses).
  ReferenceCountingIntf* generic_peek(const Deviant&) const override {
    if (!fItems.active() || fItems.atEnd()) return nullptr;
    return const_cast<ReferenceCountingIntf*>(static_cast<const ReferenceCountingIntf*>(element()));
  }
  void generic_next() override {
    if (!positioned()) return;
    if (fSingle) {
      fOne = Ref();
    } else if (!fItems.active()) {
      fAt->generic_next();
    } else {
      if (fItems.atEnd()) return;  // a filtered part's end stays there
      fItems.next(fDeviant);
      if (!fItems.atEnd()) return;  // still within this part
    }
    settle();
  }
  void generic_previous() override {}
  IteratorIntf* generic_clone() const override {
    CombinedIterator* copy = new CombinedIterator(fOwner.get(), fPart, fAt ? fAt->generic_clone() : nullptr, fDeviant);
    if (fEnd) copy->fEnd = fEnd->generic_clone();
    copy->fItems = fItems;
    copy->fSingle = fSingle;
    copy->fOne = fOne;
    return copy;
  }
  // Positions of one part read the same way compare as that part's
  // iterators do (by position alone). An iterator of this class (what a loop
  // compares with its end) is told by its type alone.
  bool generic_equals(const IteratorIntf* other) const override {
    const CombinedIterator* same = other != nullptr && typeid(*other) == typeid(CombinedIterator)
                                       ? static_cast<const CombinedIterator*>(other)
                                       : visitorCast<CombinedIterator>(other);
    if (same == nullptr || same->fOwner.get() != fOwner.get() || same->fPart != fPart) return false;
    if (!positioned() || !same->positioned()) return !positioned() && !same->positioned();
    if (fItems.active() != same->fItems.active() || fSingle != same->fSingle) return false;
    if (fItems.active()) return fItems.samePosition(same->fItems);
    if (fSingle) return fOne.object() == same->fOne.object();
    return fAt->generic_equals(same->fAt.get());
  }

 private:
  bool positioned() const { return fAt || fItems.active() || fSingle; }
  bool partDone() const {
    if (fItems.active()) return fItems.atEnd();
    if (fSingle) return fOne.isNull();
    return fAt->generic_equals(fEnd.get());
  }

  bool enter(size_t part) {
    if (const CombinedRecipe* recipe = fOwner->getRecipe()) return enter(recipe->parts[part]);
    return enter(*fOwner->getParts()[part]);
  }
  // At the begin of a described part, as its view would read it; false for
  // an empty part read through its own iterators or an empty single end.
  bool enter(const CombinedPartRecipe& part) {
    NSInterface::ClassObjectIntf* object = fOwner->getObject();
    if (part.kind == CombinedPartRecipe::kSingleEnd) {
      fOne = singleEndValue(object, fDeviant, part.record, part.id);
      fSingle = !fOne.isNull();
      return fSingle;
    }
    SequenceIntf* list = part.kind == CombinedPartRecipe::kSparseList
                             ? readSparseList(readRecordOf(object, fDeviant), part.sparse())
                             : readStoredList(object, fDeviant, part.record, part.id, part.route);
    return enterList(*list);
  }

  // At the begin of part: its container, when it is read in place (what its
  // begin and end would read), else its own begin and end. False, with
  // nothing made, for an empty part read through its own iterators.
  bool enter(const GenericFilteredSequence& part) {
    if (part.getPolicy()->flag & filtered_sequence_internal::kDropsNone) {
      if (enterInPlace(*part.getInner())) return true;
    }
    return enterThrough(part);
  }
  bool enterList(const SequenceIntf& list) { return enterInPlace(list) || enterThrough(list); }
  bool enterInPlace(const SequenceIntf& sequence) {
    Generic::DirectList list;
    if (!sequence.generic_direct(fDeviant, list) || list.shown != nullptr) return false;
    fItems = Generic::DirectCursor(std::move(list), fDeviant, false);
    return true;
  }
  bool enterThrough(const SequenceIntf& sequence) {
    if (sequence.generic_empty(fDeviant)) return false;
    fAt = sequence.generic_begin(fDeviant);
    fEnd = sequence.generic_end(fDeviant);
    return true;
  }
  void leave() {
    fAt = nullptr;
    fEnd = nullptr;
    fItems.reset();
    fSingle = false;
    fOne = Ref();
  }
  // The element at the position, refused as the part's filtered iterator
  // refuses it: at the part's end, then once the list went, then past the
  // list's end.
  const NSInterface::ClassObjectIntf* element() const {
    if (fItems.atEnd()) fail(filtered_sequence_internal::kFilteredSequencePath, 44, kIndexOutOfBoundsText);
    return fItems.element();
  }

  SmartPtr<GenericCombinedSequence> fOwner;
  size_t fPart;
  SmartPtr<IteratorIntf> fAt;
  SmartPtr<IteratorIntf> fEnd;  // the end of the part fAt walks
  Deviant fDeviant;
  // A part read in place: its list's cursor.
  Generic::DirectCursor fItems;
  // A single end of a described view: its element, null once passed.
  bool fSingle = false;
  Ref fOne;
};

}  // namespace

GenericCombinedSequence::GenericCombinedSequence(const CombinedRecipe* recipe, NSInterface::ClassObjectIntf* object,
                                                 const Deviant& d)
    : fRecipe(recipe), fObject(object), fDeviant(d) {}

GenericCombinedSequence::~GenericCombinedSequence() {}

// The parts of the view the description names, taken from it (one for each
// part described); made again at the next call when that fails.
void GenericCombinedSequence::makeParts() const {
  Sequence<ClassObject> made = fRecipe->make(fObject.get(), fDeviant);
  const GenericCombinedSequence* combined = visitorCast<GenericCombinedSequence>(made.getIntf());
  if (combined == nullptr || combined->fRecipe != nullptr || combined->fParts.size() != fRecipe->count)
    fail(kCombinedSequencePath, 100, kNoMessageText);
  fParts = combined->fParts;
}

Sequence<ClassObject> describedCombinedSequence(const CombinedRecipe& recipe, NSInterface::ClassObjectIntf* object,
                                                const Deviant& d) {
  if (object == nullptr) fail(kDeviantSequencePath, 96, kNullRefText);  // as the parts' views refuse it
  readRecordOf(object, d);
  return Sequence<ClassObject>(new GenericCombinedSequence(&recipe, object, d), d);
}

void GenericCombinedSequence::appendPart(GenericFilteredSequence* part) {
  Part held(part);  // released again when the list cannot take it
  fParts.push_back(std::move(held));
}

IteratorIntf* GenericCombinedSequence::generic_begin(const Deviant& d) const {
  return settledIterator(new CombinedIterator(this, 0, nullptr, d));
}

IteratorIntf* GenericCombinedSequence::generic_end(const Deviant& d) const {
  return new CombinedIterator(this, partCount(), nullptr, d);
}

uint32_t GenericCombinedSequence::generic_size(const Deviant& d) const {
  uint32_t size = 0;
  for (const Part& part : getParts()) size += part->generic_size(d);
  return size;
}

GenericFilteredSequence* GenericCombinedSequence::locate(const Deviant& d, int index, int& within) const {
  if (index < 0) fail(kCombinedSequencePath, 110, kIndexNegativeText);
  int left = index;
  for (const Part& part : getParts()) {
    int size = static_cast<int>(part->generic_size(d));
    if (left < size) {
      within = left;
      return part.get();
    }
    left -= size;
  }
  const Parts& parts = getParts();
  if (left == 0 && !parts.empty()) {
    within = static_cast<int>(parts.back()->generic_size(d));
    return parts.back().get();
  }
  fail(kCombinedSequencePath, 124, kIndexOutOfBoundsText);
}

GenericFilteredSequence* GenericCombinedSequence::firstTaking(const Ref& ref) const {
  for (const Part& part : getParts())
    if (part->accepts(ref)) return part.get();
  fail(kCombinedSequencePath, 130, kNullRefText);
}

Ref GenericCombinedSequence::generic_at(const Deviant& d, int index) const {
  int within = 0;
  GenericFilteredSequence* part = locate(d, index, within);
  // locate also accepts the position one past the end, which has no element to read.
  if (static_cast<uint32_t>(within) >= part->generic_size(d)) fail(kCombinedSequencePath, 136, kIndexOutOfBoundsText);
  return part->generic_at(d, within);
}

Ref GenericCombinedSequence::generic_back(const Deviant& d) const {
  uint32_t size = generic_size(d);
  if (size == 0) fail(kCombinedSequencePath, 142, kSequenceEmptyText);
  return generic_at(d, static_cast<int>(size) - 1);
}

bool GenericCombinedSequence::generic_contains(const Deviant& d, Ref ref) const {
  for (const Part& part : getParts())
    if (part->generic_contains(d, ref)) return true;
  return false;
}

const char* GenericCombinedSequence::getSequenceLumoName(bool immutableSequence, bool immutableElements) const {
  const Parts& parts = getParts();
  return parts.empty() ? "" : parts.front()->getSequenceLumoName(immutableSequence, immutableElements);
}

uint32_t GenericCombinedSequence::generic_remove(const Deviant& d, Ref ref) {
  uint32_t removed = 0;
  for (const Part& part : getParts()) removed += part->generic_remove(d, ref);
  return removed;
}

void GenericCombinedSequence::generic_clear(const Deviant& d) {
  for (const Part& part : getParts()) part->generic_clear(d);
}

void GenericCombinedSequence::generic_push_back(const Deviant& d, Ref ref) {
  firstTaking(ref)->generic_push_back(d, ref);
}
void GenericCombinedSequence::generic_push_front(const Deviant& d, Ref ref) {
  firstTaking(ref)->generic_push_front(d, ref);
}

void GenericCombinedSequence::generic_insert(const Deviant& d, int index, Ref ref) {
  int within = 0;
  GenericFilteredSequence* part = locate(d, index, within);
  // The index alone picks the part here, unlike the pushes, which ask firstTaking. The chosen part
  // then converts or refuses the element itself.
  part->generic_insert(d, within, ref);
}

IteratorIntf* GenericCombinedSequence::generic_insert(const Deviant& d, IteratorIntf* position, Ref ref) {
  return insertAtPosition(this, d, position, std::move(ref));
}

void GenericCombinedSequence::generic_set(const Deviant& d, int index, Ref ref) {
  int within = 0;
  GenericFilteredSequence* part = locate(d, index, within);
  // locate lets the one-past-the-end index through, and the part's own generic_set refuses it.
  part->generic_set(d, within, ref);
}

void GenericCombinedSequence::generic_erase(const Deviant& d, int index) {
  int within = 0;
  GenericFilteredSequence* part = locate(d, index, within);
  part->generic_erase(d, within);
}

IteratorIntf* GenericCombinedSequence::generic_erase(const Deviant& d, IteratorIntf* position) {
  return eraseAtPosition(this, d, position);
}

IteratorIntf* GenericCombinedSequence::generic_erase(const Deviant& d, IteratorIntf* first, IteratorIntf* last) {
  return eraseRange(this, d, first, last);
}

void GenericCombinedSequence::generic_pop_back(const Deviant& d) { generic_remove(d, generic_back(d)); }
void GenericCombinedSequence::generic_pop_front(const Deviant& d) { generic_remove(d, generic_front(d)); }

}  // namespace combined_sequence_internal
}  // namespace NIMBA
