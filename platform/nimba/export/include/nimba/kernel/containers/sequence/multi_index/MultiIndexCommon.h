#pragma once
#include <type_traits>
#include <typeinfo>
#include <memory>

#include "nimba/kernel/containers/sequence/SequenceElement.h"
#include "nimba/kernel/containers/sequence/SequenceProxy.h"
#include "nimba/kernel/containers/sequence/multi_index/RefsContainer.h"

namespace NIMBA {

// The class of NIMBA's multi-index containers, one per element type; the
// reference and value containers specialize its base by T's kind.
template <class T, bool Unique, class KeyExtractor, class IsPrimitive>
class MultiIndexImplBase;

namespace MultiIndexImplInternal {

// The iterator of a multi-index container: a counted position of its
// random-access index; Owner::refOf makes the Ref of a stored element. A step
// past either end and a dereference of the end position are refused: there is
// no element there. A step or dereference of an iterator whose container's
// nodes may have gone is refused before the position is touched.
template <class Owner, class Container>
class IndexIterator : public VisitChain<IteratorProxy, IndexIterator<Owner, Container>, IteratorProxy,
                                        Generic::IteratorIntf, ReferenceCountingIntf> {
 public:
  typedef typename Container::iterator Position;

  IndexIterator(Position position, const Container& container, LifeHandle alive)
      : fPosition(position), fContainer(&container), fAlive(std::move(alive)) {}

  // The lines reported are those these checks have always named.
  Generic::Ref generic_deref(const Deviant& d) const override {
    checkAlive();
    if (fPosition == fContainer->end()) fail(kIteratorPath, 72, kIndexOutOfBoundsText);
    return Owner::refOf(*fPosition, d);
  }
  // A list of objects holds each as itself.
  ReferenceCountingIntf* generic_peek(const Deviant&) const override {
    typedef typename Container::value_type Element;
    if constexpr (std::is_same<Element, const NSInterface::ClassObjectIntf*>::value) {
      checkAlive();
      if (fPosition == fContainer->end()) fail(kIteratorPath, 72, kIndexOutOfBoundsText);
      Element element = *fPosition;
      return const_cast<ReferenceCountingIntf*>(static_cast<const ReferenceCountingIntf*>(element));
    } else {
      return nullptr;
    }
  }
  void generic_next() override {
    checkAlive();
    if (fPosition == fContainer->end()) fail(kIteratorPath, 77, kIndexOutOfBoundsText);
    ++fPosition;
  }
  void generic_previous() override {
    checkAlive();
    if (fPosition == fContainer->begin()) fail(kIteratorPath, 82, kIndexOutOfBoundsText);
    --fPosition;
  }
  Generic::IteratorIntf* generic_clone() const override { return new IndexIterator(fPosition, *fContainer, fAlive); }
  // False for a null iterator or one of another kind of container. Only the
  // positions are compared (no node is read), so a held end still compares.
  // An iterator of the same class (what a loop compares with its end) is
  // told by its type alone, without the visitor's cast.
  bool generic_equals(const Generic::IteratorIntf* other) const override {
    const IndexIterator* same = other != nullptr && typeid(*other) == typeid(IndexIterator)
                                    ? static_cast<const IndexIterator*>(other)
                                    : visitorCast<IndexIterator>(other);
    return same != nullptr && same->fPosition == fPosition;
  }

  const Position& position() const { return fPosition; }

  // The position of an iterator of this container; a foreign one is refused.
  static Position positionOf(const Generic::IteratorIntf* iterator, const char* path) {
    const IndexIterator* same = visitorCast<IndexIterator>(iterator);
    if (same == nullptr) fail(path, 130, kNoMessageText);
    same->checkAlive();
    return same->fPosition;
  }

 private:
  void checkAlive() const {
    if (!fAlive->alive) fail(kIteratorPath, 77, kDeadIteratorText);
  }

  Position fPosition;
  const Container* fContainer;
  LifeHandle fAlive;
};

}  // namespace MultiIndexImplInternal
}  // namespace NIMBA
