#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "nimba/NIMBA/CountedPtr.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/NSInterface/ReferenceCountingIntf.h"

// NIMBA's generic sequence layer: the type-erased element reference, the
// iterator and sequence interfaces every container implements, and the
// intrusive pointer the typed handles hold them by.

namespace NIMBA {

// Failure sources of the sequence headers.
constexpr const char* kSequenceRefPath = "src/nimba/export/include/nimba/kernel/containers/sequence/SequenceRef";
constexpr const char* kSequenceProxyPath = "src/nimba/export/include/nimba/kernel/containers/sequence/SequenceProxy";
constexpr const char* kNullSequenceText =
    "Cannot access NULL sequence. Use MakeSequence to create sequences.See testSequenceCreation in "
    "nimba/kernel/unittest/sequence_tests.";

// Index and emptiness checks of NIMBA's containers, failing at path.
constexpr const char* kIndexNegativeText = "sequence index must be positive";
constexpr const char* kIndexOutOfBoundsText = "sequence index out of bounds";
constexpr const char* kSequenceEmptyText = "sequence is empty";

// index < 0, then index >= size (index > size when the end is allowed, as for
// insert), compared as signed 32-bit values.
inline void checkSequenceIndex(const char* path, int index, uint32_t size, bool endAllowed) {
  if (index < 0) fail(path, 112, kIndexNegativeText);
  int32_t count = static_cast<int32_t>(size);
  if (endAllowed ? index > count : index >= count) fail(path, 114, kIndexOutOfBoundsText);
}

inline void checkSequenceNotEmpty(const char* path, uint32_t size) {
  if (size == 0) fail(path, 120, kSequenceEmptyText);
}

namespace CooperativeVisitor {
namespace internal {

// Visit dispatch by a linear walk of a chain of classes (the object's class
// first), the twin of ChainCast for NIMBA's own small classes.
template <class Self, class... Chain>
struct ChainVisit;

template <class Self>
struct ChainVisit<Self> {
  static VisitMethod visit(const Self*, const VisitTable&) { return VisitMethod{0, nullptr}; }
};

template <class Self, class First, class... Rest>
struct ChainVisit<Self, First, Rest...> {
  static VisitMethod visit(const Self* self, const VisitTable& table) {
    const ClassInfo& info = GetClassInfo<First>();
    if (info.domainTag < table.size && info.classTag < table.data[info.domainTag].size) {
      unsigned long method = table.data[info.domainTag].data[info.classTag];
      if (method != 0) return VisitMethod{method, const_cast<First*>(static_cast<const First*>(self))};
    }
    return ChainVisit<Self, Rest...>::visit(self, table);
  }
};

}  // namespace internal
}  // namespace CooperativeVisitor

// Base with the visitor's answers of a class whose levels are Self and then
// Ancestors, nearest first: getVisitMethod gives the visit method of the
// first level the table has one for, cast the level asked for. Declares no
// virtual of its own, so the slots stay Base's. Used as
//   class X : public VisitChain<Base, X, Parent, ..., ReferenceCountingIntf>
template <class Base, class Self, class... Ancestors>
class NIMBA_EXPORT VisitChain : public Base {
 public:
  using Base::Base;

  CooperativeVisitor::internal::VisitMethod getVisitMethod(
      const CooperativeVisitor::internal::VisitTable& table) const override {
    return CooperativeVisitor::internal::ChainVisit<Self, Self, Ancestors...>::visit(static_cast<const Self*>(this),
                                                                                     table);
  }
  void* cast(const CooperativeVisitor::internal::ClassInfo& info) const override {
    return CooperativeVisitor::internal::ChainCast<Self, Self, Ancestors...>::cast(static_cast<const Self*>(this),
                                                                                   info);
  }
};

namespace Generic {

struct DirectList;

// Adds (true) or releases (false) the one reference a Ref holds on its object.
typedef void (*RefManager)(ReferenceCountingIntf* object, bool add);
// Compares the objects of two Refs; null for object references, which
// compare by identity.
typedef bool (*RefEquality)(const ReferenceCountingIntf* a, const ReferenceCountingIntf* b);

// The manager of object references: nothing for null, else incRef / decRef.
NIMBA_EXPORT void manageObjectRef(ReferenceCountingIntf* object, bool add);

// One element of a generic sequence, type-erased: the object, the deviant it
// is bound to, and how to count and compare it. A Ref holds one count of its
// object through its manager: made with one, copies take one, destruction
// releases one.
class NIMBA_EXPORT Ref {
 public:
  Ref() noexcept : fObject(nullptr), fManager(nullptr), fEquality(nullptr) {}
  // Takes the Ref's own count on object through countBy.
  Ref(ReferenceCountingIntf* object, const Deviant& deviant, RefManager countBy, RefEquality sameBy)
      : fObject(object), fDeviant(deviant), fManager(countBy), fEquality(sameBy) {
    if (fManager) fManager(fObject, true);
  }
  Ref(const Ref& other)
      : fObject(other.fObject), fDeviant(other.fDeviant), fManager(other.fManager), fEquality(other.fEquality) {
    if (fManager) fManager(fObject, true);
  }
  Ref(Ref&& other) noexcept
      : fObject(other.fObject), fDeviant(other.fDeviant), fManager(other.fManager), fEquality(other.fEquality) {
    other.fObject = nullptr;
    other.fManager = nullptr;
  }
  Ref& operator=(Ref other) noexcept {
    swap(other);
    return *this;
  }
  ~Ref() {
    try {
      if (fManager) fManager(fObject, false);
    } catch (...) {
      // A refused release leaves the count as it was; a destructor must not throw.
    }
  }
  void swap(Ref& other) noexcept {
    std::swap(fObject, other.fObject);
    std::swap(fDeviant, other.fDeviant);
    std::swap(fManager, other.fManager);
    std::swap(fEquality, other.fEquality);
  }

  ReferenceCountingIntf* object() const { return fObject; }
  const Deviant& deviant() const { return fDeviant; }
  RefManager manager() const { return fManager; }
  RefEquality equality() const { return fEquality; }
  bool isNull() const { return fObject == nullptr; }
  // The same element bound to d, with a count of its own.
  Ref boundTo(const Deviant& d) const { return Ref(fObject, d, fManager, fEquality); }

  // The same element: by the equality function when there is one, else by
  // identity of the objects.
  friend bool sameElement(const Ref& a, const Ref& b) {
    if (a.fEquality && a.fObject && b.fObject) return a.fEquality(a.fObject, b.fObject);
    return a.fObject == b.fObject;
  }

 private:
  ReferenceCountingIntf* fObject;
  Deviant fDeviant;
  RefManager fManager;
  RefEquality fEquality;
};

// A counted copy of a value, handed out in a Ref by value sequences: the Ref's
// object is the block (not a ReferenceCountingIntf; only the value managers
// below read it).
template <class V>
struct ValueBlock {
  explicit ValueBlock(const V& v) : value(v), count(0) {}
  V value;
  uint32_t count;
};

template <class V>
ValueBlock<V>* valueBlockOf(const ReferenceCountingIntf* object) {
  return reinterpret_cast<ValueBlock<V>*>(const_cast<ReferenceCountingIntf*>(object));
}

// Manager of value copies: null nothing; true count + 1; false count - 1 and
// at 0 the copy is freed.
template <class V>
void manageValueCopy(ReferenceCountingIntf* object, bool add) {
  if (object == nullptr) return;
  ValueBlock<V>* block = valueBlockOf<V>(object);
  if (add) {
    ++block->count;
  } else if (--block->count == 0) {
    delete block;
  }
}

template <class V>
bool equalValueCopy(const ReferenceCountingIntf* a, const ReferenceCountingIntf* b) {
  return valueBlockOf<V>(a)->value == valueBlockOf<V>(b)->value;
}

// A Ref holding the only count of a fresh copy of v.
template <class V>
Ref makeValueRef(const V& v) {
  ValueBlock<V>* block = new ValueBlock<V>(v);
  return Ref(reinterpret_cast<ReferenceCountingIntf*>(block), Deviant(), &manageValueCopy<V>, &equalValueCopy<V>);
}

// The value a value Ref points at; null when it holds none.
template <class V>
const V* valueOf(const Ref& ref) {
  return ref.object() ? &valueBlockOf<V>(ref.object())->value : nullptr;
}

// A position in a generic sequence; counted, owned by whoever holds counts.
class NIMBA_EXPORT IteratorIntf : public VisitChain<ReferenceCountingIntf, IteratorIntf, ReferenceCountingIntf> {
 public:
  ~IteratorIntf() override;

  // Positions are made and dropped at every read: their blocks come from
  // NIMBA's per-thread pool of small blocks.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;

  // The element at this position, bound to d.
  virtual Ref generic_deref(const Deviant& d) const = 0;
  virtual void generic_next() = 0;
  virtual void generic_previous() = 0;
  // A new iterator (count 0) on the same position.
  virtual IteratorIntf* generic_clone() const = 0;
  // Same position of the same sequence.
  virtual bool generic_equals(const IteratorIntf* other) const = 0;
  // The object at this position, uncounted (the position's sequence holds
  // it), refused as generic_deref refuses; null when the element is not an
  // object the iterator holds as itself (generic_deref answers then).
  virtual ReferenceCountingIntf* generic_peek(const Deviant& d) const;
};

// NIMBA's generic sequence. Operations that answer an IteratorIntf* return a
// new iterator with count 0 that the caller takes over.
class NIMBA_EXPORT SequenceIntf : public VisitChain<ReferenceCountingIntf, SequenceIntf, ReferenceCountingIntf> {
 public:
  ~SequenceIntf() override {}

  // Views are made and dropped at every read: their blocks come from NIMBA's
  // per-thread pool of small blocks.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;

  virtual Ref generic_at(const Deviant& d, int index) const = 0;
  virtual Ref generic_front(const Deviant& d) const = 0;
  virtual Ref generic_back(const Deviant& d) const = 0;
  virtual IteratorIntf* generic_begin(const Deviant& d) const = 0;
  virtual IteratorIntf* generic_end(const Deviant& d) const = 0;
  virtual void generic_clear(const Deviant& d) = 0;
  virtual uint32_t generic_size(const Deviant& d) const = 0;
  virtual bool generic_empty(const Deviant& d) const = 0;
  virtual void generic_insert(const Deviant& d, int index, Ref ref) = 0;
  virtual IteratorIntf* generic_insert(const Deviant& d, IteratorIntf* position, Ref ref) = 0;
  virtual IteratorIntf* generic_erase(const Deviant& d, IteratorIntf* position) = 0;
  virtual IteratorIntf* generic_erase(const Deviant& d, IteratorIntf* first, IteratorIntf* last) = 0;
  virtual void generic_erase(const Deviant& d, int index) = 0;
  virtual void generic_pop_back(const Deviant& d) = 0;
  virtual void generic_pop_front(const Deviant& d) = 0;
  virtual void generic_push_back(const Deviant& d, Ref ref) = 0;
  virtual void generic_push_front(const Deviant& d, Ref ref) = 0;
  virtual void generic_set(const Deviant& d, int index, Ref ref) = 0;
  virtual bool generic_contains(const Deviant& d, Ref ref) const = 0;
  // The registered type name of the sequence.
  virtual const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const = 0;
  // Removes ref's element; answers how many were removed.
  virtual uint32_t generic_remove(const Deviant& d, Ref ref) = 0;
  // Fast paths of generic_equal / generic_assign over whole containers. They
  // set handled when they answered; the defaults answer nothing.
  virtual bool specialized_equal(const Deviant& d, const SequenceIntf* other, const Deviant& otherDeviant,
                                 bool& handled) const;
  virtual void specialized_assign(const Deviant& d, const SequenceIntf* other, const Deviant& otherDeviant,
                                  bool& handled);
  // A sequence that shows a record's list of objects in d fills out with
  // what reading it in place needs and answers true (refusing what
  // generic_begin refuses); the default answers false.
  virtual bool generic_direct(const Deviant& d, DirectList& out) const;

  // Same elements in the same order (the fast path first, else element by
  // element). A null other is equal to no sequence.
  bool generic_equal(const Deviant& d, const SequenceIntf* other, const Deviant& otherDeviant) const;
  // This sequence takes other's elements in other's order. Assigning a
  // sequence to itself changes nothing; a null other empties this one.
  void generic_assign(const Deviant& d, const SequenceIntf* other, const Deviant& otherDeviant);
};

// The elements of a sequence in order, each a Ref of its own, bound to d.
NIMBA_EXPORT std::vector<Ref> elementsOf(const SequenceIntf* sequence, const Deviant& d);

// The library's counted pointer (CountedPtr.h), under the name the sequence
// code uses.
using ::NIMBA::ReferenceCounted;
template <class T, class Policy = ReferenceCounted>
using SmartPtr = ::NIMBA::CountedPtr<T, Policy>;

}  // namespace Generic
}  // namespace NIMBA
