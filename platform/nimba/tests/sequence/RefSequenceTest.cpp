// The reference container: order, uniqueness, messages and exact counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CountingElement.h"
#include "Failure.h"

using NIMBA::Deviant;
using NIMBA::Generic::IteratorIntf;
using NIMBA::Generic::Ref;
using NIMBA::Generic::SmartPtr;
using namespace seqtest;

namespace {

// The Ref takes a count on the object while it lives and gives it back when it dies. Most tests
// pass it as a temporary, so by the next statement only the sequence's own count is left. A null
// object is allowed here, which the refusal tests rely on.
Ref refTo(NIMBA::ReferenceCountingIntf* object) {
  return Ref(object, Deviant(), &NIMBA::Generic::manageObjectRef, nullptr);
}

class RefSequence : public ::testing::Test {
 protected:
  // The objects in sequence order.
  std::vector<const void*> order() const {
    // Holds bare addresses, not Refs: each Ref from generic_at dies at the end of its own
    // statement, so asking for the order leaves the counts as they were.
    std::vector<const void*> out;
    for (int i = 0; i < static_cast<int>(seq.generic_size(d)); ++i) out.push_back(seq.generic_at(d, i).object());
    return out;
  }
  // Always in the order a, b, c, e, whatever the order in the sequence; other is not among them
  // and is checked by itself.
  std::vector<int> counts() const { return {a.fCount, b.fCount, c.fCount, e.fCount}; }
  // Leaves the order a, b, c with one count each, and e outside with none.
  void fill() {
    seq.generic_push_back(d, refTo(&a));
    seq.generic_push_back(d, refTo(&b));
    seq.generic_push_back(d, refTo(&c));
  }

  Deviant d;
  // Plain members, not heap objects: decRef only lowers the number and never deletes, so a test
  // can still read fCount after the last release.
  CountingIntf a{"a"}, b{"b"}, c{"c"}, e{"e"};
  OtherIntf other;
  // Members are destroyed in reverse order of declaration, and the sequence still calls decRef on
  // what it holds, so it must stay below the elements.
  CountingSequence seq;  // destroyed before the elements
};

TEST_F(RefSequence, NewSequenceIsEmptyAndBeginEqualsEnd) {
  EXPECT_EQ(seq.generic_size(d), 0u);
  EXPECT_TRUE(seq.generic_empty(d));
  // Two separate iterator objects, so equality here means the same position and not the same
  // pointer.
  SmartPtr<IteratorIntf> begin(seq.generic_begin(d)), end(seq.generic_end(d));
  EXPECT_TRUE(begin->generic_equals(end.get()));
  seq.generic_clear(d);  // nothing to release
  EXPECT_EQ(seq.generic_size(d), 0u);
}

// An iterator has no element at the end and no step past either end.
TEST_F(RefSequence, IteratorsRefuseTheEndPositionAndStepsPastTheEnds) {
  // Each refusal at its own line of the iterator.
  const std::string tail = "nimba/kernel/containers/sequence/multi_index/MultiIndexCommon";
  const std::string deref = tail + ":72", next = tail + ":77", previous = tail + ":82";
  SmartPtr<IteratorIntf> atEnd(seq.generic_end(d));
  expectFailure([&] { atEnd->generic_deref(d); }, "sequence index out of bounds", deref);
  expectFailure([&] { atEnd->generic_next(); }, "sequence index out of bounds", next);
  expectFailure([&] { atEnd->generic_previous(); }, "sequence index out of bounds", previous);  // empty: end is begin
  fill();
  SmartPtr<IteratorIntf> last(seq.generic_end(d));
  last->generic_previous();
  EXPECT_EQ(&c, last->generic_deref(d).object());
  last->generic_next();
  expectFailure([&] { last->generic_deref(d); }, "sequence index out of bounds", deref);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(RefSequence, KeepsInsertionOrderWithOneCountPerElement) {
  seq.generic_push_back(d, refTo(&a));
  seq.generic_push_back(d, refTo(&b));
  // From a, b the front push gives c, a, b; the insert at index 1 then puts e before a, giving c,
  // e, a, b.
  seq.generic_push_front(d, refTo(&c));
  seq.generic_insert(d, 1, refTo(&e));
  EXPECT_EQ(order(), (std::vector<const void*>{&c, &e, &a, &b}));
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(seq.generic_front(d).object(), &c);
  EXPECT_EQ(seq.generic_back(d).object(), &b);
  {
    Ref held = seq.generic_at(d, 0);  // a Ref holds a count of its own
    EXPECT_EQ(c.fCount, 2);
  }
  EXPECT_EQ(c.fCount, 1);
  EXPECT_TRUE(seq.generic_contains(d, refTo(&e)));
  // A sequence that never held anything answers false for a proper element instead of failing.
  EXPECT_FALSE(CountingSequence().generic_contains(d, refTo(&e)));
}

TEST_F(RefSequence, InsertAtSizeAppends) {
  fill();
  // Index 3 equals the size. Insert accepts it as the position after the last element, while at,
  // erase and set refuse it.
  seq.generic_insert(d, 3, refTo(&e));
  EXPECT_EQ(order(), (std::vector<const void*>{&a, &b, &c, &e}));
}

TEST_F(RefSequence, ElementsAlreadyPresentAreNotInsertedAgain) {
  fill();
  // Each call offers an element at a place other than its present one. Nothing moves and no second
  // count is taken, because an object may stand in the sequence only once.
  seq.generic_push_back(d, refTo(&a));
  seq.generic_push_front(d, refTo(&c));
  seq.generic_insert(d, 0, refTo(&b));
  SmartPtr<IteratorIntf> begin(seq.generic_begin(d));
  // The answer points at c where it already stands, at index 2, and not at the requested position
  // at the beginning.
  SmartPtr<IteratorIntf> at(seq.generic_insert(d, begin.get(), refTo(&c)));
  EXPECT_EQ(at->generic_deref(d).object(), &c);  // the one already present
  EXPECT_EQ(order(), (std::vector<const void*>{&a, &b, &c}));
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(RefSequence, InsertBeforeIteratorAnswersTheInsertedElement) {
  fill();
  SmartPtr<IteratorIntf> at(seq.generic_begin(d));
  // Now at b, index 1, so e goes between a and b and the answer refers to e, not to b.
  at->generic_next();
  SmartPtr<IteratorIntf> inserted(seq.generic_insert(d, at.get(), refTo(&e)));
  EXPECT_EQ(inserted->generic_deref(d).object(), &e);
  EXPECT_EQ(order(), (std::vector<const void*>{&a, &e, &b, &c}));
  EXPECT_EQ(e.fCount, 1);
}

TEST_F(RefSequence, IndexAndEmptinessChecksFailBeforeAnythingChanges) {
  struct Case {
    const char* what;
    std::function<void(CountingSequence&, Ref)> op;
    const char* message;
  };
  const Deviant d0;
  const std::vector<Case> onThree = {
      {"at -1", [&](CountingSequence& s, Ref) { s.generic_at(d0, -1); }, "sequence index must be positive"},
      {"at size", [&](CountingSequence& s, Ref) { s.generic_at(d0, 3); }, "sequence index out of bounds"},
      {"insert -1", [&](CountingSequence& s, Ref r) { s.generic_insert(d0, -1, r); },
       "sequence index must be positive"},
      {"insert size+1", [&](CountingSequence& s, Ref r) { s.generic_insert(d0, 4, r); },
       "sequence index out of bounds"},
      {"erase -1", [&](CountingSequence& s, Ref) { s.generic_erase(d0, -1); }, "sequence index must be positive"},
      {"erase size", [&](CountingSequence& s, Ref) { s.generic_erase(d0, 3); }, "sequence index out of bounds"},
      {"set -1", [&](CountingSequence& s, Ref r) { s.generic_set(d0, -1, r); }, "sequence index must be positive"},
      {"set size", [&](CountingSequence& s, Ref r) { s.generic_set(d0, 3, r); }, "sequence index out of bounds"},
  };
  fill();
  for (const Case& k : onThree) {
    SCOPED_TRACE(k.what);
    expectFailure([&] { k.op(seq, refTo(&e)); }, k.message, kRefsTail);
    EXPECT_EQ(order(), (std::vector<const void*>{&a, &b, &c}));
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0}));
  }
  const std::vector<Case> onEmpty = {
      {"front", [&](CountingSequence& s, Ref) { s.generic_front(d0); }, "sequence is empty"},
      {"back", [&](CountingSequence& s, Ref) { s.generic_back(d0); }, "sequence is empty"},
      {"pop_front", [&](CountingSequence& s, Ref) { s.generic_pop_front(d0); }, "sequence is empty"},
      {"pop_back", [&](CountingSequence& s, Ref) { s.generic_pop_back(d0); }, "sequence is empty"},
  };
  CountingSequence empty;
  for (const Case& k : onEmpty) {
    SCOPED_TRACE(k.what);
    expectFailure([&] { k.op(empty, refTo(&e)); }, k.message, kRefsTail);
    EXPECT_EQ(empty.generic_size(d), 0u);
  }
}

TEST_F(RefSequence, NullOrForeignObjectsAreRefusedWithTheSequenceName) {
  fill();
  const std::string message = "null object while inserting into TEST.SequenceOfCounting";
  for (NIMBA::ReferenceCountingIntf* bad :
       {static_cast<NIMBA::ReferenceCountingIntf*>(nullptr), static_cast<NIMBA::ReferenceCountingIntf*>(&other)}) {
    expectFailure([&] { seq.generic_push_back(d, refTo(bad)); }, message, kRefsTail);
    expectFailure([&] { seq.generic_push_front(d, refTo(bad)); }, message, kRefsTail);
    expectFailure([&] { seq.generic_insert(d, 0, refTo(bad)); }, message, kRefsTail);
    expectFailure([&] { seq.generic_set(d, 0, refTo(bad)); }, message, kRefsTail);
    expectFailure([&] { seq.generic_contains(d, refTo(bad)); }, message, kRefsTail);
    expectFailure([&] { seq.generic_remove(d, refTo(bad)); }, message, kRefsTail);
  }
  EXPECT_EQ(order(), (std::vector<const void*>{&a, &b, &c}));
  EXPECT_EQ(other.fCount, 0);
  // Also before the sequence has made its container.
  CountingSequence fresh;
  expectFailure([&] { fresh.generic_contains(d, refTo(nullptr)); }, message, kRefsTail);
  expectFailure([&] { fresh.generic_remove(d, refTo(&other)); }, message, kRefsTail);
}

TEST_F(RefSequence, EveryRemovalReleasesExactlyOneCount) {
  fill();
  seq.generic_push_back(d, refTo(&e));
  EXPECT_EQ(seq.generic_remove(d, refTo(&b)), 1u);
  EXPECT_EQ(b.fCount, 0);
  EXPECT_EQ(seq.generic_remove(d, refTo(&b)), 0u);
  EXPECT_EQ(b.fCount, 0);
  seq.generic_erase(d, 1);  // c
  EXPECT_EQ(order(), (std::vector<const void*>{&a, &e}));
  seq.generic_pop_back(d);   // e
  seq.generic_pop_front(d);  // a
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(seq.generic_empty(d));

  fill();
  seq.generic_clear(d);
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(seq.generic_size(d), 0u);
}

TEST_F(RefSequence, SetReplacesOnlyWithAnElementNotYetPresent) {
  fill();
  // Both calls leave the sequence alone. Storing c at index 1 would make it appear twice, and
  // replacing b by itself must not disturb its count.
  seq.generic_set(d, 1, refTo(&b));  // already at that index
  seq.generic_set(d, 1, refTo(&c));  // present at another index
  EXPECT_EQ(order(), (std::vector<const void*>{&a, &b, &c}));
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0}));
  // e is new, so it takes the place of b: b drops to 0 and e rises to 1, with the neighbours
  // untouched.
  seq.generic_set(d, 1, refTo(&e));
  EXPECT_EQ(order(), (std::vector<const void*>{&a, &e, &c}));
  EXPECT_EQ(counts(), (std::vector<int>{1, 0, 1, 1}));
}

TEST_F(RefSequence, EraseByIteratorAndRange) {
  fill();
  SmartPtr<IteratorIntf> at(seq.generic_begin(d));
  // Erasing answers an iterator to the element that followed, here b, which has moved up to index
  // 0.
  SmartPtr<IteratorIntf> next(seq.generic_erase(d, at.get()));
  EXPECT_EQ(next->generic_deref(d).object(), &b);
  EXPECT_EQ(a.fCount, 0);

  SmartPtr<IteratorIntf> begin(seq.generic_begin(d)), end(seq.generic_end(d));
  // The range stops before its second iterator, so begin to end covers both remaining elements.
  // The end iterator was taken before the erasure and must still equal the end afterwards.
  SmartPtr<IteratorIntf> after(seq.generic_erase(d, begin.get(), end.get()));
  EXPECT_TRUE(after->generic_equals(end.get()));
  EXPECT_TRUE(seq.generic_empty(d));
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
}

// A release that reaches back into the sequence finds the element gone.
TEST_F(RefSequence, ElementsAreReleasedOnlyAfterLeavingTheContainer) {
  struct Case {
    const char* what;
    std::function<void(CountingSequence&)> op;
  };
  const Deviant d0;
  CountingIntf* target = &b;
  // Every case starts from a, b, c and must make b leave, so index 1 and one step from the
  // beginning both mean b.
  const std::vector<Case> cases = {
      {"erase index", [&](CountingSequence& s) { s.generic_erase(d0, 1); }},
      {"remove", [&](CountingSequence& s) { s.generic_remove(d0, refTo(target)); }},
      {"clear", [&](CountingSequence& s) { s.generic_clear(d0); }},
      {"set", [&](CountingSequence& s) { s.generic_set(d0, 1, refTo(&e)); }},
      {"erase iterator",
       [&](CountingSequence& s) {
         SmartPtr<IteratorIntf> at(s.generic_begin(d0));
         at->generic_next();
         SmartPtr<IteratorIntf> next(s.generic_erase(d0, at.get()));
       }},
      {"erase range",
       [&](CountingSequence& s) {
         SmartPtr<IteratorIntf> from(s.generic_begin(d0)), to(s.generic_end(d0));
         SmartPtr<IteratorIntf> next(s.generic_erase(d0, from.get(), to.get()));
       }},
      {"assign",
       [&](CountingSequence& s) {
         CountingSequence source;
         source.generic_push_back(d0, refTo(&e));
         bool handled = false;
         // The source holds only e, so the assignment itself pushes b out; the clear that follows
         // just drops e again.
         s.specialized_assign(d0, &source, d0, handled);
         s.generic_clear(d0);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CountingSequence s;
    for (CountingIntf* x : {&a, &b, &c}) s.generic_push_back(d, refTo(x));
    // sawInside starts as true, so a case that never releases b fails too, not only one that
    // releases it too early.
    bool inHook = false, sawInside = true;
    b.fOnRelease = [&] {
      // generic_at hands out a Ref with its own count. If b were still inside, dropping that Ref
      // would release b and enter this hook again without end.
      if (inHook) return;
      inHook = true;
      sawInside = false;
      for (int i = 0; i < static_cast<int>(s.generic_size(d)); ++i)
        if (s.generic_at(d, i).object() == &b) sawInside = true;
      inHook = false;
    };
    k.op(s);
    // The hook refers to locals of this round. Left in place, it would run on destroyed objects
    // when the next round's temporary Refs release b.
    b.fOnRelease = nullptr;
    EXPECT_FALSE(sawInside);
    EXPECT_EQ(b.fCount, 0);
    s.generic_clear(d);
  }
}

TEST_F(RefSequence, DestructionReleasesEveryElementEvenWhenOneRefuses) {
  {
    CountingSequence s;
    for (CountingIntf* x : {&a, &b, &c}) s.generic_push_back(d, refTo(x));
    // Set just before the scope ends, so the destructor of s meets the failure. It must not let
    // the exception out, as that would end the program, and it must still go on to release c.
    b.fRefuseRelease = true;
  }
  b.fRefuseRelease = false;
  EXPECT_EQ(a.fCount, 0);
  EXPECT_EQ(b.fCount, 1);  // the refused release left its count alone
  EXPECT_EQ(c.fCount, 0);
  // The sequence that held this count is gone, so the test clears it by hand.
  b.fCount = 0;
}

TEST_F(RefSequence, ClearReleasesTheOthersWhenOneRefuses) {
  fill();
  b.fRefuseRelease = true;
  // Unlike the destructor, clear passes the failure on to its caller, but only after emptying the
  // sequence and releasing a and c.
  EXPECT_NE(failureOf([&] { seq.generic_clear(d); }).find("release refused"), std::string::npos);
  b.fRefuseRelease = false;
  EXPECT_TRUE(seq.generic_empty(d));
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 0}));
  b.fCount = 0;
}

TEST_F(RefSequence, DestructionSkipsElementsWithoutCounts) {
  {
    CountingSequence s;
    for (CountingIntf* x : {&a, &b}) s.generic_push_back(d, refTo(x));
    a.fCount = 0;  // someone else took it to 0: a release would be refused
  }
  EXPECT_EQ(a.fCount, 0);
  // b comes after a, so the missing count of a must not keep the destructor from releasing it.
  EXPECT_EQ(b.fCount, 0);
}

TEST_F(RefSequence, IteratorsAreCountedAndCopiedIndependently) {
  fill();
  IteratorIntf* raw = seq.generic_begin(d);
  // A new iterator starts with no holder; the SmartPtr takes the first count and deletes the
  // iterator when it gives that back.
  EXPECT_EQ(raw->numRef(), 0);
  SmartPtr<IteratorIntf> at(raw);
  EXPECT_EQ(raw->numRef(), 1);
  // The clone starts at the same position and then moves alone: at stays on a while copy goes to
  // b.
  SmartPtr<IteratorIntf> copy(at->generic_clone());
  copy->generic_next();
  EXPECT_EQ(at->generic_deref(d).object(), &a);
  EXPECT_EQ(copy->generic_deref(d).object(), &b);
  EXPECT_FALSE(at->generic_equals(copy.get()));
  copy->generic_previous();
  EXPECT_TRUE(at->generic_equals(copy.get()));
  EXPECT_FALSE(at->generic_equals(nullptr));

  IteratorIntf* fresh = seq.generic_end(d);
  expectFailure([&] { fresh->decRef(); }, NIMBA::kNoMessageText, kProxyTail);
  EXPECT_EQ(fresh->numRef(), 0);  // the refused decrement changed nothing
  // Taking one count and dropping it is what frees an iterator that was never put in a SmartPtr;
  // fresh must not be used after that.
  fresh->incRef();
  fresh->decRef();  // deletes it
}

TEST_F(RefSequence, SpecializedEqualComparesWholeContainers) {
  CountingSequence other1, other2;
  bool handled = false;
  // handled tells whether the comparison was possible at all. False with handled still false means
  // no answer, for a null sequence or one of another element kind, and not that the two differ.
  EXPECT_FALSE(seq.specialized_equal(d, nullptr, d, handled));
  EXPECT_FALSE(handled);
  NIMBA::MultiIndexImpl<NIMBA::ExternalToolInfo> values;
  EXPECT_FALSE(seq.specialized_equal(d, &values, d, handled));
  EXPECT_FALSE(handled);
  EXPECT_TRUE(other1.specialized_equal(d, &other2, d, handled));  // neither made a container
  EXPECT_TRUE(handled);

  fill();
  for (CountingIntf* x : {&a, &b, &c}) other1.generic_push_back(d, refTo(x));
  // The same three elements as seq but in another order, which counts as different.
  for (CountingIntf* x : {&b, &a, &c}) other2.generic_push_back(d, refTo(x));
  handled = false;
  EXPECT_TRUE(seq.specialized_equal(d, &other1, d, handled));
  EXPECT_FALSE(seq.specialized_equal(d, &other2, d, handled));
  // The general comparison must agree with the specialized one on both pairs.
  EXPECT_TRUE(seq.generic_equal(d, &other1, d));
  EXPECT_FALSE(seq.generic_equal(d, &other2, d));
}

TEST_F(RefSequence, SpecializedAssignCopiesOrderAndCounts) {
  fill();
  CountingSequence source;
  for (CountingIntf* x : {&e, &b}) source.generic_push_back(d, refTo(x));
  bool handled = false;
  // An element in both sequences never drops to 0 on the way.
  int lowest = 1;
  b.fOnRelease = [&] { lowest = std::min(lowest, b.fCount); };
  seq.specialized_assign(d, &source, d, handled);
  b.fOnRelease = nullptr;
  EXPECT_TRUE(handled);
  EXPECT_GE(lowest, 1);
  EXPECT_EQ(order(), (std::vector<const void*>{&e, &b}));
  // Both share source's container, which holds one count on each element.
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 1}));

  seq.specialized_assign(d, &seq, d, handled);  // to itself: nothing changes
  seq.generic_assign(d, &seq, d);
  EXPECT_EQ(order(), (std::vector<const void*>{&e, &b}));
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 1}));

  // A change makes seq's own container: each element is counted for it too.
  seq.generic_push_back(d, refTo(&a));
  EXPECT_EQ(order(), (std::vector<const void*>{&e, &b, &a}));
  EXPECT_EQ(counts(), (std::vector<int>{1, 2, 0, 2}));
  EXPECT_EQ(source.generic_size(d), 2u);

  CountingSequence never;  // no container
  seq.specialized_assign(d, &never, d, handled);
  EXPECT_TRUE(seq.generic_empty(d));
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 1}));
  source.generic_clear(d);
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
}

// Enough elements to pass the length up to which membership is a scan, and
// to make the list move to larger storage several times.
class LongRefSequence : public RefSequence {
 protected:
  LongRefSequence() : many(40) {}
  // The sequence lets its elements go before they do.
  ~LongRefSequence() override { seq.generic_clear(d); }
  void fillMany(CountingSequence& s) {
    for (CountingIntf& x : many) s.generic_push_back(d, refTo(&x));
  }
  std::vector<const void*> manyOrder(size_t skipEvery = 0) const {
    std::vector<const void*> out;
    for (size_t i = 0; i < many.size(); ++i)
      if (skipEvery == 0 || i % skipEvery != 0) out.push_back(&many[i]);
    return out;
  }
  std::vector<CountingIntf> many;
};

TEST_F(LongRefSequence, KeepsOrderAndMembershipAtAnyLength) {
  fillMany(seq);
  fillMany(seq);  // all present: nothing is added or counted again
  EXPECT_EQ(order(), manyOrder());
  for (CountingIntf& x : many) {
    EXPECT_TRUE(seq.generic_contains(d, refTo(&x)));
    EXPECT_EQ(x.fCount, 1);
  }
  EXPECT_FALSE(seq.generic_contains(d, refTo(&a)));
  for (size_t i = 0; i < many.size(); i += 3) EXPECT_EQ(seq.generic_remove(d, refTo(&many[i])), 1u);
  EXPECT_EQ(seq.generic_remove(d, refTo(&many[0])), 0u);
  EXPECT_EQ(order(), manyOrder(3));
  for (size_t i = 0; i < many.size(); ++i) {
    EXPECT_EQ(seq.generic_contains(d, refTo(&many[i])), i % 3 != 0) << i;
    EXPECT_EQ(many[i].fCount, i % 3 != 0 ? 1 : 0) << i;
  }
  // A removed element comes back once, where it is put.
  seq.generic_push_front(d, refTo(&many[0]));
  seq.generic_push_front(d, refTo(&many[0]));
  EXPECT_EQ(seq.generic_at(d, 0).object(), &many[0]);
  EXPECT_EQ(many[0].fCount, 1);
  // set takes only an element not yet present, which is then found.
  seq.generic_set(d, 1, refTo(&many[1]));
  EXPECT_EQ(seq.generic_at(d, 1).object(), &many[1]);
  seq.generic_set(d, 1, refTo(&a));
  EXPECT_EQ(seq.generic_at(d, 1).object(), &a);
  EXPECT_TRUE(seq.generic_contains(d, refTo(&a)));
  EXPECT_FALSE(seq.generic_contains(d, refTo(&many[1])));
  EXPECT_EQ(many[1].fCount, 0);
  seq.generic_clear(d);
  for (CountingIntf& x : many) EXPECT_EQ(x.fCount, 0);
  EXPECT_EQ(a.fCount, 0);
}

// A kept position stays on its element while elements are added before and
// after it and the list grows; the kept end stays the end.
TEST_F(LongRefSequence, KeptIteratorsFollowTheirElementAcrossInserts) {
  fill();
  SmartPtr<IteratorIntf> atB(seq.generic_begin(d));
  atB->generic_next();
  SmartPtr<IteratorIntf> end(seq.generic_end(d));
  seq.generic_push_front(d, refTo(&e));
  fillMany(seq);
  seq.generic_insert(d, 1, refTo(&many[0]));  // present: nothing moves
  EXPECT_EQ(atB->generic_deref(d).object(), &b);
  std::vector<const void*> rest;
  for (; !atB->generic_equals(end.get()); atB->generic_next()) rest.push_back(atB->generic_deref(d).object());
  std::vector<const void*> expected = {&b, &c};
  for (const void* x : manyOrder()) expected.push_back(x);
  EXPECT_EQ(rest, expected);
  SmartPtr<IteratorIntf> last(seq.generic_end(d));
  EXPECT_TRUE(last->generic_equals(end.get()));
  last->generic_previous();
  EXPECT_EQ(last->generic_deref(d).object(), &many.back());
}

// A list copied from another shares its elements until either changes; the
// change copies them (counting each for the copy) and leaves the other as
// it was.
TEST_F(LongRefSequence, ACopyOfALongListChangesAlone) {
  fillMany(seq);
  CountingSequence copy;
  bool handled = false;
  copy.specialized_assign(d, &seq, d, handled);
  ASSERT_TRUE(handled);
  EXPECT_EQ(many[5].fCount, 1);
  EXPECT_TRUE(copy.specialized_equal(d, &seq, d, handled));
  EXPECT_EQ(copy.generic_remove(d, refTo(&many[5])), 1u);
  EXPECT_EQ(many[5].fCount, 1);
  EXPECT_EQ(many[6].fCount, 2);
  EXPECT_TRUE(seq.generic_contains(d, refTo(&many[5])));
  EXPECT_FALSE(copy.generic_contains(d, refTo(&many[5])));
  EXPECT_EQ(order(), manyOrder());
  EXPECT_EQ(copy.generic_size(d), many.size() - 1);
}

// Erases near the front leave room there, which later appends reuse: random
// edits at both ends and in between, against a vector, with copies taken on
// the way that keep what they held.
TEST_F(LongRefSequence, EditsAtEitherEndKeepOrderAndCopiesAlone) {
  std::vector<const void*> expected;
  std::vector<std::pair<std::unique_ptr<CountingSequence>, std::vector<const void*> > > copies;
  unsigned state = 12345;
  auto next = [&](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  for (int step = 0; step < 3000; ++step) {
    CountingIntf& x = many[next(static_cast<unsigned>(many.size()))];
    const bool present = std::find(expected.begin(), expected.end(), &x) != expected.end();
    const unsigned size = static_cast<unsigned>(expected.size());
    switch (next(6)) {
      case 0:
      case 1:
        seq.generic_push_back(d, refTo(&x));
        if (!present) expected.push_back(&x);
        break;
      case 2:
        if (size > 0) {  // mostly near the front
          const unsigned at = next(4) == 0 ? next(size) : next(std::min(size, 4u));
          seq.generic_erase(d, static_cast<int>(at));
          expected.erase(expected.begin() + at);
        }
        break;
      case 3:
        EXPECT_EQ(present ? 1u : 0u, seq.generic_remove(d, refTo(&x)));
        if (present) expected.erase(std::find(expected.begin(), expected.end(), &x));
        break;
      case 4:
        if (size > 2) {
          SmartPtr<IteratorIntf> first(seq.generic_begin(d)), last(seq.generic_begin(d));
          last->generic_next();
          last->generic_next();
          delete seq.generic_erase(d, first.get(), last.get());
          expected.erase(expected.begin(), expected.begin() + 2);
        }
        break;
      case 5: {
        const unsigned at = next(size + 1);
        seq.generic_insert(d, static_cast<int>(at), refTo(&x));
        if (!present) expected.insert(expected.begin() + at, &x);
        break;
      }
    }
    ASSERT_EQ(order(), expected) << "step " << step;
    if (step % 400 == 0) {
      copies.emplace_back(new CountingSequence, expected);
      bool handled = false;
      copies.back().first->specialized_assign(d, &seq, d, handled);
      ASSERT_TRUE(handled);
    }
  }
  for (auto& copy : copies) {
    std::vector<const void*> held;
    SmartPtr<IteratorIntf> at(copy.first->generic_begin(d)), end(copy.first->generic_end(d));
    for (; !at->generic_equals(end.get()); at->generic_next()) held.push_back(at->generic_deref(d).object());
    EXPECT_EQ(copy.second, held);
    copy.first->generic_clear(d);
  }
  for (const void* x : expected)
    EXPECT_TRUE(seq.generic_contains(d, refTo(const_cast<CountingIntf*>(static_cast<const CountingIntf*>(x)))));
  seq.generic_clear(d);
  for (CountingIntf& x : many) EXPECT_EQ(x.fCount, 0);
}

// A range whose first position lies after its last is refused, and nothing
// changes.
TEST_F(RefSequence, EraseOfAReversedRangeIsRefused) {
  fill();
  SmartPtr<IteratorIntf> first(seq.generic_end(d)), last(seq.generic_begin(d));
  expectFailure([&] { SmartPtr<IteratorIntf> next(seq.generic_erase(d, first.get(), last.get())); },
                NIMBA::kNoMessageText, kRefsTail);
  EXPECT_EQ(order(), (std::vector<const void*>{&a, &b, &c}));
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(last->generic_deref(d).object(), &a);
}

TEST(RefSequenceNames, FourNamesByTheTwoFlags) {
  CountingSequence s;
  // The first flag puts Immutable before SequenceOf, the second before the element name. TEST and
  // Counting come from the sequenceElementName entry for Counting.
  EXPECT_STREQ(s.getSequenceLumoName(false, false), "TEST.SequenceOfCounting");
  EXPECT_STREQ(s.getSequenceLumoName(false, true), "TEST.SequenceOfImmutableCounting");
  EXPECT_STREQ(s.getSequenceLumoName(true, false), "TEST.ImmutableSequenceOfCounting");
  EXPECT_STREQ(s.getSequenceLumoName(true, true), "TEST.ImmutableSequenceOfImmutableCounting");
  NIMBA::MultiIndexImpl<NIMBA::StereotypeObject> stereotypes;
  EXPECT_STREQ(stereotypes.getSequenceLumoName(false, false), "NIMBA.SequenceOfStereotypeObject");
  EXPECT_STREQ(stereotypes.getSequenceLumoName(true, true), "NIMBA.ImmutableSequenceOfImmutableStereotypeObject");
}

}  // namespace
