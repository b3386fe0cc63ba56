#pragma once
#include "nimba/kernel/containers/sequence/SequenceElement.h"
#include "nimba/kernel/containers/sequence/SequenceProxy.h"

namespace NIMBA {

// The class of NIMBA's multi-index containers, one per element type; the
// reference and value containers specialize its base by T's kind.
template <class T, bool Unique, class KeyExtractor, class IsPrimitive>
class MultiIndexImplBase;

namespace MultiIndexImplInternal {

// The iterator of a multi-index container: a counted position of its
// random-access index; Owner::refOf makes the Ref of a stored element. A step
// past either end and a dereference of the end position are refused: there is
// no element there.
template <class Owner, class Container>
class IndexIterator : public IteratorProxy {
 public:
  typedef typename Container::iterator Position;

  IndexIterator(Position position, const Container& container) : fPosition(position), fContainer(&container) {}
  NIMBA_VISIT_CHAIN(IndexIterator, IteratorProxy, Generic::IteratorIntf, ReferenceCountingIntf)

  Generic::Ref generic_deref(const Deviant& d) const override {
    if (fPosition == fContainer->end()) fail(kIteratorPath, __LINE__, kIndexOutOfBoundsText);
    return Owner::refOf(*fPosition, d);
  }
  void generic_next() override {
    if (fPosition == fContainer->end()) fail(kIteratorPath, __LINE__, kIndexOutOfBoundsText);
    ++fPosition;
  }
  void generic_previous() override {
    if (fPosition == fContainer->begin()) fail(kIteratorPath, __LINE__, kIndexOutOfBoundsText);
    --fPosition;
  }
  Generic::IteratorIntf* generic_clone() const override { return new IndexIterator(fPosition, *fContainer); }
  // False for a null iterator or one of another kind of container.
  bool generic_equals(const Generic::IteratorIntf* other) const override {
    const IndexIterator* same = visitorCast<IndexIterator>(other);
    return same != nullptr && same->fPosition == fPosition;
  }

  const Position& position() const { return fPosition; }

  // The position of an iterator of this container; a foreign one is refused.
  static Position positionOf(const Generic::IteratorIntf* iterator, const char* path) {
    const IndexIterator* same = visitorCast<IndexIterator>(iterator);
    if (same == nullptr) fail(path, 130, kNoMessageText);
    return same->fPosition;
  }

 private:
  static constexpr const char* kIteratorPath =
      "src/nimba/export/include/nimba/kernel/containers/sequence/multi_index/MultiIndexCommon";

  Position fPosition;
  const Container* fContainer;
};

}  // namespace MultiIndexImplInternal
}  // namespace NIMBA
