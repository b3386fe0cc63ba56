#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../support/ModelTests.h"
#include "nimba/NIMBA/Transaction.h"

using namespace nimbatest;
using NIMBA::Deviant;
using NIMBA::Model;
using NIMBA::Transaction;

namespace {

// A model in its root deviant and a deviant beside it; every test checks
// that nothing leaks.
class DeviantTest : public SideDeviantTest {
 protected:
  // The ids keep the order of the object list as d sees it, so comparing two results checks order
  // as well as membership.
  std::vector<int> idsIn(Deviant d) {
    std::vector<int> ids;
    for (NIMBA::ClassObject o : model->getObjectsWithoutAssociation(d)) ids.push_back(o->getObjectId(d).value());
    return ids;
  }
};

TEST_F(DeviantTest, RootAndSideDeviantsOfAModel) {
  EXPECT_EQ(0, root.getDeviantId());
  EXPECT_GT(side.getDeviantId(), 0);
  EXPECT_EQ(root, side.getRootDeviant());
  EXPECT_EQ(root, root.getRootDeviant());
  std::vector<Deviant> all;
  // The list can be asked for through a side deviant too, and the root still comes first.
  side.getAllDeviants(all);
  ASSERT_EQ(2u, all.size());
  EXPECT_EQ(root, all[0]);
  EXPECT_EQ(side, all[1]);
  // The null handle answers -1 instead of failing, which keeps it apart from the root's 0 and the
  // positive ids of the others.
  EXPECT_EQ(-1, Deviant().getDeviantId());
  EXPECT_FALSE(Deviant().isValid());
  EXPECT_EQ(model.getIntf(), side.getModel().getIntf());
}

TEST_F(DeviantTest, DeviantsAreIsolated) {
  TestObject a = TestObject::create(model);
  a.setValue(1);
  TestObject inSide = a.in(side);
  EXPECT_EQ(1, inSide.value());  // falls back to the root
  inSide.setValue(2);
  EXPECT_EQ(2, inSide.value());
  EXPECT_EQ(1, a.value());
  // The side owns a record by now, so a root write no longer shows through: the root reads 3, the
  // side still 2.
  a.setValue(3);
  EXPECT_EQ(2, inSide.value());
  // An object created in the side deviant exists only there.
  TestObject b = TestObject::create(model.inDeviant(side));
  EXPECT_TRUE(b.isValid());
  EXPECT_FALSE(b.in(root).isValid());
  EXPECT_EQ(std::vector<int>({a.id()}), idsIn(root));
  EXPECT_EQ(std::vector<int>({a.id(), b.id()}), idsIn(side));
}

TEST_F(DeviantTest, CopyOnFirstWriteOnly) {
  TestObject a = TestObject::create(model);
  a.setName("a");
  TestObject inSide = a.in(side);
  // Taken after the creation and the root write, so the differences below count only what the side
  // deviant causes.
  int made = TestCounters::recordsMade();
  EXPECT_EQ("a", inSide.name());
  EXPECT_EQ(made, TestCounters::recordsMade());  // reads copy nothing
  inSide.setValue(5);
  EXPECT_EQ(made + 1, TestCounters::recordsMade());
  EXPECT_EQ("a", inSide.name());  // the copy holds what the deviant read
  // The side already has its record, so these two writes change it in place and the count stays at
  // made + 1.
  inSide.setValue(6);
  inSide.setName("b");
  EXPECT_EQ(made + 1, TestCounters::recordsMade());
}

TEST_F(DeviantTest, UndoSaveOncePerObjectAndTransaction) {
  TestObject a = TestObject::create(model);
  TestObject b = TestObject::create(model);
  int made = TestCounters::recordsMade();
  {
    Transaction t(root);
    a.setValue(1);
    a.setValue(2);
    a.setName("x");
    b.setValue(1);
    // Four writes touch two objects. Only the first write to an object in the transaction saves
    // its old state, so a adds one record and b one.
    EXPECT_EQ(made + 2, TestCounters::recordsMade());  // one undo copy each
    EXPECT_NE(nullptr, root.getSavedOldStateOfObject(a.getIntf()));
    t.commit();
  }
  // The saved state is reachable here only while the transaction is open; the commit has taken it
  // away.
  EXPECT_EQ(nullptr, root.getSavedOldStateOfObject(a.getIntf()));
  made = TestCounters::recordsMade();
  a.setValue(3);  // outside a transaction nothing is saved
  EXPECT_EQ(made, TestCounters::recordsMade());
  // Without an undo stack, a first write inside a transaction saves no copy either, so the count
  // must not move.
  root.setHasUndoStack(false);
  {
    Transaction t(root);
    a.setValue(4);
    EXPECT_EQ(made, TestCounters::recordsMade());
    t.commit();
  }
}

TEST_F(DeviantTest, FirstWriteInATransactionSavesThePreviousStateItself) {
  TestObject a = TestObject::create(model);
  a.setValue(7);
  TestObject inSide = a.in(side);
  Transaction t(side);
  inSide.setValue(8);
  // The side had no record of its own before this write, so what is saved is the marker and not a
  // copy of the root's 7.
  EXPECT_EQ(Deviant::FallbackToRoot, side.getSavedOldStateOfObject(a.getIntf()));
  t.rollback();
  // The rollback puts the marker back in place of the record holding 8. Had it left a record with
  // 7, the later root write of 9 would not be seen here.
  EXPECT_FALSE(Deviant::isRecord(side.getStateOfObject(a.getIntf())));
  EXPECT_EQ(7, inSide.value());
  a.setValue(9);
  EXPECT_EQ(9, inSide.value());  // back to falling back on the root
}

TEST_F(DeviantTest, RollbackRestoresValuesLinksObjectsAndIds) {
  TestObject a = TestObject::create(model);
  TestObject b = TestObject::create(model);
  TestObject c = TestObject::create(model);
  a.setName("a");
  a.setPartner(b);
  // Holds a, b and c in list order. The comparison after the rollback fails if d stays listed or
  // if b comes back in another place.
  std::vector<int> before = idsIn(root);
  {
    Transaction t(root);
    a.setName("changed");
    a.setPartner(c);  // b loses its partner
    TestObject d = TestObject::create(model);
    d.setValue(4);
    b.destroy();
    EXPECT_FALSE(b.isValid());
    EXPECT_EQ(c.getIntf(), a.partner().getIntf());
  }  // not committed
  EXPECT_EQ("a", a.name());
  EXPECT_EQ(b.getIntf(), a.partner().getIntf());
  // setPartner links both ends, so the rollback has to restore b's side of the link as well as
  // a's.
  EXPECT_EQ(a.getIntf(), b.partner().getIntf());
  EXPECT_EQ(nullptr, c.partner().getIntf());
  EXPECT_TRUE(b.isValid());
  EXPECT_EQ(before, idsIn(root));
  EXPECT_EQ(b.getIntf(), model->getObjectById(root, b.id()).getIntf());
  EXPECT_EQ(0u, root.getUndoCount());
}

// A committed transaction that wrote nothing (no call, or a set to the value
// already there) is no undo step and keeps the redo stack: the next undo
// reverts the transaction before it.
TEST_F(DeviantTest, ACommitThatWroteNothingLeavesNoStep) {
  TestObject a = TestObject::create(model);
  root.clearUndoHistory();
  for (int v : {1, 2, 3}) {
    Transaction t(root);
    a.setValue(v);
    t.commit();
  }
  root.undo();
  ASSERT_EQ(2u, root.getUndoCount());
  ASSERT_EQ(1u, root.getRedoCount());
  {
    Transaction t(root);
    t.commit();
  }
  {
    Transaction t(root);
    a.setValue(2);
    t.commit();
  }
  EXPECT_EQ(2u, root.getUndoCount());
  EXPECT_EQ(1u, root.getRedoCount());
  root.undo();
  EXPECT_EQ(1, a.value());
  root.redo();
  root.redo();
  EXPECT_EQ(3, a.value());
}

TEST_F(DeviantTest, UndoAndRedoOfSetCreateAndDestroy) {
  TestObject a = TestObject::create(model);
  a.setValue(1);
  // Empties the history so that the count of two below stands for just the two commits that
  // follow.
  root.clearUndoHistory();
  std::vector<int> before = idsIn(root);
  int createdId = 0;
  {
    Transaction t(root);
    a.setValue(2);
    TestObject n = TestObject::create(model);
    n.setPartner(a);
    // The handle n ends with this block, so the object is looked up by its id from here on.
    createdId = n.id();
    t.commit();
  }
  {
    Transaction t(root);
    a.destroy();
    t.commit();
  }
  EXPECT_FALSE(a.isValid());
  ASSERT_EQ(2u, root.getUndoCount());

  root.undo();  // the destroy
  EXPECT_TRUE(a.isValid());
  EXPECT_EQ(2, a.value());
  // Destroying a also cut its link to the created object; undoing the destroy brings both the
  // value 2 and the link back.
  EXPECT_EQ(createdId, a.partner().id());
  root.undo();  // the set and the creation
  EXPECT_EQ(1, a.value());
  EXPECT_EQ(nullptr, a.partner().getIntf());
  EXPECT_EQ(before, idsIn(root));
  EXPECT_TRUE(model->getObjectById(root, createdId).isNull());
  EXPECT_FALSE(root.canUndo());

  root.redo();
  EXPECT_EQ(2, a.value());
  ClassObjectIntf* created = model->getObjectById(root, createdId).getIntf();
  ASSERT_NE(nullptr, created);
  EXPECT_EQ(a.getIntf(), TestObject(static_cast<TestIntf*>(created), root).partner().getIntf());
  root.redo();
  EXPECT_FALSE(a.isValid());
  EXPECT_EQ(std::vector<int>({createdId}), idsIn(root));
  EXPECT_FALSE(root.canRedo());
}

// Undo and redo move the saved states and the live ones past each other:
// the records that come back are the very ones that left, and none is made.
TEST_F(DeviantTest, UndoAndRedoMoveStatesWithoutCopying) {
  TestObject a = TestObject::create(model);
  root.clearUndoHistory();
  {
    Transaction t(root);
    a.setValue(2);
    TestObject::create(model);
    t.commit();
  }
  // Pointers are kept rather than values, because a fresh copy with equal contents would pass a
  // value check. The model's own state is watched too, since the creation changed its object list.
  NIMBA::NSInterface::ObjectIntf* changed = a->internal_getDeviation(root);
  NIMBA::NSInterface::ObjectIntf* modelState = model->internal_getDeviation(root);
  const int made = TestCounters::recordsMade();
  root.undo();
  NIMBA::NSInterface::ObjectIntf* restored = a->internal_getDeviation(root);
  EXPECT_EQ(0, a.value());
  root.redo();
  EXPECT_EQ(2, a.value());
  EXPECT_EQ(changed, a->internal_getDeviation(root));
  EXPECT_EQ(modelState, model->internal_getDeviation(root));
  root.undo();
  // The second undo must bring back the same record as the first, which shows that the states
  // change places each time.
  EXPECT_EQ(restored, a->internal_getDeviation(root));
  EXPECT_EQ(made, TestCounters::recordsMade());
}

TEST_F(DeviantTest, NewCommitDropsTheRedoHistory) {
  TestObject a = TestObject::create(model);
  root.clearUndoHistory();
  // Two commits set 1 and then 2; the one undo after them leaves one step on each side of the
  // history.
  for (int v : {1, 2}) {
    Transaction t(root);
    a.setValue(v);
    t.commit();
  }
  root.undo();
  EXPECT_EQ(1u, root.getRedoCount());
  {
    Transaction t(root);
    a.setValue(5);
    t.commit();
  }
  EXPECT_EQ(0u, root.getRedoCount());
  EXPECT_THROW(root.redo(), NIMBA::Exception);
  {
    Transaction t(root);
    EXPECT_THROW(root.undo(), NIMBA::Exception);  // not inside a transaction
  }
}

TEST_F(DeviantTest, RootTransactionIsInvisibleToFallingBackDeviants) {
  TestObject a = TestObject::create(model);
  a.setValue(1);
  TestObject inSide = a.in(side);
  Transaction t(root);
  a.setValue(2);
  EXPECT_EQ(2, a.value());
  EXPECT_EQ(1, inSide.value());  // the root's saved copy
  TestObject created = TestObject::create(model);
  EXPECT_FALSE(created.in(side).isValid());
  t.commit();
  // The commit hands the pre-commit state to the deviant.
  EXPECT_EQ(1, inSide.value());
  EXPECT_EQ(nullptr, side.getStateOfObject(a.getIntf()));  // no copy of its own
  EXPECT_FALSE(created.in(side).isValid());
  EXPECT_EQ(2, a.value());
}

TEST_F(DeviantTest, UndoInTheRootIsAChangeLikeACommit) {
  TestObject a = TestObject::create(model);
  root.clearUndoHistory();
  {
    Transaction t(root);
    a.setValue(5);
    t.commit();
  }
  Deviant late = model->createDeviant();  // opened after the commit: sees 5
  EXPECT_EQ(5, a.in(late).value());
  // The undo changes the root from 5 to 0, so the root's state before the undo is handed to the
  // late deviant, which had no record until then.
  root.undo();
  EXPECT_EQ(0, a.value());
  EXPECT_EQ(5, a.in(late).value());  // it keeps what it saw
  root.redo();
  EXPECT_EQ(5, a.value());
}

TEST_F(DeviantTest, RootCommitGoesOnPastADeviantInsideItsOwnTransaction) {
  Deviant third = model->createDeviant();
  TestObject a = TestObject::create(model);
  a.setValue(1);
  Transaction inSide(side);
  a.in(side).setValue(10);  // saved state: FallbackToRoot
  {
    Transaction t(root);
    a.setValue(2);
    t.commit();
  }
  // The side deviant's undo state falls back to the pre-commit root...
  EXPECT_EQ(Deviant::FallbackToRoot, side.getSavedOldStateOfObject(a.getIntf()));
  EXPECT_EQ(10, a.in(side).value());
  // ...and the deviant after it in the list still got its copy.
  EXPECT_EQ(1, a.in(third).value());
  inSide.rollback();
  EXPECT_EQ(1, a.in(side).value());
  EXPECT_EQ(2, a.value());
}

TEST_F(DeviantTest, RemovedDeviantIsRefused) {
  TestObject a = TestObject::create(model);
  a.in(side).setValue(3);  // the deviant holds a record
  model->removeDeviant(side);
  EXPECT_FALSE(side.isValid());
  EXPECT_FALSE(a.in(side).isValid());
  std::vector<Deviant> all;
  root.getAllDeviants(all);
  EXPECT_EQ(1u, all.size());
  // The whole message is compared, place included, which tells this failure apart from the one for
  // a destroyed model.
  EXPECT_EQ(
      "Assertion failed: object accessed after its deviant has been removed at "
      "src/nimba/export/include/nimba/kernel/deviant/Deviations:415: ",
      failureText([&] { a.in(side).value(); }));
  EXPECT_THROW(Transaction t(side), NIMBA::Exception);
  EXPECT_THROW(model->removeDeviant(root), NIMBA::Exception);
  EXPECT_EQ(0, a.value());
}

TEST_F(DeviantTest, RemovingADeviantKeepsTheOthersInTheirOrder) {
  Deviant second = model->createDeviant();
  Deviant third = model->createDeviant();
  Deviant fourth = model->createDeviant();
  auto all = [&] {
    std::vector<Deviant> out;
    root.getAllDeviants(out);
    return out;
  };
  model->removeDeviant(third);
  EXPECT_EQ((std::vector<Deviant>{root, side, second, fourth}), all());
  model->removeDeviant(side);
  EXPECT_EQ((std::vector<Deviant>{root, second, fourth}), all());
  Deviant fifth = model->createDeviant();
  EXPECT_EQ((std::vector<Deviant>{root, second, fourth, fifth}), all());
  model->removeDeviant(fifth);
  model->removeDeviant(second);
  EXPECT_EQ((std::vector<Deviant>{root, fourth}), all());
}

TEST_F(DeviantTest, ReadOnlyDeviantRefusesWrites) {
  TestObject a = TestObject::create(model);
  side.setReadOnly(true);
  EXPECT_TRUE(side.isReadOnly());
  std::string text = failureText([&] { a.in(side).setValue(1); });
  EXPECT_NE(std::string::npos, text.find("cannot write in a read-only deviant")) << text;
  EXPECT_EQ(0, a.in(side).value());
  // Creating an object counts as a write in the deviant it is created in, so it is refused too.
  EXPECT_THROW(TestObject::create(model.inDeviant(side)), NIMBA::Exception);
  // The call returns the setting it replaces. The switch is shared by the whole program, so it has
  // to be put back below or later tests would run without the check.
  bool was = NIMBA::DeviantAssertions::enableAssertions(false);
  EXPECT_TRUE(was);
  a.in(side).setValue(1);  // the check is off
  EXPECT_FALSE(NIMBA::DeviantAssertions::enableAssertions(was));
  EXPECT_EQ(1, a.in(side).value());
}

TEST_F(DeviantTest, ObjectFreedWhileADeviantHoldsItsRecord) {
  root.setHasUndoStack(false);
  {
    TestObject a = TestObject::create(model);
    a.in(side).setName("kept in side");
    // Off the root's list, a is kept only by the local handle, which ends with this block. The
    // side's record does not keep the object alive.
    a.destroy();  // leaves the root's object list
  }
  // The object is gone; the side deviant's record went with it.
  EXPECT_EQ(0, TestCounters::liveObjects());
  EXPECT_EQ(0, TestCounters::liveRecords());
  EXPECT_TRUE(idsIn(side).empty());
}

TEST_F(DeviantTest, ObjectFreedWhileTheUndoStoreHoldsItsRecords) {
  TestObject keep = TestObject::create(model);
  {
    // Declared outside both transactions so that the handle keeps a alive until the destroy below;
    // the end of this block then frees it.
    TestObject a;
    {
      Transaction t(root);
      a = TestObject::create(model);
      TestObject b = TestObject::create(model);
      b.destroy();  // created and destroyed in one transaction
      t.commit();
    }
    {
      Transaction t(root);
      a.setValue(1);  // the undo store holds a copy of a's record
      a.setPartner(keep);
      t.commit();
    }
    a.destroy();  // outside a transaction: no list keeps a any more
  }
  EXPECT_EQ(1, TestCounters::liveObjects());  // a and b freed, their undo entries with them
  // Both steps still exist although their entries for a and b are gone. Undo and redo must pass
  // over the freed objects and still handle keep, whose partner was set in the second step.
  root.undo();
  root.undo();
  EXPECT_EQ(nullptr, keep.partner().getIntf());
  EXPECT_EQ(std::vector<int>({keep.id()}), idsIn(root));
  root.redo();
  root.redo();
  EXPECT_EQ(std::vector<int>({keep.id()}), idsIn(root));
}

// The history entries naming an object are found through their index: each
// step naming it, on the undo and the redo side, lets it go, and the steps
// that remain replay and drop cleanly.
TEST_F(DeviantTest, ObjectFreedWhileManyStepsOfBothHistoriesNameIt) {
  TestObject keep = TestObject::create(model);
  {
    TestObject a = TestObject::create(model);
    for (int step = 1; step <= 4; ++step) {
      Transaction t(root);
      a.setValue(step);
      keep.setValue(step);
      t.commit();
    }
    root.undo();  // the last step names a on the redo side
    a.destroy();
  }
  EXPECT_EQ(1, TestCounters::liveObjects());
  EXPECT_EQ(3, keep.value());
  root.undo();
  root.undo();
  EXPECT_EQ(1, keep.value());
  root.redo();
  root.redo();
  root.redo();
  EXPECT_EQ(4, keep.value());
  {
    Transaction t(root);  // a new step drops what is left to redo
    keep.setValue(9);
    t.commit();
  }
  root.clearUndoHistory();
  EXPECT_EQ(9, keep.value());
  EXPECT_EQ(std::vector<int>({keep.id()}), idsIn(root));
}

TEST_F(DeviantTest, ModelDestructionReleasesLinkedObjects) {
  {
    TestObject a = TestObject::create(model);
    TestObject b = TestObject::create(model);
    a.setPartner(b);  // a cycle of counted references
    a.in(side).setValue(1);
    Transaction t(root);
    b.setValue(2);
    t.commit();
  }
  // The handles are gone, but the model's list still holds both objects.
  EXPECT_EQ(2, TestCounters::liveObjects());
  // Drops the last handle to the model. Letting go of the list's references alone would not free a
  // and b, since each still counts the other, so the links must be released too.
  model = Model();
  EXPECT_EQ(0, TestCounters::liveObjects());
  EXPECT_EQ(0, TestCounters::liveRecords());
  EXPECT_FALSE(side.isValid());
  EXPECT_FALSE(root.isValid());
}

TEST_F(DeviantTest, ObjectsOutliveTheirDestroyedModel) {
  TestObject a = TestObject::create(model);
  a.setValue(4);
  // Destroys the model while handles to it and to a are still held: both stay usable for asking
  // isValid, but reading a value fails.
  model->destroyModel();
  EXPECT_FALSE(model.isValid());
  EXPECT_FALSE(a.isValid());
  EXPECT_EQ(
      "Assertion failed: object accessed after its model has been destroyed at "
      "src/nimba/export/include/nimba/kernel/deviant/Deviations:412: ",
      failureText([&] { a.value(); }));
  EXPECT_TRUE(a->getRootDeviant().isNull());
}

// A nested rollback rolls back everything the transaction did so far and
// leaves the outer levels open; what they write afterwards goes when the
// outermost level ends, whether it is simply left or its commit is refused.
TEST_F(DeviantTest, NestedRollbackKeepsTheOuterTransactionWhole) {
  struct Case {
    const char* name;
    bool inSide;
    bool commitOuter;
  };
  const Case cases[] = {{"root, left", false, false},
                        {"root, commit refused", false, true},
                        {"side deviant, left", true, false},
                        {"side deviant, commit refused", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Deviant d = c.inSide ? side : root;
    const Model m = model.inDeviant(d);
    TestObject a = TestObject::create(m);
    a.in(d).setValue(1);
    d.clearUndoHistory();
    const std::vector<int> listed = idsIn(d);
    {
      Transaction outer(d);
      a.in(d).setValue(2);
      TestObject early = TestObject::create(m);
      {
        Transaction inner(d);
        a.in(d).setValue(3);
      }  // not committed
      EXPECT_TRUE(d.isWithinTransaction());
      EXPECT_EQ(1, d.getTransactionDepth());
      EXPECT_FALSE(d.canUndo());
      EXPECT_EQ(1, a.in(d).value());
      EXPECT_FALSE(early.in(d).isValid());
      a.in(d).setValue(4);
      TestObject late = TestObject::create(m);
      late.setPartner(a.in(d));
      if (c.commitOuter) {
        EXPECT_EQ(
            "Assertion failed: commit of a transaction that a nested transaction has rolled back at "
            "nimba/NIMBA/Transaction:70: ",
            failureText([&] { outer.commit(); }));
      }
      EXPECT_EQ(c.commitOuter ? 0 : 1, d.getTransactionDepth());
    }
    EXPECT_FALSE(d.isWithinTransaction());
    EXPECT_EQ(0, d.getTransactionDepth());
    EXPECT_EQ(1, a.in(d).value());
    EXPECT_EQ(nullptr, a.in(d).partner().getIntf());
    EXPECT_EQ(listed, idsIn(d));
    EXPECT_EQ(0u, d.getUndoCount());
    a.in(d).destroy();
    d.clearUndoHistory();
  }
}

// After a nested rollback another nested level commits and closes, the
// outermost commit is refused and closes too, and the deviant takes new
// transactions as before.
TEST_F(DeviantTest, NestedLevelAfterANestedRollbackClosesItself) {
  TestObject a = TestObject::create(model);
  root.clearUndoHistory();
  {
    Transaction outer(root);
    { Transaction rolledBack(root); }
    {
      Transaction again(root);
      a.setValue(5);
      EXPECT_EQ(2, root.getTransactionDepth());
      EXPECT_NO_THROW(again.commit());
      EXPECT_EQ(1, root.getTransactionDepth());
    }
    EXPECT_EQ(5, a.value());
    EXPECT_THROW(outer.commit(), NIMBA::Exception);
    EXPECT_EQ(0, root.getTransactionDepth());
  }
  EXPECT_EQ(0, a.value());
  {
    Transaction t(root);
    a.setValue(6);
    t.commit();
  }
  EXPECT_EQ(1u, root.getUndoCount());
  EXPECT_EQ(6, a.value());
}

// A test object whose state cannot be put back while refuse() is set.
class RefusingImpl : public TestImpl {
 public:
  static bool& refuse() {
    static bool on = false;
    return on;
  }
  void internal_setDeviation(Deviant d, ObjectIntf* s) override {
    if (refuse()) NIMBA::fail(kTestPath, 1, "state refused");
    TestImpl::internal_setDeviation(d, s);
  }
  static TestObject create(const Model& model) {
    Deviant d = model.getDeviant();
    RefusingImpl* object = new RefusingImpl();
    object->bind(d.getRootDeviant());
    d.getRootDeviant().addObjectToModel(object);
    TestObject result(object, d);
    d.markObjectCreated(object);
    object->internal_createDeviation(d);
    NIMBA::Integer id = model->getNextObjectId(d);
    object->setObjectId(d, id);
    model->bindObjectId(d, result, id);
    object->setModelNIMBA(d, model);
    model->getObjects(d).push_back(result);
    return result;
  }
};

// A state that cannot be put back on rollback is freed; the others still go back.
TEST_F(DeviantTest, RollbackFreesAStateItCannotPutBack) {
  TestObject refusing = RefusingImpl::create(model);
  TestObject a = TestObject::create(model);
  const int records = TestCounters::liveRecords();
  {
    Transaction t(root);
    refusing.setValue(2);
    a.setValue(2);
    RefusingImpl::refuse() = true;
  }
  RefusingImpl::refuse() = false;
  EXPECT_FALSE(root.isWithinTransaction());
  EXPECT_EQ(0, a.value());
  EXPECT_EQ(2, refusing.value());  // kept what it had
  EXPECT_EQ(records, TestCounters::liveRecords());
}

// An object made in a committed transaction of d.
TestObject createCommitted(Deviant d, const Model& m) {
  Transaction t(d);
  TestObject made = TestObject::create(m);
  t.commit();
  return made;
}

// An object leaves the object list and the id table only through its own
// destroy or the undo or rollback of the transaction that made it: undo,
// redo and rollback of another transaction keep objects made (or destroyed)
// where no transaction saved it.
TEST_F(DeviantTest, UndoRedoAndRollbackKeepWhatNoTransactionSaved) {
  struct Scenario {
    const char* name;
    // Runs the steps; made: the transaction's object, other: the one made
    // or destroyed outside it. Answers the ids listed at the end, in order.
    std::function<std::vector<int>(Deviant, const Model&, TestObject& made, TestObject& other)> run;
  };
  const Scenario scenarios[] = {
      {"undo after a creation outside transactions",
       [](Deviant d, const Model& m, TestObject& made, TestObject& other) {
         made = createCommitted(d, m);
         other = TestObject::create(m);
         d.undo();
         return std::vector<int>{other.id()};
       }},
      {"undo and redo after a creation outside transactions",
       [](Deviant d, const Model& m, TestObject& made, TestObject& other) {
         made = createCommitted(d, m);
         other = TestObject::create(m);
         d.undo();
         d.redo();
         return std::vector<int>{made.id(), other.id()};
       }},
      {"redo after a creation between undo and redo",
       [](Deviant d, const Model& m, TestObject& made, TestObject& other) {
         made = createCommitted(d, m);
         d.undo();
         other = TestObject::create(m);
         d.redo();
         return std::vector<int>{made.id(), other.id()};
       }},
      {"rollback after a creation with undo information off",
       [](Deviant d, const Model& m, TestObject& made, TestObject& other) {
         {
           Transaction t(d);
           made = TestObject::create(m);
           d.setHasUndoStack(false);
           other = TestObject::create(m);
           d.setHasUndoStack(true);
         }
         return std::vector<int>{other.id()};
       }},
      {"undo after a destroy outside transactions",
       [](Deviant d, const Model& m, TestObject& made, TestObject& other) {
         other = TestObject::create(m);
         made = createCommitted(d, m);
         other.destroy();
         d.undo();
         return std::vector<int>{};
       }},
  };
  for (const Deviant d : {root, side}) {
    for (const Scenario& s : scenarios) {
      SCOPED_TRACE(std::string(s.name) + (d == root ? " (root)" : " (side deviant)"));
      const std::vector<int> before = idsIn(d);
      TestObject made, other;
      std::vector<int> expected = before;
      for (int id : s.run(d, model.inDeviant(d), made, other)) expected.push_back(id);
      made = made.in(d);
      other = other.in(d);
      EXPECT_EQ(expected, idsIn(d));
      for (TestObject* o : {&made, &other}) {
        const bool listed = std::find(expected.begin(), expected.end(), o->id()) != expected.end();
        EXPECT_EQ(listed, o->isValid());
        EXPECT_EQ(listed ? o->getIntf() : nullptr, model->getObjectById(d, o->id()).getIntf());
        if (o->isValid()) o->destroy();
      }
      d.clearUndoHistory();
    }
  }
}

}  // namespace
