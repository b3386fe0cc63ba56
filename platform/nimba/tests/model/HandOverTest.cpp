// What deviants that fall back to the root read once the root has committed,
// undone or redone: the root's state from before, kept once for all of them,
// whatever the number of hand-overs since, until a state of their own goes
// back to falling back (then they read the root as it is then). Every case
// reads a value, the model's object list and the id table, and no record may
// outlive the deviants that could read it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/ModelTests.h"
#include "nimba/NIMBA/Transaction.h"

using namespace nimbatest;
using NIMBA::Deviant;
using NIMBA::Transaction;

namespace {

class HandOverTest : public SideDeviantTest {
 protected:
  void SetUp() override {
    SideDeviantTest::SetUp();
    a = TestObject::create(model);
    a.setValue(1);
    root.clearUndoHistory();
  }
  void TearDown() override {
    a = TestObject();
    made.clear();
    SideDeviantTest::TearDown();
  }

  // A root transaction: a's value becomes v and one object is made.
  void rootCommit(int v) {
    Transaction t(root);
    a.setValue(v);
    made.push_back(TestObject::create(model));
    t.commit();
  }
  // What d reads: a's value, the ids of the object list, and which of the
  // objects made so far its id table finds.
  std::string seen(const Deviant& d) const {
    std::string out = "value " + std::to_string(a.in(d).value()) + ", objects";
    for (NIMBA::ClassObject o : model->getObjectsWithoutAssociation(d))
      out += " " + std::to_string(o->getObjectId(d).value());
    out += ", found";
    for (const TestObject& m : made)
      if (model->getObjectById(d, NIMBA::Integer(m.id())).getIntf() != nullptr) out += " " + std::to_string(m.id());
    return out;
  }
  // The same, read again once d has written a (its copy holds what it read).
  std::string seenAfterFirstWrite(const Deviant& d) {
    std::string before = seen(d);
    Transaction t(d);
    a.in(d).setValue(a.in(d).value() + 100);
    a.in(d).setValue(a.in(d).value() - 100);
    t.commit();
    EXPECT_EQ(before, seen(d));
    return before;
  }

  TestObject a;
  std::vector<TestObject> made;
};

// A deviant reads the root as it was when it was made, however many commits
// follow; one made after a commit reads what that commit left.
TEST_F(HandOverTest, DeviantsReadTheRootAsItWasWhenTheyWereMade) {
  const std::string original = seen(side);
  EXPECT_EQ(original, seen(root));
  rootCommit(2);
  EXPECT_EQ(original, seen(side));
  Deviant late = model->createDeviant();
  const std::string afterOne = seen(root);
  EXPECT_EQ(afterOne, seen(late));
  for (int v = 3; v < 6; ++v) rootCommit(v);
  EXPECT_EQ(original, seen(side));
  EXPECT_EQ(afterOne, seen(late));
  EXPECT_NE(afterOne, seen(root));
  // Their first writes copy what they read.
  EXPECT_EQ(original, seenAfterFirstWrite(side));
  EXPECT_EQ(afterOne, seenAfterFirstWrite(late));
}

// Undo and redo in the root hand over like a commit.
TEST_F(HandOverTest, RootUndoAndRedoHandOverLikeACommit) {
  const std::string original = seen(side);
  rootCommit(2);
  Deviant afterCommit = model->createDeviant();
  const std::string committed = seen(root);
  root.undo();
  EXPECT_EQ(original, seen(root));
  Deviant afterUndo = model->createDeviant();
  root.redo();
  EXPECT_EQ(committed, seen(root));
  EXPECT_EQ(original, seen(side));
  EXPECT_EQ(committed, seen(afterCommit));
  EXPECT_EQ(original, seen(afterUndo));
  root.undo();
  EXPECT_EQ(original, seen(side));
  EXPECT_EQ(committed, seen(afterCommit));
  EXPECT_EQ(original, seen(afterUndo));
}

// A deviant whose own state goes back to falling back (undo and redo of its
// own history) reads the root as it is then, and keeps that across later
// commits.
TEST_F(HandOverTest, AStateThatGoesBackToFallingBackReadsTheRootAsItIsThen) {
  struct Case {
    const char* name;
    std::function<void(const Deviant&, const TestObject&)> fallBack;  // side's first write of a undone
  } cases[] = {
      {"undo",
       [](const Deviant& d, const TestObject& x) {
         d.undo();
         EXPECT_EQ(Deviant::FallbackToRoot, d.getStateOfObject(x.getIntf()));
       }},
      {"undo, redo, undo",
       [](const Deviant& d, const TestObject& x) {
         d.undo();
         d.redo();
         EXPECT_EQ(50, x.in(d).value());
         d.undo();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    side = model->createDeviant();
    {
      Transaction t(side);
      a.in(side).setValue(50);  // saves FallbackToRoot
      t.commit();
    }
    rootCommit(a.value() + 1);
    c.fallBack(side, a);
    const int now = a.value();
    EXPECT_EQ(now, a.in(side).value());
    rootCommit(a.value() + 1);
    rootCommit(a.value() + 1);
    EXPECT_EQ(now, a.in(side).value());
    EXPECT_NE(now, a.value());
    model->removeDeviant(side);
  }
}

// A rollback puts back a saved FallbackToRoot: the deviant reads what it
// read when its transaction first wrote (the root's state before the first
// commit since), also once that transaction is committed and undone.
TEST_F(HandOverTest, ASavedFallBackReadsTheRootAsItWasAtTheFirstWrite) {
  for (int form = 0; form < 4; ++form) {
    const bool commitThenUndo = form % 2 == 1, madeFirst = form < 2;
    SCOPED_TRACE(std::string(commitThenUndo ? "commit, then undo" : "rollback") +
                 (madeFirst ? ", made before a root commit" : ", made after it"));
    if (madeFirst) side = model->createDeviant();
    rootCommit(a.value() + 1);
    if (!madeFirst) side = model->createDeviant();
    const int atFirstWrite = a.in(side).value();
    EXPECT_EQ(madeFirst ? a.value() - 1 : a.value(), atFirstWrite);
    {
      Transaction t(side);
      a.in(side).setValue(50);
      rootCommit(a.value() + 1);
      rootCommit(a.value() + 1);
      if (commitThenUndo) t.commit();
    }
    if (commitThenUndo) {
      rootCommit(a.value() + 1);
      side.undo();
    }
    EXPECT_EQ(atFirstWrite, a.in(side).value());
    rootCommit(a.value() + 1);
    EXPECT_EQ(atFirstWrite, a.in(side).value());
    model->removeDeviant(side);
  }
}

// What the root keeps for the deviants goes with the last deviant that could
// read it. Counted: the test objects' records (a's and each made object's
// root record, and a's kept states).
TEST_F(HandOverTest, KeptStatesGoWithTheLastDeviantThatCouldReadThem) {
  auto objects = [&] { return static_cast<int>(made.size()) + 1; };
  rootCommit(2);
  root.clearUndoHistory();
  EXPECT_EQ(objects() + 1, TestCounters::liveRecords());  // a's state before, kept for side
  Deviant late = model->createDeviant();
  for (int v = 3; v < 8; ++v) {
    rootCommit(v);
    root.clearUndoHistory();
  }
  // One more for late (a's state before its first commit); the commits after
  // it keep nothing, as no deviant was made since.
  EXPECT_EQ(objects() + 2, TestCounters::liveRecords());
  EXPECT_EQ(1, a.in(side).value());
  EXPECT_EQ(2, a.in(late).value());
  model->removeDeviant(side);
  EXPECT_EQ(objects() + 1, TestCounters::liveRecords());
  EXPECT_EQ(2, a.in(late).value());
  model->removeDeviant(late);
  EXPECT_EQ(objects(), TestCounters::liveRecords());
}

// A deviant set back to falling back again and again, each time followed by
// a root commit, keeps no more than what it can read.
TEST_F(HandOverTest, RepeatedHandOversKeepOnlyWhatCanBeRead) {
  std::vector<int> live;
  for (int round = 0; round < 6; ++round) {
    a->internal_setDeviation(side, nullptr);  // falls back from now on
    const int before = a.value();
    {
      Transaction t(root);
      a.setValue(round + 10);
      t.commit();
    }
    root.clearUndoHistory();
    EXPECT_EQ(before, a.in(side).value());
    live.push_back(TestCounters::liveRecords());
  }
  EXPECT_EQ(live[1], live.back());
}

}  // namespace
