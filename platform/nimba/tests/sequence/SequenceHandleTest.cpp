// The typed handles: null refusals, counts through push_back / remove, for-each
// ranges, iterator copies, proxies and converters.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "CountingElement.h"
#include "Failure.h"

using NIMBA::Deviant;
using NIMBA::Sequence;
using namespace seqtest;

namespace {

// Checks the typed sequence handles by watching reference counts: a handle to an element adds one
// to its fCount, a container holding it adds one more, and temporaries must give theirs back. The
// fixture wraps impl, a plain member, in the handle seq, while tests that need the container's own
// count make a heap sequence with MakeSequence. The elements are declared before impl and seq, so
// they are destroyed after the container that refers to them. Later tests put proxies, converters,
// value containers and the vector sequence through the same handle interface.
class SequenceHandle : public ::testing::Test {
 protected:
  Counting handle(CountingIntf& e) { return Counting(&e, d); }
  // The loop handles are gone on return, so a call leaves the element counts as they were.
  std::vector<std::string> names(const Sequence<Counting>& s) {
    std::vector<std::string> out;
    for (Counting c : s) out.push_back(c.getIntf()->name());
    return out;
  }
  Deviant d;
  CountingIntf a{"a"}, b{"b"}, c{"c"};
  CountingSequence impl;
  Sequence<Counting> seq{&impl, d};
};

TEST_F(SequenceHandle, NullSequenceIsRefusedByEveryOperation) {
  Sequence<Counting> null;
  Counting h = handle(a);
  const std::vector<std::function<void()> > ops = {
      [&] { null.begin(); },      [&] { null.end(); },         [&] { null.clear(); },      [&] { null.remove(h); },
      [&] { null.push_back(h); }, [&] { null.push_front(h); }, [&] { null.insert(0, h); }, [&] { null.set(0, h); },
      [&] { null.erase(0); },     [&] { null.pop_back(); },    [&] { null.pop_front(); },  [&] { null.contains(h); },
      [&] { null.at(0); },        [&] { null.front(); },       [&] { null.back(); },       [&] { null.size(); },
      [&] { null.empty(); },      [&] { seq.equals(null); },   [&] { seq.assign(null); },
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(i);
    expectFailure(ops[i], NIMBA::kNullSequenceText, kSequenceRefTail);
  }
  EXPECT_EQ(a.fCount, 1);  // only h
  EXPECT_EQ(failureOf([&] { null.size(); }),
            std::string("Assertion failed: ") + NIMBA::kNullSequenceText +
                " at src/nimba/export/include/nimba/kernel/containers/sequence/SequenceRef:108: ");
}

TEST_F(SequenceHandle, PushBackAndRemoveLeaveExactCounts) {
  Counting h = handle(a);
  seq.push_back(h);
  EXPECT_EQ(a.fCount, 2);  // the handle and the sequence
  seq.push_back(h);        // already present
  EXPECT_EQ(a.fCount, 2);
  // The temporary handle to b dies at the end of the statement, so the 0 below shows that the
  // unsuccessful removal kept no count.
  EXPECT_EQ(seq.remove(handle(b)), 0u);
  EXPECT_EQ(b.fCount, 0);
  EXPECT_EQ(seq.remove(h), 1u);
  EXPECT_EQ(a.fCount, 1);
  // Here the sequence is valid and the element is null, which is refused with another text and
  // from another place.
  expectFailure([&] { seq.push_back(Counting()); }, "null object while inserting into TEST.SequenceOfCounting",
                kRefsTail);
}

TEST_F(SequenceHandle, ElementsComeBackAsHandlesBoundToTheSequenceDeviant) {
  for (CountingIntf* e : {&a, &b, &c}) seq.push_back(handle(*e));
  EXPECT_EQ(names(seq), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(seq.at(1).getIntf(), &b);
  EXPECT_EQ(seq.front().getIntf(), &a);
  EXPECT_EQ(seq.back().getIntf(), &c);
  EXPECT_EQ(seq.at(1).getDeviant(), d);
  EXPECT_TRUE(seq.contains(handle(c)));
  EXPECT_EQ(seq.size(), 3u);
  // The handles made by names, at, front, back and contains were temporaries, which leaves one
  // count per element for the container.
  EXPECT_EQ((std::vector<int>{a.fCount, b.fCount, c.fCount}), (std::vector<int>{1, 1, 1}));
}

TEST_F(SequenceHandle, ForEachReleasesEverythingAlsoWhenTheBodyThrows) {
  using NIMBA::SequenceForEachRange;
  // A heap sequence whose count is 1 while this handle is its one owner, so numRef shows whether a
  // range gave its own reference back.
  Sequence<Counting> owned = NIMBA::MakeSequence<Counting>(d);
  for (CountingIntf* e : {&a, &b, &c}) owned.push_back(handle(*e));
  EXPECT_EQ(owned.getIntf()->numRef(), 1);
  const std::vector<std::string> all{"a", "b", "c"};
  const std::vector<int> oneEach{1, 1, 1};

  std::vector<std::string> seen;
  for (Counting e : SequenceForEachRange<Counting>(owned)) seen.push_back(e.getIntf()->name());
  EXPECT_EQ(seen, all);

  // The for-each range and a plain range-for over the handle: a body that
  // throws or breaks leaves every count as it was.
  auto throwAtB = [&](Counting e) {
    // Recorded before the throw, so each of the two loops below adds a and b and stops short of c.
    seen.push_back(e.getIntf()->name());
    if (e.getIntf() == &b) throw std::runtime_error("body failed");
  };
  seen.clear();
  EXPECT_THROW(
      {
        for (Counting e : SequenceForEachRange<Counting>(owned)) throwAtB(e);
      },
      std::runtime_error);
  EXPECT_THROW(
      {
        for (Counting e : owned) throwAtB(e);
      },
      std::runtime_error);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a", "b"}));
  EXPECT_EQ(owned.getIntf()->numRef(), 1);
  EXPECT_EQ((std::vector<int>{a.fCount, b.fCount, c.fCount}), oneEach);

  for (Counting e : SequenceForEachRange<Counting>(owned)) {
    if (e.getIntf() == &b) break;
  }
  for (Counting e : owned) {
    if (e.getIntf() == &b) break;
  }
  EXPECT_EQ(owned.getIntf()->numRef(), 1);
  EXPECT_EQ((std::vector<int>{a.fCount, b.fCount, c.fCount}), oneEach);

  // The range's copy keeps the sequence alive when the body drops the last
  // handle; the sequence and its counts go with the range.
  seen.clear();
  for (Counting e : SequenceForEachRange<Counting>(owned)) {
    seen.push_back(e.getIntf()->name());
    // Releases the sequence on the first pass; the two later passes assign null to a handle that
    // is already null.
    owned = Sequence<Counting>();
  }
  EXPECT_EQ(seen, all);
  EXPECT_EQ((std::vector<int>{a.fCount, b.fCount, c.fCount}), (std::vector<int>{0, 0, 0}));
}

TEST_F(SequenceHandle, IteratorCopiesAdvanceIndependently) {
  for (CountingIntf* e : {&a, &b}) seq.push_back(handle(*e));
  NIMBA::Iterator<Counting> it = seq.begin();
  // The copy takes over the position, not a shared cursor: it steps to b while the original stays
  // on a, and a second step brings it to the end of the two elements.
  NIMBA::Iterator<Counting> copy(it);
  ++copy;
  EXPECT_EQ((*it).getIntf(), &a);
  EXPECT_EQ((*copy).getIntf(), &b);
  EXPECT_NE(it, copy);
  ++copy;
  EXPECT_EQ(copy, seq.end());
  NIMBA::Iterator<Counting> null, nullCopy(null);
  EXPECT_TRUE(nullCopy.isNull());
  EXPECT_EQ(null, nullCopy);
  // A null iterator may be copied and compared, but dereferencing it is refused.
  expectFailure([&] { *null; }, NIMBA::kNullRefText, kSequenceRefTail);
}

TEST_F(SequenceHandle, PointerAssignmentToItselfChangesNoCount) {
  Sequence<Counting> owned = NIMBA::MakeSequence<Counting>(d);
  NIMBA::Generic::SmartPtr<NIMBA::Generic::SequenceIntf> p(owned.getIntf());
  EXPECT_EQ(owned.getIntf()->numRef(), 2);
  NIMBA::Generic::SmartPtr<NIMBA::Generic::SequenceIntf>& alias = p;
  p = alias;
  p = p.get();
  EXPECT_EQ(owned.getIntf()->numRef(), 2);
  p = nullptr;
  EXPECT_EQ(owned.getIntf()->numRef(), 1);
}

TEST_F(SequenceHandle, CountingProxyForwardsAndOwnsItsInnerSequence) {
  for (CountingIntf* e : {&a, &b}) seq.push_back(handle(*e));
  {
    Sequence<Counting> inner = NIMBA::MakeSequence<Counting>(d);
    Sequence<Counting> proxied(new NIMBA::GenericReferenceCountingSequenceProxy(inner.getIntf()), d);
    // One reference is held by inner and one by the proxy.
    EXPECT_EQ(inner.getIntf()->numRef(), 2);
    proxied.push_back(handle(c));
    EXPECT_EQ(inner.size(), 1u);
    EXPECT_TRUE(proxied.equals(inner));
    // Assigning replaces the contents, so c, pushed through the proxy, drops to 0 and inner holds
    // a and b.
    proxied.assign(seq);
    EXPECT_EQ(names(inner), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.fCount, 0);
    proxied.clear();
    EXPECT_EQ(inner.size(), 0u);
    // Raises a to 2, one for seq and one for inner. A proxy that kept its reference to inner would
    // leave it at 2 after the block.
    inner.push_back(handle(a));
  }
  EXPECT_EQ(a.fCount, 1);  // both sequences gone, only seq's count left

  NIMBA::SequenceProxy* fresh = new NIMBA::GenericReferenceCountingSequenceProxy(nullptr);
  // A new proxy has count 0, so there is nothing to release; the refusal leaves the count at 0, as
  // checked further down.
  expectFailure([&] { fresh->decRef(); }, NIMBA::kNoMessageText, kProxyTail);
  // A proxy over no sequence refuses its operations instead of reaching through null.
  expectFailure([&] { fresh->generic_size(d); }, NIMBA::kNullSequenceText, kProxyTail);
  expectFailure([&] { fresh->generic_push_back(d, NIMBA::SequenceElement<Counting>::toRef(handle(a))); },
                NIMBA::kNullSequenceText, kProxyTail);
  EXPECT_EQ(a.fCount, 1);
  EXPECT_EQ(fresh->numRef(), 0);
  // No handle owns fresh, so this pair takes the count from 0 to 1 and back to free it. It must
  // not be used afterwards.
  fresh->incRef();
  fresh->decRef();  // deleted at 0
}

TEST_F(SequenceHandle, ConvertersPassOnlyObjectsOfTheTargetType) {
  // The temporary handle is gone after this statement, so the count of 1 belongs to ref.
  NIMBA::Generic::Ref ref = NIMBA::SequenceElement<Counting>::toRef(handle(a));
  EXPECT_EQ(a.fCount, 1);
  {
    NIMBA::Generic::Ref same = NIMBA::convertRef<Counting, Counting>(nullptr, ref);
    EXPECT_EQ(same.object(), &a);
    EXPECT_EQ(a.fCount, 2);
    NIMBA::Generic::Ref asClassObject = NIMBA::convertRef<Counting, NIMBA::ClassObject>(nullptr, ref);
    EXPECT_EQ(asClassObject.object(), static_cast<NIMBA::ReferenceCountingIntf*>(&a));
    // The object is no Other, so the result is null and adds no count: the 3 comes from ref, same
    // and asClassObject.
    NIMBA::Generic::Ref wrong = NIMBA::convertRef<Counting, Other>(nullptr, ref);
    EXPECT_TRUE(wrong.isNull());
    EXPECT_EQ(a.fCount, 3);
  }
  EXPECT_EQ(a.fCount, 1);
  OtherIntf other;
  NIMBA::ClassObject object(&other, d);
  // A failed conversion gives a null handle that still carries the deviant of its source.
  Counting none = NIMBA::handleFromClassObject<Counting>(object);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(none.getDeviant(), d);
  EXPECT_EQ(NIMBA::handleFromClassObject<Other>(object).getIntf(), &other);
}

TEST_F(SequenceHandle, ValueHandlesCopyInAndOut) {
  NIMBA::MultiIndexImpl<NIMBA::ExternalToolInfo> values;
  Sequence<NIMBA::ExternalToolInfo> infos(&values, d);
  infos.push_back(NIMBA::ExternalToolInfo("tool", "1"));
  infos.push_back(NIMBA::ExternalToolInfo("tool", "1"));
  // The same tool with another value is a different element, so three pushes leave two: (tool, 1)
  // and (tool, 2).
  infos.push_back(NIMBA::ExternalToolInfo("tool", "2"));
  EXPECT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos.at(1).getValue(), NIMBA::String("2"));
  EXPECT_TRUE(infos.contains(NIMBA::ExternalToolInfo("tool", "1")));
  EXPECT_EQ(infos.remove(NIMBA::ExternalToolInfo("tool", "1")), 1u);
  EXPECT_EQ((*infos.begin()).getValue(), NIMBA::String("2"));
}

}  // namespace

namespace {

TEST(VectorSequence, KeepsAnyElementsInOrderWithTheirCounts) {
  CountingIntf a{"a"}, b{"b"};
  Deviant d;
  {
    Sequence<Counting> list = NIMBA::MakeVectorSequence<Counting>(d);
    list.push_back(Counting(&a, d));
    list.push_back(Counting(&a, d));  // duplicates allowed
    // The order is now a, b, a, which gives a its count of 2 and puts b at index 1.
    list.insert(1, Counting(&b, d));
    EXPECT_EQ(a.fCount, 2);
    std::vector<Counting> all = NIMBA::toVector(list);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].getIntf(), &b);
    // The copied handles hold counts of their own and are dropped here, so the next count is the
    // container's alone.
    all.clear();
    // Takes out one of the two occurrences. Two elements remain, so index 2 below is one past the
    // last.
    EXPECT_EQ(list.remove(Counting(&a, d)), 1u);
    EXPECT_EQ(a.fCount, 1);
    expectFailure([&] { list.at(2); }, "sequence index out of bounds",
                  "nimba/kernel/containers/sequence/GenericVectorSequence");
    Sequence<NIMBA::ExternalToolInfo> values = NIMBA::MakeVectorSequence<NIMBA::ExternalToolInfo>(d);
    values.push_back(NIMBA::ExternalToolInfo("t", "v"));
    EXPECT_TRUE(values.contains(NIMBA::ExternalToolInfo("t", "v")));
    EXPECT_FALSE(values.contains(NIMBA::ExternalToolInfo("t", "w")));
  }
  EXPECT_EQ(a.fCount, 0);
  EXPECT_EQ(b.fCount, 0);
}

}  // namespace

namespace {

// An iterator keeps its list: it reads the list's elements after the last
// handle on the list went, and refuses to read past the last element.
TEST(VectorSequence, AnIteratorKeepsItsListAndReadsNothingPastTheEnd) {
  CountingIntf a{"a"}, b{"b"};
  Deviant d;
  NIMBA::Iterator<Counting> first, end;
  {
    Sequence<Counting> list = NIMBA::MakeVectorSequence<Counting>(d);
    list.push_back(Counting(&a, d));
    list.push_back(Counting(&b, d));
    first = list.begin();
    end = list.end();
    const char* tail = "nimba/kernel/containers/sequence/GenericVectorSequence";
    expectFailure([&] { *list.end(); }, "sequence index out of bounds", tail);
    NIMBA::Iterator<Counting> last = list.begin();
    ++last;
    list.pop_back();
    expectFailure([&] { *last; }, "sequence index out of bounds", tail);
  }
  EXPECT_EQ((*first).getIntf(), &a);
  ++first;
  expectFailure([&] { *first; }, "sequence index out of bounds",
                "nimba/kernel/containers/sequence/GenericVectorSequence");
  first = NIMBA::Iterator<Counting>();
  EXPECT_EQ(a.fCount, 1);  // the list, still held by end
  end = NIMBA::Iterator<Counting>();
  EXPECT_EQ(a.fCount, 0);
  EXPECT_EQ(b.fCount, 0);
}

}  // namespace
