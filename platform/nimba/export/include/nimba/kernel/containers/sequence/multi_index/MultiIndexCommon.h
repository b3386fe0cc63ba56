#pragma once
#include "nimba/kernel/containers/sequence/SequenceElement.h"
#include "nimba/kernel/containers/sequence/SequenceProxy.h"

namespace NIMBA {

// The class of NIMBA's multi-index containers, one per element type; the
// reference and value containers specialize its base by T's kind.
template <class T, bool Unique, class KeyExtractor, class IsPrimitive>
class MultiIndexImplBase;

namespace MultiIndexImplInternal {

constexpr const char* kIndexNegativeText = "sequence index must be positive";
constexpr const char* kIndexOutOfBoundsText = "sequence index out of bounds";
constexpr const char* kEmptyText = "sequence is empty";

// index < 0, then index >= size (index > size when the end is allowed, as for
// insert), compared as signed 32-bit values.
inline void checkIndex(const char* path, int index, uint32_t size, bool endAllowed) {
  if (index < 0) fail(path, 112, kIndexNegativeText);
  int32_t count = static_cast<int32_t>(size);
  if (endAllowed ? index > count : index >= count) fail(path, 114, kIndexOutOfBoundsText);
}

inline void checkNotEmpty(const char* path, uint32_t size) {
  if (size == 0) fail(path, 120, kEmptyText);
}

// The iterator of a multi-index container: a counted position of its
// random-access index; Owner::refOf makes the Ref of a stored element.
template <class Owner, class Position>
class IndexIterator : public IteratorProxy {
 public:
  explicit IndexIterator(Position position) : fPosition(position) {}
  NIMBA_VISIT_CHAIN(IndexIterator, IteratorProxy, Generic::IteratorIntf, ReferenceCountingIntf)

  Generic::Ref generic_deref(const Deviant& d) const override { return Owner::refOf(*fPosition, d); }
  void generic_next() override { ++fPosition; }
  void generic_previous() override { --fPosition; }
  Generic::IteratorIntf* generic_clone() const override { return new IndexIterator(fPosition); }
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
  Position fPosition;
};

}  // namespace MultiIndexImplInternal
}  // namespace NIMBA
