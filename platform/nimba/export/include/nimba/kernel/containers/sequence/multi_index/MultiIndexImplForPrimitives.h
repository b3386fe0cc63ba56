/*
 * Implements the generic sequence operations for value types over one Boost multi-index container,
 * which links each stored value into a positional index and into sorted ones. The positional index
 * serves access, iteration and edits by place; the unique sorted index serves lookup, removal by
 * value and the refusal of duplicates. A value arrives in a Ref, is unwrapped by valueIn and
 * copied into the container, and leaves in a new Ref made by refOf. Iterators share a life token
 * that clearing or destroying the container marks dead.
 */
#pragma once
#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index_container.hpp>

#include "nimba/NIMBA/Uncounted.h"
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexCommon.h"

namespace NIMBA {
namespace MultiIndexImplInternal {

constexpr const char* kPrimitivesPath =
    "src/nimba/export/include/nimba/kernel/containers/sequence/multi_index/MultiIndexImplForPrimitives";

// An ordered list of distinct values (distinct: neither less than the other),
// copied in and out: readers get counted copies, never the stored values. The
// container exists from construction; the sequence itself is not counted.
template <class V, bool Unique, class KeyExtractor>
class MultiIndexImplForPrimitives
    : public VisitChain<Uncounted<Generic::SequenceIntf>, MultiIndexImplForPrimitives<V, Unique, KeyExtractor>,
                        Generic::SequenceIntf, ReferenceCountingIntf> {
  // The third index below is unique whatever this parameter says, and insert and remove count on
  // at most one match.
  static_assert(Unique, "value sequences are unique by value");

 public:
  // Later code picks indexes by number: 0 is list order, which the container's own calls such as
  // begin and insert use, and 2 is the unique index. Reordering them means changing each get<2>
  // and project<0>. Lookups pass a V as the key, so what KeyExtractor yields must compare with a
  // V.
  typedef boost::multi_index::multi_index_container<
      V, boost::multi_index::indexed_by<boost::multi_index::random_access<>,
                                        boost::multi_index::ordered_non_unique<KeyExtractor>,
                                        boost::multi_index::ordered_unique<KeyExtractor> > >
      Container;
  typedef IndexIterator<MultiIndexImplForPrimitives, Container> Iterator;

  MultiIndexImplForPrimitives() {}
  // An iterator keeps the address of fContainer, so the contents stay tied to this object.
  MultiIndexImplForPrimitives(const MultiIndexImplForPrimitives&) = delete;
  MultiIndexImplForPrimitives& operator=(const MultiIndexImplForPrimitives&) = delete;
  ~MultiIndexImplForPrimitives() override {}

  // IndexIterator calls this too when dereferenced. A plain value has nothing to bind, so the
  // deviant is ignored.
  static Generic::Ref refOf(const V& value, const Deviant&) { return Generic::makeValueRef<V>(value); }

  Generic::Ref generic_at(const Deviant& d, int index) const override {
    checkSequenceIndex(kPrimitivesPath, index, size(), false);
    return refOf(fContainer[index], d);
  }
  Generic::Ref generic_front(const Deviant& d) const override {
    checkSequenceNotEmpty(kPrimitivesPath, size());
    return refOf(fContainer.front(), d);
  }
  Generic::Ref generic_back(const Deviant& d) const override {
    checkSequenceNotEmpty(kPrimitivesPath, size());
    return refOf(fContainer.back(), d);
  }
  Generic::IteratorIntf* generic_begin(const Deviant&) const override {
    // The cast is needed because this method is const while the iterator class stores the
    // container's non-const iterator type.
    return new Iterator(const_cast<Container&>(fContainer).begin(), fContainer, fLife.token());
  }
  Generic::IteratorIntf* generic_end(const Deviant&) const override {
    return new Iterator(const_cast<Container&>(fContainer).end(), fContainer, fLife.token());
  }
  void generic_clear(const Deviant&) override {
    fContainer.clear();
    // Clearing frees the nodes, so iterators made earlier must fail from here on; the next one
    // made gets a fresh token.
    fLife.end();
  }
  uint32_t generic_size(const Deviant&) const override { return size(); }
  bool generic_empty(const Deviant&) const override { return isEmpty(); }
  // The same without a virtual call (a record's copy asks it of every list).
  bool isEmpty() const { return fContainer.empty(); }
  void generic_insert(const Deviant&, int index, Generic::Ref ref) override {
    checkSequenceIndex(kPrimitivesPath, index, size(), true);
    // A value already present leaves the list unchanged without an error: inserting 5 at index 0
    // of 3, 5, 7 still gives 3, 5, 7. An index equal to the size appends.
    fContainer.insert(fContainer.begin() + index, valueIn(ref));
  }
  Generic::IteratorIntf* generic_insert(const Deviant&, Generic::IteratorIntf* position, Generic::Ref ref) override {
    typename Container::iterator at = Iterator::positionOf(position, kPrimitivesPath);
    const V& value = valueIn(ref);
    auto& unique = fContainer.template get<2>();
    auto found = unique.find(value);
    // An equal value already in the list is answered with its own position, wherever that is, and
    // nothing is inserted. The match comes from the sorted index, so project turns it into a list
    // position.
    if (found != unique.end()) return new Iterator(fContainer.template project<0>(found), fContainer, fLife.token());
    return new Iterator(fContainer.insert(at, value).first, fContainer, fLife.token());
  }
  Generic::IteratorIntf* generic_erase(const Deviant&, Generic::IteratorIntf* position) override {
    typename Container::iterator at = Iterator::positionOf(position, kPrimitivesPath);
    // The end position holds no element, and Boost's erase requires one.
    if (at == fContainer.end()) fail(kPrimitivesPath, 90, kIndexOutOfBoundsText);
    // The answer is the element after the erased one: erasing 5 from 3, 5, 7 gives an iterator at
    // 7, and erasing 7 gives the end.
    return new Iterator(fContainer.erase(at), fContainer, fLife.token());
  }
  Generic::IteratorIntf* generic_erase(const Deviant&, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override {
    typename Container::iterator from = Iterator::positionOf(first, kPrimitivesPath);
    typename Container::iterator to = Iterator::positionOf(last, kPrimitivesPath);
    return new Iterator(fContainer.erase(from, to), fContainer, fLife.token());
  }
  void generic_erase(const Deviant&, int index) override {
    checkSequenceIndex(kPrimitivesPath, index, size(), false);
    fContainer.erase(fContainer.begin() + index);
  }
  void generic_pop_back(const Deviant&) override {
    checkSequenceNotEmpty(kPrimitivesPath, size());
    fContainer.pop_back();
  }
  void generic_pop_front(const Deviant&) override {
    checkSequenceNotEmpty(kPrimitivesPath, size());
    fContainer.pop_front();
  }
  // As with insert, pushing a value already present changes nothing and does not move it.
  void generic_push_back(const Deviant&, Generic::Ref ref) override { fContainer.push_back(valueIn(ref)); }
  void generic_push_front(const Deviant&, Generic::Ref ref) override { fContainer.push_front(valueIn(ref)); }
  // Replaced in place, unless another position holds an equal value.
  void generic_set(const Deviant&, int index, Generic::Ref ref) override {
    checkSequenceIndex(kPrimitivesPath, index, size(), false);
    // With 3, 5, 7, setting index 1 to 4 gives 3, 4, 7, while setting it to 7 is refused by the
    // unique index and leaves the list as it was, without an error.
    fContainer.replace(fContainer.begin() + index, valueIn(ref));
  }
  bool generic_contains(const Deviant&, Generic::Ref ref) const override {
    const auto& unique = fContainer.template get<2>();
    return unique.find(valueIn(ref)) != unique.end();
  }
  const char* getSequenceLumoName(bool immutableSequence, bool) const override {
    // The flag for immutable elements is ignored, so it never alters the name.
    return sequenceLumoName<V>(immutableSequence, false);
  }
  uint32_t generic_remove(const Deviant&, Generic::Ref ref) override {
    return static_cast<uint32_t>(fContainer.template get<2>().erase(valueIn(ref)));
  }

 private:
  uint32_t size() const { return static_cast<uint32_t>(fContainer.size()); }
  // The value a Ref given to an operation points at; one without a value is refused.
  static const V& valueIn(const Generic::Ref& ref) {
    // The result points into the object the Ref holds, so it may be used only while the caller
    // keeps that Ref.
    const V* value = Generic::valueOf<V>(ref);
    if (value == nullptr) fail(kPrimitivesPath, 140, kNoMessageText);
    return *value;
  }

  Container fContainer;
  ContainerLife fLife;  // after fContainer: ends first
};

}  // namespace MultiIndexImplInternal

// The value level of a container of values V.
template <class V, bool Unique, class KeyExtractor>
class MultiIndexImplBase<V, Unique, KeyExtractor, TRUE_TYPE>
    : public MultiIndexImplInternal::MultiIndexImplForPrimitives<V, Unique, KeyExtractor> {};

}  // namespace NIMBA
