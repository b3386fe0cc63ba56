#pragma once
// A view of another sequence whose elements pass through a policy: each inner
// element is converted for the view (a null result leaves it out), each
// element given to the view converted back for the inner sequence.
#include <cstdint>

#include "nimba/kernel/containers/sequence/DeviantSequences.h"
#include "nimba/kernel/containers/sequence/SequenceConverters.h"
#include "nimba/kernel/containers/sequence/SequenceProxy.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace NIMBA {
namespace filtered_sequence_internal {

constexpr const char* kFilteredSequencePath =
    "src/nimba/export/include/nimba/kernel/containers/sequence/FilteredSequence";

typedef Generic::Ref (*ConvertFn)(void* closure, const Generic::Ref& ref);

// The words of a filter: how to free the closure, the conversions both
// ways, the flag word and the test of reading in place. Bit 1: the
// conversion to the view keeps every element as the same object (only the
// element type changes), so the view reads the inner elements, sizes and
// positions as they are. The test, when there is one, answers for an object
// of a record's list (with the closure as its context) what toView's null or
// non-null answer tells, where toView shows an element as itself; the view
// is then read in place over that list. The test's context is what
// shownContext answers for the closure (none: the closure itself).
struct FilterPolicy {
  void (*destroyClosure)(void* closure);
  ConvertFn toView;
  ConvertFn toInner;
  uintptr_t flag;
  Generic::DirectShown shown;
  const void* (*shownContext)(const void* closure);
};

constexpr uintptr_t kDropsNone = 1;

class NIMBA_EXPORT GenericFilteredSequence : public VisitChain<SequenceProxy, GenericFilteredSequence, SequenceProxy,
                                                               Generic::SequenceIntf, ReferenceCountingIntf> {
 public:
  // Takes over closure (freed through the policy when the view goes).
  GenericFilteredSequence(Generic::SequenceIntf* inner, const FilterPolicy* policy, void* closure, const Deviant& d);
  ~GenericFilteredSequence() override;

  // The positions the view was built on: inner's begin and end in d, each
  // replacing (and deleting) the one cached before. Reads start afresh from
  // the inner sequence, so the view follows later edits of it; a view is made
  // without them.
  void update_begin_end_cache(const Deviant& d);

  Generic::SequenceIntf* getInner() const { return fInner.get(); }
  const FilterPolicy* getPolicy() const { return fPolicy; }
  void* getClosure() const { return fClosure; }
  const Deviant& getDeviant() const { return fDeviant; }
  Generic::IteratorIntf* getBeginCache() const { return fBeginCache; }
  Generic::IteratorIntf* getEndCache() const { return fEndCache; }
  // Which view this is, as its positions compare: its address, or the
  // identity of the description it was made of (see newViewIdentity).
  uintptr_t identity() const { return fIdentity; }
  void setIdentity(uintptr_t identity) { fIdentity = identity; }

  // The element as the view shows it (null: not in the view) / as the inner
  // sequence takes it (null: the view cannot take it).
  Generic::Ref toView(const Generic::Ref& inner) const {
    return inner.isNull() ? Generic::Ref() : fPolicy->toView(fClosure, inner);
  }
  Generic::Ref toInner(const Generic::Ref& element) const {
    return element.isNull() ? Generic::Ref() : fPolicy->toInner(fClosure, element);
  }
  bool accepts(const Generic::Ref& element) const { return !toInner(element).isNull(); }

  Generic::Ref generic_at(const Deviant& d, int index) const override;
  Generic::Ref generic_front(const Deviant& d) const override;
  Generic::Ref generic_back(const Deviant& d) const override;
  Generic::IteratorIntf* generic_begin(const Deviant& d) const override;
  Generic::IteratorIntf* generic_end(const Deviant& d) const override;
  uint32_t generic_size(const Deviant& d) const override;
  bool generic_empty(const Deviant& d) const override { return generic_size(d) == 0; }
  // Over a record's list, with the policy's test: the list read in place.
  bool generic_direct(const Deviant& d, Generic::DirectList& out) const override;
  bool generic_contains(const Deviant& d, Generic::Ref ref) const override;
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override {
    return fInner->getSequenceLumoName(immutableSequence, immutableElements);
  }
  // generic_remove passes straight to the inner sequence: an element leaves
  // it also when the view no longer shows it (an edge whose end was just
  // cleared), unless the policy keeps it there (no conversion).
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

 private:
  // The inner index of the view's element at index; the inner size for
  // index == the view's size.
  int innerIndexOf(const Deviant& d, int index) const;
  // Sets inner to element's conversion; true when there is none because the
  // inner sequence holds the element already; refuses any other element
  // without one.
  bool heldAlready(const Deviant& d, const Generic::Ref& element, Generic::Ref& inner) const;

  Generic::SmartPtr<Generic::SequenceIntf> fInner;
  const FilterPolicy* fPolicy;
  void* fClosure;
  Deviant fDeviant;
  Generic::IteratorIntf* fBeginCache;
  Generic::IteratorIntf* fEndCache;
  uintptr_t fIdentity;
};

// A closure that holds nothing, one allocation per filtered sequence.
struct EmptyClosure {};
NIMBA_EXPORT void destroyEmptyClosure(void* closure);

// The policy of a part whose elements of type P are seen as To: converts both
// ways and drops none.
template <class P, class To>
const FilterPolicy* partPolicy() {
  static const FilterPolicy policy = {
      &destroyEmptyClosure, &convertRef<P, To>, &convertRef<To, P>, kDropsNone, nullptr, nullptr};
  return &policy;
}

// A filtered view over the part's sequence in the part's deviant; count 0.
// A part without a sequence is refused, and so is one that cannot be read in
// that deviant; the closure is freed through the policy when anything fails.
NIMBA_EXPORT GenericFilteredSequence* makeFilteredSequence(Generic::SequenceIntf* part, const Deviant& partDeviant,
                                                           const FilterPolicy* policy, void* closure);
template <class P>
GenericFilteredSequence* makeFilteredSequence(const Sequence<P>& part, const FilterPolicy* policy, void* closure) {
  return makeFilteredSequence(part.getIntf(), part.getDeviant(), policy, closure);
}

}  // namespace filtered_sequence_internal
}  // namespace NIMBA
