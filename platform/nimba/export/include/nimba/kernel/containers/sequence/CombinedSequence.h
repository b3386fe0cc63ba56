#pragma once
// One sequence made of several parts, one after the other, each part a
// filtered view that presents its elements as the combined element type.
// A combined view of one object's ends may be described instead: its loops
// read each end in the object's read record in place, and the parts' views
// are made only when something else is asked of it.
#include <cstddef>

#include <boost/container/small_vector.hpp>

#include "nimba/kernel/containers/sequence/FilteredSequence.h"

namespace NIMBA {
namespace combined_sequence_internal {

using filtered_sequence_internal::GenericFilteredSequence;

// One part of a described combined view: a single-valued end read through
// its class record, a sparse list of the read record, or a list the read
// record stores (reached as the end's raw view reaches it).
struct CombinedPartRecipe {
  enum Kind { kStoredList, kSparseList, kSingleEnd };
  Kind kind;
  const IntrospectiveMethods* record;  // the end's class record (stored list, single end)
  unsigned int id;
  const ListRoute* route;  // a stored list's route, or null
  const SparseLists* (*sparse)();
};

// The parts of a described combined view, in order, and the view made of
// their views (a combined sequence whose parts the described one takes
// when a call needs them).
struct CombinedRecipe {
  const CombinedPartRecipe* parts;
  size_t count;
  Sequence<ClassObject> (*make)(NSInterface::ClassObjectIntf* object, const Deviant& d);
};

class NIMBA_EXPORT GenericCombinedSequence : public VisitChain<SequenceProxy, GenericCombinedSequence, SequenceProxy,
                                                               Generic::SequenceIntf, ReferenceCountingIntf> {
 public:
  typedef Generic::SmartPtr<GenericFilteredSequence, Generic::ReferenceCounted> Part;
  // Views are made at every read and have few parts: kept in the view itself.
  typedef boost::container::small_vector<Part, 4> Parts;

  GenericCombinedSequence() {}
  // The view recipe describes for object in d (kept alive by the view).
  GenericCombinedSequence(const CombinedRecipe* recipe, NSInterface::ClassObjectIntf* object, const Deviant& d);
  ~GenericCombinedSequence() override;

  void reserve(size_t parts) { fParts.reserve(parts); }
  // Adds a built part at the end; the list holds its only count.
  void appendPart(GenericFilteredSequence* part);
  // Adds part, its elements of type P seen as To, at the end. The pointer
  // only chooses To. The part's conversions use no closure: it gets none.
  template <class P, class To>
  void append(const Sequence<P>& part, const To*) {
    appendPart(filtered_sequence_internal::makeFilteredSequence(part, filtered_sequence_internal::partPolicy<P, To>(),
                                                                nullptr));
  }

  // The parts' views, made now for a described view.
  const Parts& getParts() const {
    if (fRecipe != nullptr && fParts.empty()) makeParts();
    return fParts;
  }
  size_t partCount() const { return fRecipe != nullptr ? fRecipe->count : fParts.size(); }
  // The description of a described view (null for one built of parts), the
  // object and deviant it reads.
  const CombinedRecipe* getRecipe() const { return fRecipe; }
  NSInterface::ClassObjectIntf* getObject() const { return fObject.get(); }
  const Deviant& getDeviant() const { return fDeviant; }

  Generic::Ref generic_at(const Deviant& d, int index) const override;
  Generic::Ref generic_front(const Deviant& d) const override { return generic_at(d, 0); }
  Generic::Ref generic_back(const Deviant& d) const override;
  Generic::IteratorIntf* generic_begin(const Deviant& d) const override;
  Generic::IteratorIntf* generic_end(const Deviant& d) const override;
  uint32_t generic_size(const Deviant& d) const override;
  bool generic_empty(const Deviant& d) const override { return generic_size(d) == 0; }
  bool generic_contains(const Deviant& d, Generic::Ref ref) const override;
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override;
  // Insertions go to the part at that position, push_back / push_front to
  // the first part that takes the element; generic_remove removes the
  // element from every part that holds it.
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
  // The part holding the element at index and the index within it; for
  // index == size the last part and its size.
  GenericFilteredSequence* locate(const Deviant& d, int index, int& within) const;
  GenericFilteredSequence* firstTaking(const Generic::Ref& ref) const;
  void makeParts() const;

  mutable Parts fParts;
  const CombinedRecipe* fRecipe = nullptr;
  Generic::SmartPtr<NSInterface::ClassObjectIntf> fObject;
  Deviant fDeviant;
};

// The view recipe describes for object in d; the read record of object in d
// is looked up first, so that the view is refused where the parts' views
// would be.
NIMBA_EXPORT Sequence<ClassObject> describedCombinedSequence(const CombinedRecipe& recipe,
                                                             NSInterface::ClassObjectIntf* object, const Deviant& d);

// The element type a part of type P is seen as in a combined sequence of R.
template <class R, class P>
void appendAs(GenericCombinedSequence& combined, const Sequence<P>& part) {
  combined.append<P, R>(part, static_cast<const R*>(nullptr));
}

// The parts of a combined sequence of R, in order; the result holds its first
// count and the deviant of the last part.
template <class R, class... P>
Sequence<R> makeCombinedSequenceOf(const Sequence<P>&... parts) {
  GenericCombinedSequence* combined = new GenericCombinedSequence;
  Sequence<R> result(combined, Deviant());
  combined->reserve(sizeof...(P));
  Deviant last;
  int unused[] = {0, (appendAs<R>(*combined, parts), last = parts.getDeviant(), 0)...};
  (void)unused;
  result.setDeviant(last);
  return result;
}

}  // namespace combined_sequence_internal

// A combined sequence of class objects from its parts (stereotype instances,
// diagram elements, class objects, tags, ...), in argument order.
template <class... P>
Sequence<ClassObject> makeCombinedSequence(const Sequence<P>&... parts) {
  return combined_sequence_internal::makeCombinedSequenceOf<ClassObject>(parts...);
}

// Releases the part handles a builder was given, the last first.
inline void destroySequenceHandleArray() {}
template <class First, class... Rest>
void destroySequenceHandleArray(First& first, Rest&... rest) {
  destroySequenceHandleArray(rest...);
  first = First();
}

}  // namespace NIMBA
