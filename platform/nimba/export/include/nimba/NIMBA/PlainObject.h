#pragma once
#include <atomic>

// What objects without records of their own answer alike: how their
// references are counted, and the object operations that have nothing to do.
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/NSInterface/ObjectIntf.h"
#include "nimba/NIMBA/Uncounted.h"

namespace NIMBA {

// A level that owns itself: made with count 0, deleted when the last
// reference goes. Count may be atomic for objects shared across threads.
template <class Base, class Count = int>
class SelfCounted : public Base {
 public:
  using Base::Base;
  void incRef() override { ++fCount; }
  void decRef() override {
    if (--fCount == 0) delete this;
  }
  int numRef() const override { return fCount; }
  // For the maker of a new object that hands its first reference out itself
  // (a handle made with AdoptReference): the count becomes 1 before any
  // other thread can see the object, so no atomic step is needed.
  void countFirstReference() { setCount(fCount); }

 private:
  static void setCount(int& count) { count = 1; }
  static void setCount(std::atomic<int>& count) { count.store(1, std::memory_order_relaxed); }

  Count fCount{0};
};

// Part: a piece of another object's state (a record, the model's state),
// valid in no deviant and with no record of its own.
// Value: valid in every deviant and its own record in each.
enum class PlainKind { Part, Value };

// An object that has no deviations, associations or contents: the destroy
// passes and record operations do nothing, it has no root deviant, no empty
// string object, and visitors pass it by.
template <class Base, PlainKind Kind>
class PlainObject : public Base {
 public:
  using Base::Base;
  typedef NSInterface::ObjectIntf ObjectIntf;

  CooperativeVisitor::internal::VisitMethod getVisitMethod(
      const CooperativeVisitor::internal::VisitTable&) const override {
    return CooperativeVisitor::internal::VisitMethod{0, nullptr};
  }
  void unlinkAssociations(Deviant) override {}
  void destroyWithContents(Deviant, bool) override {}
  void destroy(Deviant) override {}
  bool deviant_isValid(Deviant) const override { return Kind == PlainKind::Value; }
  void deviant_destroyState(ObjectIntf*) override {}
  void deviant_markModelDestroyed() override {}
  void deviant_commitTransientState(Deviant) override {}
  ObjectIntf* deviant_getCopyOfDeviation(Deviant) override { return nullptr; }
  ObjectIntf* internal_getDeviation(Deviant) override { return self(); }
  void internal_setDeviation(Deviant, ObjectIntf*) override {}
  ObjectIntf* internal_createDeviation(Deviant) override { return self(); }
  void internal_destroyDeviation(Deviant) override {}
  void internal_deviationAssign(Deviant, ObjectIntf*, Deviant) override {}
  Deviant getRootDeviant() const override { return Deviant(); }
  ImmutableObject getEmptyStringObject() const override { return ImmutableObject(); }

 private:
  ObjectIntf* self() { return Kind == PlainKind::Value ? this : nullptr; }
};

}  // namespace NIMBA
