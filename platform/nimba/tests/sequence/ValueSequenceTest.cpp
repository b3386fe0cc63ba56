// The value container of external tool infos: copies in and out, unique by value.
#include <gtest/gtest.h>

#include <vector>

#include "CountingElement.h"
#include "Failure.h"

using NIMBA::Deviant;
using NIMBA::ExternalToolInfo;
using NIMBA::Generic::IteratorIntf;
using NIMBA::Generic::Ref;
using NIMBA::Generic::SmartPtr;
using namespace seqtest;

namespace {

// Drives the container of tool infos through its generic interface, where elements travel as Ref
// objects and positions are ints or iterators. Tests wrap values with refTo and compare the whole
// content through values, so elements and their order are checked together. Two infos count as
// equal when tool and value agree, and a write that would add a second equal element leaves the
// contents as they are. Iterators come back as pointers that the tests hand to SmartPtr.
typedef NIMBA::MultiIndexImpl<ExternalToolInfo> InfoSequence;

Ref refTo(const ExternalToolInfo& info) { return NIMBA::Generic::makeValueRef(info); }
ExternalToolInfo info(const char* tool, const char* value) { return ExternalToolInfo(tool, value); }

class ValueSequence : public ::testing::Test {
 protected:
  // Copies the value out while the Ref from generic_at still exists, as that temporary ends with
  // the statement. The size is cast because positions are signed; negative ones are refused with a
  // text of their own.
  std::vector<ExternalToolInfo> values() const {
    std::vector<ExternalToolInfo> out;
    for (int i = 0; i < static_cast<int>(seq.generic_size(d)); ++i)
      out.push_back(*NIMBA::Generic::valueOf<ExternalToolInfo>(seq.generic_at(d, i)));
    return out;
  }
  // Gives the order x, y, z when seq starts without them; a value already held would keep its old
  // place.
  void fill() {
    seq.generic_push_back(d, refTo(x));
    seq.generic_push_back(d, refTo(y));
    seq.generic_push_back(d, refTo(z));
  }
  Deviant d;
  ExternalToolInfo x = info("a", "1"), y = info("b", "2"), z = info("c", "3"), w = info("d", "4");
  InfoSequence seq;
};

TEST_F(ValueSequence, NewSequenceIsEmptyAndBeginEqualsEnd) {
  EXPECT_TRUE(seq.generic_empty(d));
  SmartPtr<IteratorIntf> begin(seq.generic_begin(d)), end(seq.generic_end(d));
  EXPECT_TRUE(begin->generic_equals(end.get()));
}

TEST_F(ValueSequence, EqualValuesAreHeldOnce) {
  fill();
  seq.generic_push_back(d, refTo(info("a", "1")));
  // An equal value is not moved either: c stays last although it is pushed to the front.
  seq.generic_push_front(d, refTo(info("c", "3")));
  seq.generic_insert(d, 1, refTo(info("b", "2")));
  SmartPtr<IteratorIntf> begin(seq.generic_begin(d));
  // Inserting an equal value by iterator returns the position of the one already held, here y at
  // index 1, not the position passed in.
  SmartPtr<IteratorIntf> found(seq.generic_insert(d, begin.get(), refTo(info("b", "2"))));
  EXPECT_EQ(*NIMBA::Generic::valueOf<ExternalToolInfo>(found->generic_deref(d)), y);
  EXPECT_EQ(values(), (std::vector<ExternalToolInfo>{x, y, z}));
  seq.generic_insert(d, 3, refTo(w));  // at the size: appends
  EXPECT_EQ(values(), (std::vector<ExternalToolInfo>{x, y, z, w}));
  EXPECT_TRUE(seq.generic_contains(d, refTo(info("d", "4"))));
  EXPECT_FALSE(seq.generic_contains(d, refTo(info("d", "5"))));
}

TEST_F(ValueSequence, SetReplacesInPlaceUnlessAnotherPositionHoldsTheValue) {
  fill();
  seq.generic_set(d, 1, refTo(info("b", "2")));  // equal to the one at that index
  // Replacing y by z would hold z twice, so the call changes nothing. The value w is new and does
  // take index 1.
  seq.generic_set(d, 1, refTo(z));               // equal to the one at index 2
  EXPECT_EQ(values(), (std::vector<ExternalToolInfo>{x, y, z}));
  seq.generic_set(d, 1, refTo(w));
  EXPECT_EQ(values(), (std::vector<ExternalToolInfo>{x, w, z}));
}

TEST_F(ValueSequence, ReadersGetCopiesThatOutliveTheValue) {
  fill();
  Ref copy = seq.generic_at(d, 0);
  EXPECT_EQ(seq.generic_remove(d, refTo(x)), 1u);
  EXPECT_EQ(seq.generic_remove(d, refTo(x)), 0u);
  EXPECT_EQ(*NIMBA::Generic::valueOf<ExternalToolInfo>(copy), x);
  // Value elements are compared by content, so a Ref built separately from the same tool and value
  // matches.
  EXPECT_TRUE(sameElement(copy, refTo(info("a", "1"))));
  EXPECT_TRUE(copy.deviant().isNull());
}

TEST_F(ValueSequence, RemovalsAndChecks) {
  fill();
  // Erasing index 1 leaves x, z; popping the front leaves z, and popping the back empties the
  // sequence for the next fill.
  seq.generic_erase(d, 1);
  seq.generic_pop_front(d);
  EXPECT_EQ(values(), (std::vector<ExternalToolInfo>{z}));
  seq.generic_pop_back(d);
  fill();
  SmartPtr<IteratorIntf> begin(seq.generic_begin(d)), end(seq.generic_end(d));
  SmartPtr<IteratorIntf> after(seq.generic_erase(d, begin.get(), end.get()));
  // The end iterator taken before the erase must still compare equal to the returned position.
  EXPECT_TRUE(after->generic_equals(end.get()));
  EXPECT_TRUE(seq.generic_empty(d));

  expectFailure([&] { seq.generic_front(d); }, "sequence is empty", kPrimitivesTail);
  expectFailure([&] { seq.generic_pop_back(d); }, "sequence is empty", kPrimitivesTail);
  fill();
  // With three elements, at, erase and set accept 0 to 2, while insert also accepts 3, which
  // appends. That is why insert is tried with 4.
  expectFailure([&] { seq.generic_at(d, 3); }, "sequence index out of bounds", kPrimitivesTail);
  expectFailure([&] { seq.generic_at(d, -1); }, "sequence index must be positive", kPrimitivesTail);
  expectFailure([&] { seq.generic_insert(d, 4, refTo(w)); }, "sequence index out of bounds", kPrimitivesTail);
  expectFailure([&] { seq.generic_insert(d, -1, refTo(w)); }, "sequence index must be positive", kPrimitivesTail);
  expectFailure([&] { seq.generic_erase(d, 3); }, "sequence index out of bounds", kPrimitivesTail);
  expectFailure([&] { seq.generic_set(d, 3, refTo(w)); }, "sequence index out of bounds", kPrimitivesTail);
  // The refused calls must not have changed anything.
  EXPECT_EQ(values(), (std::vector<ExternalToolInfo>{x, y, z}));
  seq.generic_clear(d);
  EXPECT_TRUE(seq.generic_empty(d));
}

TEST_F(ValueSequence, NamesIgnoreTheElementFlagAndIteratorsOfOtherKindsDiffer) {
  EXPECT_STREQ(seq.getSequenceLumoName(false, false), "NIMBA.SequenceOfExternalToolInfo");
  EXPECT_STREQ(seq.getSequenceLumoName(false, true), "NIMBA.SequenceOfExternalToolInfo");
  EXPECT_STREQ(seq.getSequenceLumoName(true, true), "NIMBA.ImmutableSequenceOfExternalToolInfo");
  CountingSequence refs;
  SmartPtr<IteratorIntf> mine(seq.generic_end(d)), theirs(refs.generic_end(d));
  EXPECT_FALSE(mine->generic_equals(theirs.get()));
  EXPECT_FALSE(mine->generic_equals(nullptr));
  bool handled = false;
  InfoSequence other;
  // Both sequences are empty, so false does not mean unequal here; handled staying false tells the
  // caller to compare element by element.
  EXPECT_FALSE(seq.specialized_equal(d, &other, d, handled));  // no fast path
  EXPECT_FALSE(handled);
}

TEST_F(ValueSequence, GenericEqualAndAssignWorkElementByElement) {
  fill();
  InfoSequence other;
  EXPECT_FALSE(other.generic_equal(d, &seq, d));
  other.generic_assign(d, &seq, d);
  EXPECT_TRUE(other.generic_equal(d, &seq, d));
  // Changes the copy to w, y, z; seq keeps x, as the last check confirms.
  other.generic_set(d, 0, refTo(w));
  EXPECT_FALSE(other.generic_equal(d, &seq, d));
  // Clearing the target before reading the source would lose all elements here.
  seq.generic_assign(d, &seq, d);  // to itself
  EXPECT_EQ(values(), (std::vector<ExternalToolInfo>{x, y, z}));
}

}  // namespace
