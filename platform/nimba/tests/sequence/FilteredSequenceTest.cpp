// A filtered view that leaves elements out: its front and back are the first
// and last elements it shows, and it is empty when it shows none.
#include <gtest/gtest.h>

#include "Failure.h"
#include "nimba/kernel/containers/sequence/FilteredSequence.h"
#include "nimba/kernel/containers/sequence/GenericVectorSequence.h"

using NIMBA::Deviant;
using NIMBA::Generic::Ref;
using NIMBA::Generic::SmartPtr;
namespace fs = NIMBA::filtered_sequence_internal;
using namespace seqtest;

namespace {

Ref evenOnly(void*, const Ref& ref) { return *NIMBA::Generic::valueOf<int>(ref) % 2 == 0 ? ref : Ref(); }
Ref asItIs(void*, const Ref& ref) { return ref; }
const fs::FilterPolicy kEvenPolicy = {&fs::destroyEmptyClosure, &evenOnly, &asItIs, 0, nullptr, nullptr};

class EvenView : public ::testing::Test {
 protected:
  EvenView() : inner(new NIMBA::GenericVectorSequence()) {
    view = fs::makeFilteredSequence(inner.get(), d, &kEvenPolicy, new fs::EmptyClosure());
  }
  void push(int value) { inner->generic_push_back(d, NIMBA::Generic::makeValueRef(value)); }
  int front() const { return *NIMBA::Generic::valueOf<int>(view->generic_front(d)); }
  int back() const { return *NIMBA::Generic::valueOf<int>(view->generic_back(d)); }

  Deviant d;
  SmartPtr<NIMBA::Generic::SequenceIntf> inner;
  SmartPtr<fs::GenericFilteredSequence> view;
};

TEST_F(EvenView, FrontAndBackAreTheFirstAndLastShownElements) {
  for (int value : {1, 2, 3, 4, 5}) push(value);
  EXPECT_EQ(front(), 2);
  EXPECT_EQ(back(), 4);
  push(6);  // the view follows later edits of the inner sequence
  EXPECT_EQ(back(), 6);
}

TEST_F(EvenView, FrontAndBackOfAViewShowingNothingFail) {
  for (int value : {1, 3}) push(value);
  const char* tail = "nimba/kernel/containers/sequence/FilteredSequence";
  expectFailure([&] { view->generic_front(d); }, NIMBA::kSequenceEmptyText, tail);
  expectFailure([&] { view->generic_back(d); }, NIMBA::kSequenceEmptyText, tail);
}

}  // namespace
