#pragma once
#include <algorithm>
#include <exception>
#include <functional>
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

// An ordered list of distinct objects holding one count on each: positional
// access through a random-access index, membership and uniqueness through an
// ordered index on the object pointer. The container is made on first use.
// The sequence itself is not counted: it lives as long as its holder.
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

  explicit MultiIndexImplForRefs(KeyOf keyOf) : fContainer(nullptr), fKeyOf(keyOf) {}
  MultiIndexImplForRefs(const MultiIndexImplForRefs&) = delete;
  MultiIndexImplForRefs& operator=(const MultiIndexImplForRefs&) = delete;

  // Each element with a count left loses one, also when another's release
  // fails; the container is detached first, so a release that cascades sees
  // this sequence empty.
  // A list never used (most of a record's) has no container and goes inline.
  ~MultiIndexImplForRefs() override {
    fLife.end();
    if (fContainer != nullptr) releaseContainer();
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
  Generic::IteratorIntf* generic_begin(const Deviant&) const override { return new Iterator(container().begin(), container(), fLife.token()); }
  Generic::IteratorIntf* generic_end(const Deviant&) const override { return new Iterator(container().end(), container(), fLife.token()); }

  void generic_clear(const Deviant&) override {
    if (fContainer == nullptr || fContainer->empty()) return;
    std::vector<Element> held(fContainer->begin(), fContainer->end());
    fContainer->clear();
    fLife.end();
    releaseAll(held);
  }
  uint32_t generic_size(const Deviant&) const override {
    return fContainer ? static_cast<uint32_t>(fContainer->size()) : 0;
  }
  bool generic_empty(const Deviant&) const override { return isEmpty(); }
  // The same without a virtual call (a record's copy asks it of every list).
  bool isEmpty() const { return fContainer == nullptr || fContainer->empty(); }

  void generic_insert(const Deviant&, int index, Generic::Ref ref) override {
    Container& c = container();
    checkSequenceIndex(kRefsPath, index, static_cast<uint32_t>(c.size()), true);
    enter(c.begin() + index, fKeyOf(ref.object()));
  }
  Generic::IteratorIntf* generic_insert(const Deviant&, Generic::IteratorIntf* position, Generic::Ref ref) override {
    typename Container::iterator at = Iterator::positionOf(position, kRefsPath);
    return new Iterator(enter(at, fKeyOf(ref.object())), container(), fLife.token());
  }
  Generic::IteratorIntf* generic_erase(const Deviant&, Generic::IteratorIntf* position) override {
    Container& c = container();
    typename Container::iterator at = Iterator::positionOf(position, kRefsPath);
    if (at == c.end()) fail(kRefsPath, 170, kIndexOutOfBoundsText);
    Element object = *at;
    typename Container::iterator next = c.erase(at);
    fLife.end();
    Generic::IteratorIntf* result = new Iterator(next, container(), fLife.token());
    release(object, result);
    return result;
  }
  Generic::IteratorIntf* generic_erase(const Deviant&, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override {
    Container& c = container();
    typename Container::iterator from = Iterator::positionOf(first, kRefsPath);
    typename Container::iterator to = Iterator::positionOf(last, kRefsPath);
    std::vector<Element> held(from, to);
    typename Container::iterator next = c.erase(from, to);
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
    eraseAt(c.begin() + index);
  }
  void generic_pop_back(const Deviant&) override {
    Container& c = container();
    checkSequenceNotEmpty(kRefsPath, static_cast<uint32_t>(c.size()));
    eraseAt(c.end() - 1);
  }
  void generic_pop_front(const Deviant&) override {
    Container& c = container();
    checkSequenceNotEmpty(kRefsPath, static_cast<uint32_t>(c.size()));
    eraseAt(c.begin());
  }
  void generic_push_back(const Deviant&, Generic::Ref ref) override {
    Element key = fKeyOf(ref.object());
    Container& c = container();
    enter(c.end(), key);
  }
  void generic_push_front(const Deviant&, Generic::Ref ref) override {
    Element key = fKeyOf(ref.object());
    Container& c = container();
    enter(c.begin(), key);
  }
  // An element present anywhere (at index or elsewhere) changes nothing;
  // otherwise it takes the place of the element at index.
  void generic_set(const Deviant&, int index, Generic::Ref ref) override {
    Container& c = container();
    checkSequenceIndex(kRefsPath, index, static_cast<uint32_t>(c.size()), false);
    Element key = fKeyOf(ref.object());
    if (c.template get<1>().find(key) != c.template get<1>().end()) return;
    typename Container::iterator at = c.begin() + index;
    Element old = *at;
    NSInterface::ClassObjectIntf* fresh = const_cast<NSInterface::ClassObjectIntf*>(key);
    fresh->incRef();
    if (!c.replace(at, key)) {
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
    Element key = *at;
    fContainer->template get<1>().erase(at);
    fLife.end();
    release(key);
    return 1;
  }

  // With another reference sequence: same pointers at every index; two
  // sequences sharing a container (or both without one) are equal.
  bool specialized_equal(const Deviant&, const Generic::SequenceIntf* other, const Deviant&,
                         bool& handled) const override {
    const MultiIndexImplForRefs* refs = visitorCast<MultiIndexImplForRefs>(other);
    if (refs == nullptr) return false;
    handled = true;
    if (refs->fContainer == fContainer) return true;
    size_t size = fContainer ? fContainer->size() : 0;
    size_t otherSize = refs->fContainer ? refs->fContainer->size() : 0;
    if (size != otherSize) return false;
    return size == 0 || std::equal(fContainer->begin(), fContainer->end(), refs->fContainer->begin());
  }
  // From another reference sequence: this one ends with other's elements in
  // other's order and a count on each. The new elements are counted before the
  // old ones are released, so an element in both never drops to 0. Assigning
  // a sequence to itself changes nothing.
  void specialized_assign(const Deviant&, const Generic::SequenceIntf* other, const Deviant&,
                          bool& handled) override {
    const MultiIndexImplForRefs* refs = visitorCast<MultiIndexImplForRefs>(other);
    if (refs == nullptr) return;
    handled = true;
    if (refs == this) return;
    Container& c = container();
    Container fresh;
    if (refs->fContainer != nullptr) fresh = *refs->fContainer;
    size_t counted = 0;
    try {
      for (Element object : fresh) {
        const_cast<NSInterface::ClassObjectIntf*>(object)->incRef();
        ++counted;
      }
    } catch (...) {
      for (Element object : fresh) {
        if (counted-- == 0) break;
        const_cast<NSInterface::ClassObjectIntf*>(object)->decRef();
      }
      throw;
    }
    c.swap(fresh);
    fLife.end();  // the iterators point into the nodes now in fresh
    releaseAll(fresh);
  }

 protected:
  // The container, made empty on first use.
  Container& container() const {
    if (fContainer == nullptr) fContainer = new Container();
    return *fContainer;
  }

 private:
  __attribute__((noinline)) void releaseContainer() noexcept {
    Container* container = fContainer;
    fContainer = nullptr;
    std::vector<Element> held(container->begin(), container->end());
    delete container;
    for (Element object : held) {
      try {
        NSInterface::ClassObjectIntf* o = const_cast<NSInterface::ClassObjectIntf*>(object);
        if (o->numRef() > 0) o->decRef();
      } catch (...) {
        // Go on with the others.
      }
    }
    delete fContainer;  // made again by a release that reached back here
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
    if (fContainer != nullptr && object != nullptr) {
      at = fContainer->template get<1>().find(object, ByCountedLevel());
      if (at != fContainer->template get<1>().end()) return true;
    }
    Element key = fKeyOf(object);
    if (fContainer == nullptr || static_cast<const ReferenceCountingIntf*>(key) == object) return false;
    at = fContainer->template get<1>().find(key);
    return at != fContainer->template get<1>().end();
  }

  // Puts key before at unless it is present; answers the position of the
  // element inserted or of the one found.
  typename Container::iterator enter(typename Container::iterator at, Element key) {
    Container& c = container();
    auto& byObject = c.template get<1>();
    auto found = byObject.find(key);
    if (found != byObject.end()) return c.template project<0>(found);
    NSInterface::ClassObjectIntf* object = const_cast<NSInterface::ClassObjectIntf*>(key);
    object->incRef();
    try {
      return c.insert(at, key).first;
    } catch (...) {
      object->decRef();
      throw;
    }
  }
  // Takes the element at out of the container, then releases it.
  void eraseAt(typename Container::iterator at) {
    Element object = *at;
    fContainer->erase(at);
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

  mutable Container* fContainer;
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
  MultiIndexImplBase() : MultiIndexImplInternal::RefsBase(&MultiIndexImplInternal::MultiIndexImplForRefsHelper::cast<T>) {}
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override {
    return sequenceLumoName<T>(immutableSequence, immutableElements);
  }
};

}  // namespace NIMBA
