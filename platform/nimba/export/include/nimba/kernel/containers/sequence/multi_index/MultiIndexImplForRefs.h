#pragma once
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index_container.hpp>

#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/NIMBA/Uncounted.h"
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexCommon.h"

namespace NIMBA {
namespace MultiIndexImplInternal {

constexpr const char* kRefsPath =
    "src/nimba/export/include/nimba/kernel/containers/sequence/multi_index/MultiIndexImplForRefs";

struct MultiIndexImplForRefsHelper {
  // The key of an element of T: the object viewed as T's interface, then as
  // ClassObjectIntf. A null object or one that is not a T is refused.
  template <class T>
  static NSInterface::ClassObjectIntf* cast(const ReferenceCountingIntf* object) {
    if (object != nullptr) {
      const typename T::IntfType* element = visitorCast<typename T::IntfType>(object);
      if (element != nullptr)
        return const_cast<NSInterface::ClassObjectIntf*>(static_cast<const NSInterface::ClassObjectIntf*>(element));
    }
    std::string text = std::string("null object while inserting into ") + sequenceLumoName<T>(false, false);
    fail(kRefsPath, 60, text.c_str());
  }
};

// Releases one count of each object, in order, after they left the container:
// a release that fails does not stop the others; the first failure is passed
// on once all were tried.
template <class Range>
void releaseAll(const Range& objects) {
  std::exception_ptr first;
  for (const NSInterface::ClassObjectIntf* object : objects) {
    try {
      const_cast<NSInterface::ClassObjectIntf*>(object)->decRef();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

// An ordered list of distinct objects: positional access through a
// random-access index, membership and uniqueness through an ordered index on
// the object pointer. The container is made on first use and is shared by
// the lists assigned from one another (a record and its copies): it holds one
// count on each element however many lists share it, and a list copies it
// only when it changes while shared, so a copy costs the same whatever the
// list holds. The sequence itself is not counted: it lives as long as its
// holder.
template <bool Unique, class KeyExtractor>
class MultiIndexImplForRefs
    : public VisitChain<Uncounted<Generic::SequenceIntf>, MultiIndexImplForRefs<Unique, KeyExtractor>,
                        Generic::SequenceIntf, ReferenceCountingIntf> {
  static_assert(Unique, "reference sequences are unique by object");

 public:
  typedef const NSInterface::ClassObjectIntf* Element;
  typedef boost::multi_index::multi_index_container<
      Element, boost::multi_index::indexed_by<boost::multi_index::random_access<>,
                                              boost::multi_index::ordered_unique<KeyExtractor> > >
      Container;
  typedef NSInterface::ClassObjectIntf* (*KeyOf)(const ReferenceCountingIntf*);
  typedef IndexIterator<MultiIndexImplForRefs, Container> Iterator;

  explicit MultiIndexImplForRefs(KeyOf keyOf) : fShared(nullptr), fKeyOf(keyOf) {}
  MultiIndexImplForRefs(const MultiIndexImplForRefs&) = delete;
  MultiIndexImplForRefs& operator=(const MultiIndexImplForRefs&) = delete;

  // Each element with a count left loses one, also when another's release
  // fails; the container is detached first, so a release that cascades sees
  // this sequence empty.
  // A list never used (most of a record's) has no container and goes inline.
  ~MultiIndexImplForRefs() override {
    fLife.end();
    if (fShared != nullptr) releaseContainer();
  }

  // The Ref of a stored element bound to d, holding its own count.
  static Generic::Ref refOf(Element element, const Deviant& d) {
    return Generic::Ref(const_cast<NSInterface::ClassObjectIntf*>(element), d, &Generic::manageObjectRef, nullptr);
  }

  Generic::Ref generic_at(const Deviant& d, int index) const override {
    Container& c = container();
    checkSequenceIndex(kRefsPath, index, static_cast<uint32_t>(c.size()), false);
    return refOf(c[index], d);
  }
  Generic::Ref generic_front(const Deviant& d) const override {
    Container& c = container();
    checkSequenceNotEmpty(kRefsPath, static_cast<uint32_t>(c.size()));
    return refOf(c.front(), d);
  }
  Generic::Ref generic_back(const Deviant& d) const override {
    Container& c = container();
    checkSequenceNotEmpty(kRefsPath, static_cast<uint32_t>(c.size()));
    return refOf(c.back(), d);
  }
  Generic::IteratorIntf* generic_begin(const Deviant&) const override {
    return new Iterator(container().begin(), container(), fLife.token());
  }
  Generic::IteratorIntf* generic_end(const Deviant&) const override {
    return new Iterator(container().end(), container(), fLife.token());
  }
  // Read in place: the container and its liveness, as its iterators hold
  // them. The class of the elements is the typed level's to give.
  bool generic_direct(const Deviant&, Generic::DirectList& out) const override {
    if constexpr (std::is_same<Container, RefsContainer>::value) {
      out.items = &container();
      out.alive = fLife.token();
      return true;
    } else {
      return false;
    }
  }

  void generic_clear(const Deviant&) override {
    if (isEmpty()) return;
    if (fShared->sharers > 1) {  // the others keep the container and its counts
      --fShared->sharers;
      fShared = nullptr;
      fLife.end();
      return;
    }
    Container& c = fShared->items;
    std::vector<Element> held(c.begin(), c.end());
    c.clear();
    fLife.end();
    releaseAll(held);
  }
  uint32_t generic_size(const Deviant&) const override {
    return fShared ? static_cast<uint32_t>(fShared->items.size()) : 0;
  }
  bool generic_empty(const Deviant&) const override { return isEmpty(); }
  // The same without a virtual call (a record's copy asks it of every list).
  bool isEmpty() const { return fShared == nullptr || fShared->items.empty(); }

  void generic_insert(const Deviant&, int index, Generic::Ref ref) override {
    Container& c = container();
    checkSequenceIndex(kRefsPath, index, static_cast<uint32_t>(c.size()), true);
    enter(static_cast<size_t>(index), fKeyOf(ref.object()));
  }
  Generic::IteratorIntf* generic_insert(const Deviant&, Generic::IteratorIntf* position, Generic::Ref ref) override {
    size_t at = indexOf(Iterator::positionOf(position, kRefsPath));
    return new Iterator(enter(at, fKeyOf(ref.object())), container(), fLife.token());
  }
  Generic::IteratorIntf* generic_erase(const Deviant&, Generic::IteratorIntf* position) override {
    typename Container::iterator found = Iterator::positionOf(position, kRefsPath);
    if (found == container().end()) fail(kRefsPath, 170, kIndexOutOfBoundsText);
    const size_t index = indexOf(found);
    Container& c = writable();
    typename Container::iterator at = c.begin() + index;
    Element object = *at;
    typename Container::iterator next = c.erase(at);
    fLife.end();
    Generic::IteratorIntf* result = new Iterator(next, container(), fLife.token());
    release(object, result);
    return result;
  }
  Generic::IteratorIntf* generic_erase(const Deviant&, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override {
    const size_t fromIndex = indexOf(Iterator::positionOf(first, kRefsPath));
    const size_t toIndex = indexOf(Iterator::positionOf(last, kRefsPath));
    std::vector<Element> held(container().begin() + fromIndex, container().begin() + toIndex);
    Container& c = held.empty() ? container() : writable();
    typename Container::iterator next = c.erase(c.begin() + fromIndex, c.begin() + toIndex);
    fLife.end();
    Generic::IteratorIntf* result = new Iterator(next, container(), fLife.token());
    try {
      releaseAll(held);
    } catch (...) {
      delete result;
      throw;
    }
    return result;
  }
  void generic_erase(const Deviant&, int index) override {
    Container& c = container();
    checkSequenceIndex(kRefsPath, index, static_cast<uint32_t>(c.size()), false);
    eraseAt(static_cast<size_t>(index));
  }
  void generic_pop_back(const Deviant&) override {
    Container& c = container();
    checkSequenceNotEmpty(kRefsPath, static_cast<uint32_t>(c.size()));
    eraseAt(c.size() - 1);
  }
  void generic_pop_front(const Deviant&) override {
    Container& c = container();
    checkSequenceNotEmpty(kRefsPath, static_cast<uint32_t>(c.size()));
    eraseAt(0);
  }
  void generic_push_back(const Deviant&, Generic::Ref ref) override {
    Element key = fKeyOf(ref.object());
    enter(container().size(), key);
  }
  void generic_push_front(const Deviant&, Generic::Ref ref) override {
    Element key = fKeyOf(ref.object());
    enter(0, key);
  }
  // An element present anywhere (at index or elsewhere) changes nothing;
  // otherwise it takes the place of the element at index.
  void generic_set(const Deviant&, int index, Generic::Ref ref) override {
    Container& c = container();
    checkSequenceIndex(kRefsPath, index, static_cast<uint32_t>(c.size()), false);
    Element key = fKeyOf(ref.object());
    if (c.template get<1>().find(key) != c.template get<1>().end()) return;
    Container& w = writable();
    typename Container::iterator at = w.begin() + index;
    Element old = *at;
    NSInterface::ClassObjectIntf* fresh = const_cast<NSInterface::ClassObjectIntf*>(key);
    fresh->incRef();
    if (!w.replace(at, key)) {
      fresh->decRef();
      return;
    }
    release(old);
  }
  bool generic_contains(const Deviant&, Generic::Ref ref) const override {
    typename ByObject::iterator at;
    return findHeld(ref.object(), at);
  }
  // The level that answers the type name is MultiIndexImplBase.
  const char* getSequenceLumoName(bool, bool) const override { return ""; }
  uint32_t generic_remove(const Deviant&, Generic::Ref ref) override {
    typename ByObject::iterator at;
    if (!findHeld(ref.object(), at)) return 0;
    eraseAt(indexOf(fShared->items.template project<0>(at)));
    return 1;
  }

  // With another reference sequence: same pointers at every index; two
  // sequences sharing a container (or both without one) are equal.
  bool specialized_equal(const Deviant&, const Generic::SequenceIntf* other, const Deviant&,
                         bool& handled) const override {
    const MultiIndexImplForRefs* refs = visitorCast<MultiIndexImplForRefs>(other);
    if (refs == nullptr) return false;
    handled = true;
    if (refs->fShared == fShared) return true;
    size_t size = fShared ? fShared->items.size() : 0;
    size_t otherSize = refs->fShared ? refs->fShared->items.size() : 0;
    if (size != otherSize) return false;
    return size == 0 || std::equal(fShared->items.begin(), fShared->items.end(), refs->fShared->items.begin());
  }
  // From another reference sequence: this one ends with other's elements in
  // other's order, sharing other's container (and its counts) until either
  // changes. The container taken is held before the old one is let go, so an
  // element in both never drops to 0. Assigning a sequence to itself, or one
  // that already shares this one's container, changes nothing.
  void specialized_assign(const Deviant&, const Generic::SequenceIntf* other, const Deviant&, bool& handled) override {
    const MultiIndexImplForRefs* refs = visitorCast<MultiIndexImplForRefs>(other);
    if (refs == nullptr) return;
    // A list of another element type shares nothing: each of its elements is
    // checked before anything changes, then taken one by one.
    if (refs->fKeyOf != fKeyOf) {
      if (refs->fShared != nullptr)
        for (Element object : refs->fShared->items) fKeyOf(object);
      return;
    }
    handled = true;
    if (refs == this || refs->fShared == fShared) return;
    Shared* taken = refs->isEmpty() ? nullptr : refs->fShared;
    if (taken != nullptr) ++taken->sharers;
    Shared* old = fShared;
    fShared = taken;
    fLife.end();  // the iterators point into the container let go
    if (old != nullptr) letGo(old);
  }

 protected:
  // The container as it reads, made empty on first use; it may be shared, so
  // a change goes through writable().
  Container& container() const {
    if (fShared == nullptr) fShared = new Shared();
    return fShared->items;
  }

 private:
  // A container with the number of lists that share it; it holds one count
  // on each of its elements.
  struct Shared {
    Container items;
    size_t sharers = 1;
  };

  // The container to change: this list's own, copied from the shared one
  // first when others share it (each element counted for the copy). The
  // iterators made so far point into the container left to the others.
  Container& writable() {
    if (fShared == nullptr) return container();
    if (fShared->sharers == 1) return fShared->items;
    std::unique_ptr<Shared> own(new Shared{fShared->items, 1});
    size_t counted = 0;
    try {
      for (Element object : own->items) {
        const_cast<NSInterface::ClassObjectIntf*>(object)->incRef();
        ++counted;
      }
    } catch (...) {
      for (Element object : own->items) {
        if (counted-- == 0) break;
        const_cast<NSInterface::ClassObjectIntf*>(object)->decRef();
      }
      throw;
    }
    --fShared->sharers;
    fShared = own.release();
    fLife.end();
    return fShared->items;
  }
  // The position of an element of the container as it reads, as an index.
  size_t indexOf(typename Container::iterator at) const { return static_cast<size_t>(at - container().begin()); }

  // One list less shares the container; the last one releases its elements.
  static void letGo(Shared* shared) {
    if (--shared->sharers > 0) return;
    std::vector<Element> held(shared->items.begin(), shared->items.end());
    delete shared;
    releaseAll(held);
  }

  __attribute__((noinline)) void releaseContainer() noexcept {
    Shared* shared = fShared;
    fShared = nullptr;
    if (--shared->sharers == 0) {
      std::vector<Element> held(shared->items.begin(), shared->items.end());
      delete shared;
      for (Element object : held) {
        try {
          NSInterface::ClassObjectIntf* o = const_cast<NSInterface::ClassObjectIntf*>(object);
          if (o->numRef() > 0) o->decRef();
        } catch (...) {
          // Go on with the others.
        }
      }
    }
    if (fShared != nullptr) {  // made again by a release that reached back here
      Shared* again = fShared;
      fShared = nullptr;
      try {
        letGo(again);
      } catch (...) {
      }
    }
  }

  typedef typename Container::template nth_index<1>::type ByObject;

  // Orders an object given as its counted level among the stored keys by the
  // address of their counted level: the same order as the keys' own, since
  // that level sits at one fixed offset inside every ClassObjectIntf.
  struct ByCountedLevel {
    typedef std::less<const ReferenceCountingIntf*> Less;
    bool operator()(const ReferenceCountingIntf* object, Element key) const { return Less()(object, key); }
    bool operator()(Element key, const ReferenceCountingIntf* object) const { return Less()(key, object); }
  };

  // Whether object is held, and where in the ordered index. A held object is
  // found by its address alone, without calling it; any other is cast to its
  // key, which refuses a null object or one that is not of the element type,
  // and is looked up by that key when it differs from the address.
  bool findHeld(const ReferenceCountingIntf* object, typename ByObject::iterator& at) const {
    if (fShared != nullptr && object != nullptr) {
      at = fShared->items.template get<1>().find(object, ByCountedLevel());
      if (at != fShared->items.template get<1>().end()) return true;
    }
    Element key = fKeyOf(object);
    if (fShared == nullptr || static_cast<const ReferenceCountingIntf*>(key) == object) return false;
    at = fShared->items.template get<1>().find(key);
    return at != fShared->items.template get<1>().end();
  }

  // Puts key before the element at index unless it is present; answers the
  // position of the element inserted or of the one found.
  typename Container::iterator enter(size_t index, Element key) {
    {
      Container& c = container();
      auto& byObject = c.template get<1>();
      auto found = byObject.find(key);
      if (found != byObject.end()) return c.template project<0>(found);
    }
    Container& c = writable();
    NSInterface::ClassObjectIntf* object = const_cast<NSInterface::ClassObjectIntf*>(key);
    object->incRef();
    try {
      return c.insert(c.begin() + index, key).first;
    } catch (...) {
      object->decRef();
      throw;
    }
  }
  // Takes the element at index out of the container, then releases it.
  void eraseAt(size_t index) {
    Container& c = writable();
    typename Container::iterator at = c.begin() + index;
    Element object = *at;
    c.erase(at);
    fLife.end();
    release(object);
  }
  // Releases an element that already left the container; a failing release
  // frees the iterator made for the caller before passing the failure on.
  static void release(Element object, Generic::IteratorIntf* made = nullptr) {
    try {
      const_cast<NSInterface::ClassObjectIntf*>(object)->decRef();
    } catch (...) {
      delete made;
      throw;
    }
  }

  mutable Shared* fShared;
  ContainerLife fLife;
  KeyOf fKeyOf;
};

typedef MultiIndexImplForRefs<true, boost::multi_index::identity<const NSInterface::ClassObjectIntf*> > RefsBase;

}  // namespace MultiIndexImplInternal

// The reference level of a container of handles T.
template <class T, bool Unique, class KeyExtractor>
class MultiIndexImplBase<T, Unique, KeyExtractor, FALSE_TYPE> : public MultiIndexImplInternal::RefsBase {
  static_assert(std::is_base_of<NSInterface::ClassObjectIntf, typename T::IntfType>::value,
                "reference containers hold class objects; use MakeVectorSequence for other elements");

 public:
  MultiIndexImplBase()
      : MultiIndexImplInternal::RefsBase(&MultiIndexImplInternal::MultiIndexImplForRefsHelper::cast<T>) {}
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override {
    return sequenceLumoName<T>(immutableSequence, immutableElements);
  }
  // Every element was taken as a T.
  bool generic_direct(const Deviant& d, Generic::DirectList& out) const override {
    if (!MultiIndexImplInternal::RefsBase::generic_direct(d, out)) return false;
    out.elementClass = CooperativeVisitor::internal::GetClassInfo<typename T::IntfType>();
    return true;
  }
};

}  // namespace NIMBA
