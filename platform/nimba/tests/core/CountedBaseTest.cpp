// The counted base: a class that keeps its count there is counted inline and
// reached through its virtual incRef / decRef only for the last release, a
// refused one and the top of the count; a class that counts itself sees every
// count. The count shares its word with the member slot and the flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/CountedPtr.h"
#include "nimba/NIMBA/Exception.h"
#include "nimba/NIMBA/NSInterface/ReferenceCountingIntf.h"

namespace {

constexpr const char* kAtZero = "Decrementing the ref count of a ref with count already 0";

struct VirtualCalls {
  int incRefs = 0;
  int decRefs = 0;
  bool released = false;  // the last count went (the object stays, for the test to read)
};

// Its count in the base; the virtual operations note each call.
class KeptHere : public NIMBA::ReferenceCountingIntf {
 public:
  explicit KeptHere(VirtualCalls& calls) : fCalls(calls) { keepCountHere(); }
  void setCount(int32_t count) { fRefCount = count; }
  void keepRootAfterBase() { keepRootDeviantAfterBase(); }

  void incRef() override {
    ++fCalls.incRefs;
    if (fRefCount < kTopCount) ++fRefCount;
  }
  void decRef() override {
    ++fCalls.decRefs;
    if (fRefCount <= 0) NIMBA::fail("test/CountedBase", 1, kAtZero);
    if (--fRefCount == 0) fCalls.released = true;
  }
  int numRef() const override { return fRefCount; }
  NIMBA::CooperativeVisitor::internal::VisitMethod getVisitMethod(
      const NIMBA::CooperativeVisitor::internal::VisitTable&) const override {
    return NIMBA::CooperativeVisitor::internal::VisitMethod{0, nullptr};
  }
  void* cast(const NIMBA::CooperativeVisitor::internal::ClassInfo&) const override { return nullptr; }

 private:
  VirtualCalls& fCalls;
};

// Counts itself: the base's count stays unused.
class CountsItself : public KeptHere {
 public:
  explicit CountsItself(VirtualCalls& calls) : KeptHere(calls), fCalls(calls) { fRefCount = kCountedByClass; }
  void setCount(int32_t count) { fCount = count; }
  void incRef() override {
    ++fCalls.incRefs;
    ++fCount;
  }
  void decRef() override {
    ++fCalls.decRefs;
    if (--fCount == 0) fCalls.released = true;
  }
  int numRef() const override { return fCount; }

 private:
  VirtualCalls& fCalls;
  int fCount = 0;
};

enum class Op { Add, Drop };

struct Case {
  const char* name;
  bool keptHere;
  int32_t count;
  Op op;
  int32_t countAfter;
  int incRefs;  // virtual calls the operation makes
  int decRefs;
  bool released;
  const char* refusal;  // null when the operation succeeds
};

TEST(CountedBase, InlineWhileClearOfTheEndsVirtualOtherwise) {
  const Case cases[] = {
      {"a first reference", true, 0, Op::Add, 1, 0, 0, false, nullptr},
      {"a further reference", true, 7, Op::Add, 8, 0, 0, false, nullptr},
      {"a release above 1", true, 7, Op::Drop, 6, 0, 0, false, nullptr},
      {"a release to 1", true, 2, Op::Drop, 1, 0, 0, false, nullptr},
      {"the last release", true, 1, Op::Drop, 0, 0, 1, true, nullptr},
      {"a release at 0", true, 0, Op::Drop, 0, 0, 1, false, kAtZero},
      {"a reference at the top", true, INT32_MAX - 1, Op::Add, INT32_MAX, 0, 0, false, nullptr},
      {"a reference past the top", true, INT32_MAX, Op::Add, INT32_MAX, 1, 0, false, nullptr},
      {"a class's own first reference", false, 0, Op::Add, 1, 1, 0, false, nullptr},
      {"a class's own further reference", false, 7, Op::Add, 8, 1, 0, false, nullptr},
      {"a class's own release", false, 7, Op::Drop, 6, 0, 1, false, nullptr},
      {"a class's own last release", false, 1, Op::Drop, 0, 0, 1, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualCalls calls;
    KeptHere kept(calls);
    CountsItself own(calls);
    kept.setCount(c.count);
    own.setCount(c.count);
    NIMBA::ReferenceCountingIntf& object = c.keptHere ? static_cast<NIMBA::ReferenceCountingIntf&>(kept) : own;
    std::string refused;
    try {
      if (c.op == Op::Add)
        object.addReference();
      else
        object.dropReference();
    } catch (const NIMBA::Exception& e) {
      refused = e.what();
    }
    if (c.refusal)
      EXPECT_NE(refused.find(c.refusal), std::string::npos) << refused;
    else
      EXPECT_EQ(refused, "");
    EXPECT_EQ(object.numRef(), c.countAfter);
    EXPECT_EQ(calls.incRefs, c.incRefs);
    EXPECT_EQ(calls.decRefs, c.decRefs);
    EXPECT_EQ(calls.released, c.released);
  }
}

// A counted pointer counts an object of the base inline: copies and moves of
// it reach no virtual operation until the last one goes.
TEST(CountedBase, CountedPointersCountInline) {
  VirtualCalls calls;
  KeptHere object(calls);
  {
    NIMBA::CountedPtr<NIMBA::ReferenceCountingIntf> first(&object);
    std::vector<NIMBA::CountedPtr<NIMBA::ReferenceCountingIntf> > copies(5, first);
    NIMBA::CountedPtr<NIMBA::ReferenceCountingIntf> moved(std::move(copies.back()));
    EXPECT_EQ(object.numRef(), 6);
  }
  EXPECT_EQ(calls.incRefs, 0);
  EXPECT_EQ(calls.decRefs, 1);  // the last release only
  EXPECT_TRUE(calls.released);
}

// A counted pointer's destruction throws nothing: a refused release, inline
// path or not, leaves the count alone.
TEST(CountedBase, RefusedReleaseInADestructorIsQuiet) {
  VirtualCalls calls;
  KeptHere object(calls);
  {
    NIMBA::CountedPtr<NIMBA::ReferenceCountingIntf> held(&object);
    object.setCount(0);  // as if the count had been dropped behind the pointer's back
  }
  EXPECT_EQ(object.numRef(), 0);
  EXPECT_EQ(calls.decRefs, 1);
  {
    NIMBA::CountedPtr<KeptHere> held(&object);
    NIMBA::CountedPtr<KeptHere> other(&object);
    object.setCount(0);
    held = std::move(other);  // the old one goes quietly too
  }
  EXPECT_EQ(object.numRef(), 0);
  EXPECT_EQ(calls.decRefs, 3);
  EXPECT_FALSE(calls.released);
}

// The member slot and the three flags share a word with no effect on each
// other or on the count.
TEST(CountedBase, SlotAndFlagsKeepApart) {
  VirtualCalls calls;
  KeptHere object(calls);
  object.setCount(3);
  EXPECT_EQ(object.memberSlot(), NIMBA::ReferenceCountingIntf::kNoMemberSlot);
  EXPECT_FALSE(object.isRegistered());
  EXPECT_FALSE(object.neverNamedAsContainer());
  EXPECT_FALSE(object.keepsRootDeviantAfterBase());
  object.setMemberSlot(NIMBA::ReferenceCountingIntf::kNoMemberSlot - 1);
  object.setRegistered(true);
  object.expectContainerReports();
  EXPECT_EQ(object.memberSlot(), NIMBA::ReferenceCountingIntf::kNoMemberSlot - 1);
  EXPECT_TRUE(object.isRegistered());
  EXPECT_TRUE(object.neverNamedAsContainer());
  EXPECT_FALSE(object.keepsRootDeviantAfterBase());
  object.keepRootAfterBase();
  object.setMemberSlot(0);
  object.noteNamedAsContainer();
  EXPECT_EQ(object.memberSlot(), 0u);
  EXPECT_TRUE(object.isRegistered());
  EXPECT_FALSE(object.neverNamedAsContainer());
  object.setRegistered(false);
  object.setMemberSlot(NIMBA::ReferenceCountingIntf::kNoMemberSlot);
  EXPECT_EQ(object.memberSlot(), NIMBA::ReferenceCountingIntf::kNoMemberSlot);
  EXPECT_FALSE(object.isRegistered());
  EXPECT_TRUE(object.keepsRootDeviantAfterBase());
  EXPECT_EQ(object.numRef(), 3);
}

}  // namespace
