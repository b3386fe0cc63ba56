#pragma once
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <boost/multi_index/identity.hpp>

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
      const_cast<NSInterface::ClassObjectIntf*>(object)->dropReference();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

// An element as the address its membership is kept by: its counted level,
// which sits at one fixed offset inside every ClassObjectIntf.
inline const ReferenceCountingIntf* countedLevel(RefElement element) { return element; }

// The membership of a long list: an open-addressing set of its elements'
// counted levels (linear probing, deletion by moving later entries back), in
// one block, so that the duplicate test of an insert, contains and remove
// cost the same at any length. Kept at most three quarters full.
struct RefsMembers {
  uint32_t mask;  // slots - 1; the number of slots is a power of two
  uint32_t count;

  const ReferenceCountingIntf** slots() { return reinterpret_cast<const ReferenceCountingIntf**>(this + 1); }
  const ReferenceCountingIntf* const* slots() const {
    return reinterpret_cast<const ReferenceCountingIntf* const*>(this + 1);
  }

  static RefsMembers* make(uint32_t slotCount) {
    void* block = ::operator new(sizeof(RefsMembers) + slotCount * sizeof(const ReferenceCountingIntf*));
    RefsMembers* members = static_cast<RefsMembers*>(block);
    members->mask = slotCount - 1;
    members->count = 0;
    std::memset(static_cast<void*>(members->slots()), 0, slotCount * sizeof(const ReferenceCountingIntf*));
    return members;
  }
  static RefsMembers* copy(const RefsMembers& other) {
    const size_t bytes = sizeof(RefsMembers) + (size_t(other.mask) + 1) * sizeof(const ReferenceCountingIntf*);
    void* block = ::operator new(bytes);
    std::memcpy(block, &other, bytes);
    return static_cast<RefsMembers*>(block);
  }
  static void free(RefsMembers* members) { ::operator delete(members); }
  // Whether one more entry keeps the set at most three quarters full.
  bool roomForOne() const { return (size_t(count) + 1) * 4 <= (size_t(mask) + 1) * 3; }

  uint32_t home(const ReferenceCountingIntf* object) const {
    uint64_t h = reinterpret_cast<uintptr_t>(object);
    h ^= h >> 17;
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(h >> 32) & mask;
  }
  bool contains(const ReferenceCountingIntf* object) const {
    for (uint32_t i = home(object);; i = (i + 1) & mask) {
      if (slots()[i] == object) return true;
      if (slots()[i] == nullptr) return false;
    }
  }
  // object is absent and there is room.
  void insert(const ReferenceCountingIntf* object) {
    uint32_t i = home(object);
    while (slots()[i] != nullptr) i = (i + 1) & mask;
    slots()[i] = object;
    ++count;
  }
  // object is present.
  void erase(const ReferenceCountingIntf* object) {
    uint32_t i = home(object);
    while (slots()[i] != object) i = (i + 1) & mask;
    // Later entries of the run move back when their home allows it.
    for (uint32_t j = (i + 1) & mask; slots()[j] != nullptr; j = (j + 1) & mask) {
      const uint32_t h = home(slots()[j]);
      if (((j - h) & mask) >= ((j - i) & mask)) {
        slots()[i] = slots()[j];
        i = j;
      }
    }
    slots()[i] = nullptr;
    --count;
  }
};

// A list of at most this many elements keeps no membership set: a scan of
// its array is as fast.
constexpr uint32_t kScannedLength = 16;

// The iterator object of a list of objects, for callers that ask for a
// generic iterator: a position read as the in-place cursor reads it, with
// the same answers and failures.
class RefsIterator
    : public VisitChain<IteratorProxy, RefsIterator, IteratorProxy, Generic::IteratorIntf, ReferenceCountingIntf> {
 public:
  explicit RefsIterator(const Generic::DirectCursor& at) : fAt(at) {}

  // The Ref of a stored element bound to d, holding its own count.
  static Generic::Ref refOf(RefElement element, const Deviant& d) {
    return Generic::Ref(const_cast<NSInterface::ClassObjectIntf*>(element), d, &Generic::manageObjectRef, nullptr);
  }

  Generic::Ref generic_deref(const Deviant& d) const override { return refOf(fAt.element(), d); }
  // A list of objects holds each as itself.
  ReferenceCountingIntf* generic_peek(const Deviant&) const override {
    return const_cast<ReferenceCountingIntf*>(countedLevel(fAt.element()));
  }
  void generic_next() override { fAt.next(Deviant()); }
  void generic_previous() override { fAt.previous(); }
  Generic::IteratorIntf* generic_clone() const override { return new RefsIterator(fAt); }
  // False for a null iterator or one of another kind of list. An iterator of
  // the same class (what a loop compares with its end) is told by its type
  // alone, without the visitor's cast.
  bool generic_equals(const Generic::IteratorIntf* other) const override {
    const RefsIterator* same = other != nullptr && typeid(*other) == typeid(RefsIterator)
                                   ? static_cast<const RefsIterator*>(other)
                                   : visitorCast<RefsIterator>(other);
    return same != nullptr && fAt.samePosition(same->fAt);
  }

  const Generic::DirectCursor& cursor() const { return fAt; }

 private:
  Generic::DirectCursor fAt;
};

// An ordered list of distinct objects laid out flat (RefsBlock): positional
// access and walks read the array, membership and uniqueness come from a
// scan of a short list or the membership set of a long one. The block is made
// on the first insert and is shared by the lists assigned from one another (a
// record and its copies): it holds one count on each element however many
// lists share it, and a list copies it only when it changes while shared, so
// a copy costs the same whatever the list holds. The sequence itself is not
// counted: it lives as long as its holder.
template <bool Unique, class KeyExtractor>
class MultiIndexImplForRefs
    : public VisitChain<Uncounted<Generic::SequenceIntf>, MultiIndexImplForRefs<Unique, KeyExtractor>,
                        Generic::SequenceIntf, ReferenceCountingIntf> {
  static_assert(Unique, "reference sequences are unique by object");

 public:
  typedef RefElement Element;
  typedef NSInterface::ClassObjectIntf* (*KeyOf)(const ReferenceCountingIntf*);
  typedef RefsIterator Iterator;

  explicit MultiIndexImplForRefs(KeyOf keyOf) : fShared(nullptr), fKeyOf(keyOf) {}
  MultiIndexImplForRefs(const MultiIndexImplForRefs&) = delete;
  MultiIndexImplForRefs& operator=(const MultiIndexImplForRefs&) = delete;

  // Each element with a count left loses one, also when another's release
  // fails; the block is detached first, so a release that cascades sees
  // this sequence empty.
  ~MultiIndexImplForRefs() override {
    fLife.end();
    if (fShared != nullptr) releaseContainer();
  }

  static Generic::Ref refOf(Element element, const Deviant& d) { return RefsIterator::refOf(element, d); }

  Generic::Ref generic_at(const Deviant& d, int index) const override {
    const RefsBlock& b = block();
    checkSequenceIndex(kRefsPath, index, b.size, false);
    return refOf(b.items()[index], d);
  }
  Generic::Ref generic_front(const Deviant& d) const override {
    const RefsBlock& b = block();
    checkSequenceNotEmpty(kRefsPath, b.size);
    return refOf(b.items()[0], d);
  }
  Generic::Ref generic_back(const Deviant& d) const override {
    const RefsBlock& b = block();
    checkSequenceNotEmpty(kRefsPath, b.size);
    return refOf(b.items()[b.size - 1], d);
  }
  Generic::IteratorIntf* generic_begin(const Deviant&) const override { return iteratorAt(0); }
  Generic::IteratorIntf* generic_end(const Deviant&) const override { return iteratorAt(RefsPosition::kEnd); }
  // Read in place: the list's liveness, which names its block. The class of
  // the elements is the typed level's to give.
  bool generic_direct(const Deviant&, Generic::DirectList& out) const override {
    // The reader goes on to the elements: their block is fetched while the
    // life is taken.
    if (fShared != nullptr) __builtin_prefetch(fShared);
    out.alive = life();
    return true;
  }

  void generic_clear(const Deviant&) override {
    if (isEmpty()) return;
    RefsBlock* shared = fShared;
    fShared = nullptr;
    if (shared->sharers > 1)
      newEra();  // the others keep the block and its counts
    else
      fLife.end();
    letGo(shared);
  }
  uint32_t generic_size(const Deviant&) const override { return block().size; }
  bool generic_empty(const Deviant&) const override { return isEmpty(); }
  // The same without a virtual call (a record's copy asks it of every list).
  bool isEmpty() const { return fShared == nullptr || fShared->size == 0; }

  void generic_insert(const Deviant&, int index, Generic::Ref ref) override {
    checkSequenceIndex(kRefsPath, index, block().size, true);
    enter(static_cast<uint32_t>(index), fKeyOf(ref.object()));
  }
  Generic::IteratorIntf* generic_insert(const Deviant&, Generic::IteratorIntf* position, Generic::Ref ref) override {
    uint32_t at = indexOf(position);
    Element key = fKeyOf(ref.object());
    if (!enter(at, key)) at = find(countedLevel(key));
    return iteratorAt(at);
  }
  Generic::IteratorIntf* generic_erase(const Deviant&, Generic::IteratorIntf* position) override {
    const uint32_t index = indexOf(position);
    if (index == block().size) fail(kRefsPath, 170, kIndexOutOfBoundsText);
    Element object = takeOut(index, index + 1);
    Generic::IteratorIntf* result = iteratorAt(index);
    release(object, result);
    return result;
  }
  Generic::IteratorIntf* generic_erase(const Deviant&, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override {
    const uint32_t fromIndex = indexOf(first);
    const uint32_t toIndex = indexOf(last);
    if (fromIndex > toIndex) fail(kRefsPath, 130, kNoMessageText);
    std::vector<Element> held(block().items() + fromIndex, block().items() + toIndex);
    if (!held.empty()) takeOut(fromIndex, toIndex);
    fLife.end();
    Generic::IteratorIntf* result = iteratorAt(fromIndex);
    try {
      releaseAll(held);
    } catch (...) {
      delete result;
      throw;
    }
    return result;
  }
  void generic_erase(const Deviant&, int index) override {
    checkSequenceIndex(kRefsPath, index, block().size, false);
    eraseAt(static_cast<uint32_t>(index));
  }
  void generic_pop_back(const Deviant&) override {
    checkSequenceNotEmpty(kRefsPath, block().size);
    eraseAt(block().size - 1);
  }
  void generic_pop_front(const Deviant&) override {
    checkSequenceNotEmpty(kRefsPath, block().size);
    eraseAt(0);
  }
  void generic_push_back(const Deviant&, Generic::Ref ref) override {
    Element key = fKeyOf(ref.object());
    enter(block().size, key);
  }
  void generic_push_front(const Deviant&, Generic::Ref ref) override {
    Element key = fKeyOf(ref.object());
    enter(0, key);
  }
  // An element present anywhere (at index or elsewhere) changes nothing;
  // otherwise it takes the place of the element at index.
  void generic_set(const Deviant&, int index, Generic::Ref ref) override {
    checkSequenceIndex(kRefsPath, index, block().size, false);
    Element key = fKeyOf(ref.object());
    if (holds(countedLevel(key))) return;
    RefsBlock& w = writable();
    NSInterface::ClassObjectIntf* fresh = const_cast<NSInterface::ClassObjectIntf*>(key);
    fresh->addReference();
    Element old = w.items()[index];
    w.items()[index] = key;
    if (w.members != nullptr) {
      w.members->erase(countedLevel(old));
      w.members->insert(countedLevel(key));
    }
    fLife.follow(&w);
    release(old);
  }
  bool generic_contains(const Deviant&, Generic::Ref ref) const override { return findHeld(ref.object()) != nullptr; }
  // The level that answers the type name is MultiIndexImplBase.
  const char* getSequenceLumoName(bool, bool) const override { return ""; }
  uint32_t generic_remove(const Deviant&, Generic::Ref ref) override {
    const ReferenceCountingIntf* held = findHeld(ref.object());
    if (held == nullptr) return 0;
    eraseAt(find(held));
    return 1;
  }

  // With another reference sequence: same pointers at every index; two
  // sequences sharing a block (or both without one) are equal.
  bool specialized_equal(const Deviant&, const Generic::SequenceIntf* other, const Deviant&,
                         bool& handled) const override {
    const MultiIndexImplForRefs* refs = visitorCast<MultiIndexImplForRefs>(other);
    if (refs == nullptr) return false;
    handled = true;
    if (refs->fShared == fShared) return true;
    const RefsBlock& mine = block();
    const RefsBlock& theirs = refs->block();
    if (mine.size != theirs.size) return false;
    return mine.size == 0 || std::memcmp(mine.items(), theirs.items(), mine.size * sizeof(Element)) == 0;
  }
  // From another reference sequence: this one ends with other's elements in
  // other's order, sharing other's block (and its counts) until either
  // changes. The block taken is held before the old one is let go, so an
  // element in both never drops to 0. Assigning a sequence to itself, or one
  // that already shares this one's block, changes nothing.
  void specialized_assign(const Deviant&, const Generic::SequenceIntf* other, const Deviant&, bool& handled) override {
    const MultiIndexImplForRefs* refs = visitorCast<MultiIndexImplForRefs>(other);
    if (refs == nullptr) return;
    // A list of another element type shares nothing: each of its elements is
    // checked before anything changes, then taken one by one.
    if (refs->fKeyOf != fKeyOf) {
      const RefsBlock& theirs = refs->block();
      for (uint32_t i = 0; i < theirs.size; ++i) fKeyOf(theirs.items()[i]);
      return;
    }
    handled = true;
    if (refs == this || refs->fShared == fShared) return;
    RefsBlock* taken = refs->isEmpty() ? nullptr : refs->fShared;
    if (taken != nullptr) ++taken->sharers;
    RefsBlock* old = fShared;
    fShared = taken;
    newEra();  // the iterators read the block let go
    if (old != nullptr) letGo(old);
  }

 private:
  // The elements as they read; an unmade list reads none.
  const RefsBlock& block() const { return fShared != nullptr ? *fShared : kNoElements; }

  // What this list's iterators hold: its life, its block and its era.
  LifeHandle life() const { return fLife.token(&block(), this, fEra); }
  // This list's contents are now other ones than its iterators read so far
  // (its own copy of shared ones, or another's).
  void newEra() {
    fLife.end();
    ++fEra;
  }

  Generic::IteratorIntf* iteratorAt(uint32_t index) const {
    LifeHandle alive = life();
    Generic::DirectCursor::Position at;
    at.place(*alive, index);
    return new Iterator(Generic::DirectCursor(at, std::move(alive)));
  }
  // The index of an iterator of this list (size for the end); a foreign or
  // dead one is refused. An iterator of a list sharing this one's block reads
  // the same elements and is taken too.
  uint32_t indexOf(const Generic::IteratorIntf* iterator) const {
    const Iterator* same = visitorCast<Iterator>(iterator);
    if (same == nullptr) fail(kRefsPath, 130, kNoMessageText);
    const Generic::DirectCursor& at = same->cursor();
    const LifeToken& life = at.life();
    if (!life.alive) fail(kIteratorPath, 77, kDeadIteratorText);
    if (life.block != &block() && !fLife.holds(life)) fail(kRefsPath, 130, kNoMessageText);
    return at.index();
  }

  // The block to change: this list's own, copied from the shared one first
  // when others share it (each element counted for the copy); the iterators
  // made so far keep reading the block left to the others. A list without a
  // block gets an empty one.
  RefsBlock& writable() {
    if (fShared == nullptr) {
      fShared = makeBlock(4);
      fLife.follow(fShared);
      return *fShared;
    }
    if (fShared->sharers == 1) return *fShared;
    RefsBlock* own = makeBlock(fShared->capacity);
    own->size = fShared->size;
    own->moves = fShared->moves;
    std::memcpy(own->items(), fShared->items(), fShared->size * sizeof(Element));
    try {
      if (fShared->members != nullptr) own->members = RefsMembers::copy(*fShared->members);
    } catch (...) {
      freeBlock(own);
      throw;
    }
    uint32_t counted = 0;
    try {
      for (; counted < own->size; ++counted)
        const_cast<NSInterface::ClassObjectIntf*>(own->items()[counted])->addReference();
    } catch (...) {
      for (uint32_t i = 0; i < counted; ++i)
        const_cast<NSInterface::ClassObjectIntf*>(own->items()[i])->dropReference();
      freeBlock(own);
      throw;
    }
    --fShared->sharers;
    fShared = own;
    newEra();
    return *fShared;
  }

  static RefsBlock* makeBlock(uint32_t capacity) {
    void* memory = ::operator new(sizeof(RefsBlock) + size_t(capacity) * sizeof(Element));
    return new (memory) RefsBlock{0, capacity, 1, 0, nullptr, 0};
  }
  static void freeBlock(RefsBlock* block) {
    if (block->members != nullptr) RefsMembers::free(block->members);
    ::operator delete(block);
  }
  // Room in this list's own block (and its membership set) for one more
  // element at the end; a full block moves its elements back to its start
  // when erases have left a quarter of it free there, else moves to a block
  // twice as large; the iterators follow.
  RefsBlock& roomForOne() {
    RefsBlock* b = &writable();
    if (b->front + b->size == b->capacity && b->front >= b->capacity / 4 && b->front > 0) {
      std::memmove(b->slots(), b->items(), b->size * sizeof(Element));
      b->front = 0;
      fLife.follow(b);
    } else if (b->front + b->size == b->capacity) {
      RefsBlock* larger = makeBlock(b->capacity * 2);
      larger->size = b->size;
      larger->moves = b->moves;
      larger->members = b->members;
      std::memcpy(larger->items(), b->items(), b->size * sizeof(Element));
      b->members = nullptr;
      freeBlock(b);
      fShared = b = larger;
      fLife.follow(b);
    }
    if (b->members != nullptr ? !b->members->roomForOne() : b->size + 1 > kScannedLength) {
      uint32_t slots = 16;
      while (size_t(slots) * 3 < (size_t(b->size) + 1) * 8) slots *= 2;  // a quarter to three eighths full
      RefsMembers* members = RefsMembers::make(slots);
      for (uint32_t i = 0; i < b->size; ++i) members->insert(countedLevel(b->items()[i]));
      if (b->members != nullptr) RefsMembers::free(b->members);
      b->members = members;
    }
    return *b;
  }

  // One list less shares the block; the last one releases its elements.
  static void letGo(RefsBlock* shared) {
    if (--shared->sharers > 0) return;
    std::exception_ptr first;
    for (uint32_t i = 0; i < shared->size; ++i) {
      try {
        const_cast<NSInterface::ClassObjectIntf*>(shared->items()[i])->dropReference();
      } catch (...) {
        if (!first) first = std::current_exception();
      }
    }
    freeBlock(shared);
    if (first) std::rethrow_exception(first);
  }

  __attribute__((noinline)) void releaseContainer() noexcept {
    RefsBlock* shared = fShared;
    fShared = nullptr;
    if (--shared->sharers == 0) {
      for (uint32_t i = 0; i < shared->size; ++i) {
        try {
          NSInterface::ClassObjectIntf* o = const_cast<NSInterface::ClassObjectIntf*>(shared->items()[i]);
          if (o->numRef() > 0) o->dropReference();
        } catch (...) {
          // Go on with the others.
        }
      }
      freeBlock(shared);
    }
    if (fShared != nullptr) {  // made again by a release that reached back here
      RefsBlock* again = fShared;
      fShared = nullptr;
      try {
        letGo(again);
      } catch (...) {
      }
    }
  }

  // Whether the element whose counted level is object is held.
  bool holds(const ReferenceCountingIntf* object) const {
    const RefsBlock& b = block();
    if (b.members != nullptr) return b.members->contains(object);
    for (uint32_t i = 0; i < b.size; ++i)
      if (countedLevel(b.items()[i]) == object) return true;
    return false;
  }
  // The index of a held element, by its counted level: searched from both
  // ends at once, so that finding it costs no more than twice what moving
  // the elements after it does, and an element near the front (the oldest,
  // what leaves first) is found as soon as one near the back.
  uint32_t find(const ReferenceCountingIntf* held) const {
    const RefsBlock& b = block();
    const Element* items = b.items();
    uint32_t front = 0;
    uint32_t back = b.size;
    while (front < back) {
      if (countedLevel(items[--back]) == held) return back;
      if (countedLevel(items[front]) == held) return front;
      ++front;
    }
    return static_cast<uint32_t>(-1);  // not held (the callers pass held ones)
  }

  // The counted level of the held element that object is, or null. A held
  // object is found by its address alone, without calling it; any other is
  // cast to its key, which refuses a null object or one that is not of the
  // element type, and is looked up by that key when it differs from the
  // address.
  const ReferenceCountingIntf* findHeld(const ReferenceCountingIntf* object) const {
    if (object != nullptr && holds(object)) return object;
    Element key = fKeyOf(object);
    const ReferenceCountingIntf* level = countedLevel(key);
    if (level == object) return nullptr;
    return holds(level) ? level : nullptr;
  }

  // Puts key before the element at index unless it is present; false when it
  // was present.
  bool enter(uint32_t index, Element key) {
    if (holds(countedLevel(key))) return false;
    RefsBlock& b = roomForOne();
    const_cast<NSInterface::ClassObjectIntf*>(key)->addReference();
    Element* items = b.items();
    if (index < b.size) {
      std::memmove(items + index + 1, items + index, (b.size - index) * sizeof(Element));
      ++b.moves;  // kept positions after index find their element again
    }
    items[index] = key;
    ++b.size;
    if (b.members != nullptr) b.members->insert(countedLevel(key));
    fLife.follow(&b);
    return true;
  }
  // Takes the elements at [from, to) out of this list's own block without
  // releasing them; answers the first. The iterators made so far are dead.
  Element takeOut(uint32_t from, uint32_t to) {
    RefsBlock& w = writable();
    Element* items = w.items();
    Element first = items[from];
    if (w.members != nullptr)
      for (uint32_t i = from; i < to; ++i) w.members->erase(countedLevel(items[i]));
    // The shorter side moves: the elements before the range, when fewer,
    // move up and the list starts later in its block.
    if (from < w.size - to) {
      std::memmove(items + (to - from), items, from * sizeof(Element));
      w.front += to - from;
    } else {
      std::memmove(items + from, items + to, (w.size - to) * sizeof(Element));
    }
    w.size -= to - from;
    fLife.end();
    return first;
  }
  // Takes the element at index out of the list, then releases it.
  void eraseAt(uint32_t index) { release(takeOut(index, index + 1)); }
  // Releases an element that already left the list; a failing release frees
  // the iterator made for the caller before passing the failure on.
  static void release(Element object, Generic::IteratorIntf* made = nullptr) {
    try {
      const_cast<NSInterface::ClassObjectIntf*>(object)->dropReference();
    } catch (...) {
      delete made;
      throw;
    }
  }

  RefsBlock* fShared;
  ContainerLife fLife;
  KeyOf fKeyOf;
  uint32_t fEra = 0;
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
