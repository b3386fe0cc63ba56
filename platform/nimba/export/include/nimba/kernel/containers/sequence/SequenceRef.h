#pragma once
#include <cstddef>
#include <iterator>

#include "nimba/kernel/containers/sequence/SequenceElement.h"
#include "nimba/kernel/containers/sequence/ViewRecipe.h"
#include "nimba/kernel/containers/sequence/multi_index/RefsContainer.h"

namespace NIMBA {

template <class T>
class Sequence;

// The failure of a handle or view that has no sequence.
inline void refuseNullSequence() {
  Asserter::MakeAlways<Exception>("%s", kNullSequenceText).handle(kSequenceRefPath, 108, "");
}

// The typed iterator handle: a counted generic iterator and the deviant its
// elements are bound to. A copy holds a clone, so copies advance
// independently. Over a record's list of objects the iterator reads the list
// in place instead (DirectCursor: no iterator object, no virtual step, the
// element's class known from the list), with the same answers and failures;
// the generic iterator is made only when one is asked for (getIntf).
template <class T>
class Iterator {
 public:
  typedef std::forward_iterator_tag iterator_category;
  typedef T value_type;
  typedef std::ptrdiff_t difference_type;
  typedef const T* pointer;
  typedef T reference;

  Iterator() {}
  // Takes the first count of a new iterator.
  Iterator(Generic::IteratorIntf* iterator, const Deviant& d) : fIterator(iterator), fDeviant(d) {}
  Iterator(const Iterator& other)
      : fIterator(other.fIterator ? other.fIterator->generic_clone() : nullptr),
        fDeviant(other.fDeviant),
        fDirect(other.fDirect) {}
  Iterator(Iterator&& other) noexcept = default;
  Iterator& operator=(const Iterator& other) {
    if (this != &other) *this = Iterator(other);
    return *this;
  }
  Iterator& operator=(Iterator&& other) noexcept = default;

  // The element, bound to this handle's deviant: an object the position
  // holds as itself is read without a counted Ref.
  T operator*() const {
    if constexpr (ReadsInPlace<T>::value) {
      if (fDirect.active()) return SequenceElement<T>::fromKnown(ReadsInPlace<T>::intfOf(fDirect.element()), fDeviant);
    }
    Generic::IteratorIntf* at = checked();
    if constexpr (IsHandleElement<T>::value) {
      if (ReferenceCountingIntf* object = at->generic_peek(fDeviant))
        return SequenceElement<T>::fromObject(object, fDeviant);
    }
    return SequenceElement<T>::fromRef(at->generic_deref(fDeviant), fDeviant);
  }
  Iterator& operator++() {
    if (fDirect.active())
      fDirect.next(fDeviant);
    else
      checked()->generic_next();
    return *this;
  }
  Iterator& operator--() {
    if (fDirect.active())
      fDirect.previous();
    else
      checked()->generic_previous();
    return *this;
  }
  // Same position; two null iterators are equal.
  friend bool operator==(const Iterator& a, const Iterator& b) {
    if (a.fDirect.active() && b.fDirect.active()) return a.fDirect.samePosition(b.fDirect);
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a.getIntf()->generic_equals(b.getIntf());
  }
  friend bool operator!=(const Iterator& a, const Iterator& b) { return !(a == b); }

  // The generic iterator at this position (made now for a list read in place).
  Generic::IteratorIntf* getIntf() const {
    if (fDirect.active()) {
      fIterator = Generic::SmartPtr<Generic::IteratorIntf>(fDirect.materialize(fDeviant));
      fDirect.reset();
    }
    return fIterator.get();
  }
  const Deviant& getDeviant() const { return fDeviant; }
  bool isNull() const { return !fIterator && !fDirect.active(); }

 private:
  friend class Sequence<T>;
  // At the begin or the end of a list read in place.
  Iterator(Generic::DirectList&& list, const Deviant& d, bool atEnd)
      : fDeviant(d), fDirect(std::move(list), d, atEnd) {}
  // At the begin or the end of the list a description's kept read names.
  Iterator(const Generic::ViewRecipe& recipe, const Deviant& d, bool atEnd) : fDeviant(d), fDirect(recipe, d, atEnd) {}

  Generic::IteratorIntf* checked() const {
    if (!fIterator) fail(kSequenceRefPath, 60, kNullRefText);
    return fIterator.get();
  }

  mutable Generic::SmartPtr<Generic::IteratorIntf> fIterator;
  Deviant fDeviant;
  mutable Generic::DirectCursor fDirect;
};

// The typed sequence handle: a counted generic sequence and the deviant every
// operation passes on. Every operation refuses a handle without a sequence.
// Usable in range-for: for (TRAMEL::GraphEdge e : node->getEdges(d)) ...
// A handle may hold a view's description instead (ViewRecipe): its begin and
// end then read the list in place in one step, and the view is made the
// first time anything else is asked (a copy shares the view so made).
template <class T>
class Sequence {
 public:
  typedef T value_type;
  typedef Iterator<T> iterator;
  typedef Iterator<T> const_iterator;

  Sequence() {}
  Sequence(Generic::SequenceIntf* sequence, const Deviant& d) : fSequence(sequence), fDeviant(d) {}
  Sequence(Generic::ViewRecipe&& recipe, const Deviant& d) : fRecipe(std::move(recipe)), fDeviant(d) {}
  // A handle bound to d holding the description describe(recipe) writes in
  // it, in place: a description moved there once written would be read back
  // while its stores are still on their way.
  template <class Describe>
  static Sequence describedBy(const Deviant& d, Describe&& describe) {
    Sequence described;
    described.fDeviant = d;
    describe(described.fRecipe);
    return described;
  }
  Sequence(const Sequence& other) : fSequence(other.getIntf()), fDeviant(other.fDeviant) {}
  Sequence(Sequence&& other) noexcept = default;
  Sequence& operator=(const Sequence& other) {
    if (this != &other) *this = Sequence(other);
    return *this;
  }
  Sequence& operator=(Sequence&& other) noexcept = default;

  Generic::SequenceIntf* getIntf() const {
    if (!fSequence && fRecipe.described()) made();
    return fSequence.get();
  }
  // The description this handle holds in place of its view; null once the
  // view is made (or for a handle made of a view).
  const Generic::ViewRecipe* recipe() const { return fRecipe.described() ? &fRecipe : nullptr; }
  const Deviant& getDeviant() const { return fDeviant; }
  void setDeviant(const Deviant& d) { fDeviant = d; }
  bool isNull() const { return !fSequence && !fRecipe.described(); }
  bool isValid() const { return !isNull(); }

  Iterator<T> begin() const { return iteratorAt(false); }
  Iterator<T> end() const { return iteratorAt(true); }
  void clear() const { checked()->generic_clear(fDeviant); }
  // How many elements were removed (0 or 1 for NIMBA's containers).
  uint32_t remove(const T& value) const {
    return checked()->generic_remove(fDeviant, SequenceElement<T>::toRef(value));
  }
  void push_back(const T& value) const { checked()->generic_push_back(fDeviant, SequenceElement<T>::toRef(value)); }
  void push_front(const T& value) const { checked()->generic_push_front(fDeviant, SequenceElement<T>::toRef(value)); }
  // Before index; index == size() appends.
  void insert(int index, const T& value) const {
    checked()->generic_insert(fDeviant, index, SequenceElement<T>::toRef(value));
  }
  void set(int index, const T& value) const {
    checked()->generic_set(fDeviant, index, SequenceElement<T>::toRef(value));
  }
  void erase(int index) const { checked()->generic_erase(fDeviant, index); }
  void pop_back() const { checked()->generic_pop_back(fDeviant); }
  void pop_front() const { checked()->generic_pop_front(fDeviant); }
  // The element is passed uncounted: value holds it during the lookup.
  bool contains(const T& value) const {
    Generic::SequenceIntf* sequence = reader();
    typename SequenceElement<T>::Borrowed element(value);
    return sequence->generic_contains(fDeviant, element.ref());
  }
  T at(int index) const { return SequenceElement<T>::fromRef(reader()->generic_at(fDeviant, index), fDeviant); }
  T operator[](int index) const { return at(index); }
  T front() const { return SequenceElement<T>::fromRef(reader()->generic_front(fDeviant), fDeviant); }
  T back() const { return SequenceElement<T>::fromRef(reader()->generic_back(fDeviant), fDeviant); }
  uint32_t size() const { return reader()->generic_size(fDeviant); }
  bool empty() const { return reader()->generic_empty(fDeviant); }
  // Same elements in the same order.
  bool equals(const Sequence& other) const {
    return checked()->generic_equal(fDeviant, other.checked(), other.fDeviant);
  }
  // This sequence takes other's elements.
  void assign(const Sequence& other) const { checked()->generic_assign(fDeviant, other.checked(), other.fDeviant); }

 private:
  Generic::SequenceIntf* checked() const {
    if (Generic::SequenceIntf* sequence = fSequence.get()) return sequence;
    if (!fRecipe.described()) refuseNullSequence();
    made();
    return fSequence.get();
  }
  // What answers a read: the sequence, or for a described view what its
  // description names (without making the view when it can).
  Generic::SequenceIntf* reader() const {
    if (!fSequence && fRecipe.described() && fRecipe.kind->reads) return fRecipe.kind->reads(fRecipe, fDeviant);
    return checked();
  }
  // Makes the described view; the description stays when that fails.
  [[gnu::noinline]] void made() const {
    Generic::ViewRecipe recipe(std::move(fRecipe));
    try {
      fSequence = Generic::SmartPtr<Generic::SequenceIntf>(recipe.kind->make(std::move(recipe)));
    } catch (...) {
      if (recipe.described()) fRecipe = std::move(recipe);
      throw;
    }
  }
  // The begin or end: read in place when the sequence shows a record's list
  // of objects of T (found from the description without the view when there
  // is one, from the read it keeps while that holds), else the sequence's
  // own iterator.
  Iterator<T> iteratorAt(bool atEnd) const {
    if constexpr (ReadsInPlace<T>::value) {
      if (!fSequence && fRecipe.described() && fRecipe.kind->readsKeptRead && fRecipe.keptReadHolds(fDeviant) &&
          ReadsInPlace<T>::holdsAll(*fRecipe.readClass))
        return Iterator<T>(fRecipe, fDeviant, atEnd);
      Generic::DirectList list;
      const bool direct = !fSequence && fRecipe.described() ? fRecipe.kind->direct(fRecipe, fDeviant, list)
                                                            : checked()->generic_direct(fDeviant, list);
      if (direct && ReadsInPlace<T>::holdsAll(list.elementClass)) return Iterator<T>(std::move(list), fDeviant, atEnd);
    }
    Generic::SequenceIntf* sequence = checked();
    return Iterator<T>(atEnd ? sequence->generic_end(fDeviant) : sequence->generic_begin(fDeviant), fDeviant);
  }

  mutable Generic::SmartPtr<Generic::SequenceIntf> fSequence;
  mutable Generic::ViewRecipe fRecipe;
  Deviant fDeviant;
};

// The range a for-each loop owns: a copy of the sequence handle and its begin
// and end. The loop visits elements from begin until begin equals end,
// dereferencing and then advancing begin; destruction (also when the body
// throws) releases end, then begin, then the sequence copy; the copy keeps the
// sequence alive while the body reassigns the handle it came from.
//   for (TRAMEL::ElementTag t : NIMBA::SequenceForEachRange<TRAMEL::ElementTag>(tags)) ...
// A plain range-for over the handle (for (TRAMEL::ElementTag t : tags)) visits
// the same elements without the copy.
template <class T>
class SequenceForEachRange {
 public:
  explicit SequenceForEachRange(const Sequence<T>& sequence)
      : fSequence(sequence), fLoopControl(0), fBegin(fSequence.begin()), fEnd(fSequence.end()) {}
  SequenceForEachRange(const SequenceForEachRange&) = delete;
  SequenceForEachRange& operator=(const SequenceForEachRange&) = delete;

  // The loop's view of the range: every cursor works on the range's own begin.
  class Cursor {
   public:
    explicit Cursor(SequenceForEachRange* range) : fRange(range) {}
    T operator*() const { return *fRange->fBegin; }
    Cursor& operator++() {
      ++fRange->fBegin;
      return *this;
    }
    bool operator!=(const Cursor&) const { return fRange->fBegin != fRange->fEnd; }

   private:
    SequenceForEachRange* fRange;
  };
  Cursor begin() { return Cursor(this); }
  Cursor end() { return Cursor(this); }

  const Sequence<T>& getSequence() const { return fSequence; }
  int& loopControl() { return fLoopControl; }

 private:
  Sequence<T> fSequence;
  int fLoopControl;
  Iterator<T> fBegin;
  Iterator<T> fEnd;
};

}  // namespace NIMBA
