#include <gtest/gtest.h>

#include "../support/ModelTests.h"
#include "nimba/NIMBA/Transaction.h"

using namespace nimbatest;
using NIMBA::Deviant;
using NIMBA::Model;
using NIMBA::Transaction;

namespace {

// The state table of one test object, driven directly.
class StateTableTest : public SideDeviantTest {
 protected:
  void SetUp() override {
    SideDeviantTest::SetUp();
    object = TestObject::create(model);
    impl = static_cast<TestImpl*>(object.getIntf());
  }
  void TearDown() override {
    NIMBA::DeviantAssertions::sRefuseAbsentObjects = false;
    object = TestObject();
    SideDeviantTest::TearDown();
  }
  TestImpl::Table& table() { return impl->table(); }

  TestObject object;
  TestImpl* impl = nullptr;
};

TEST_F(StateTableTest, MarkersAndNullAreNeverCopied) {
  int made = TestCounters::recordsMade();
  for (ObjectIntf* s :
       {static_cast<ObjectIntf*>(nullptr), Deviant::InvalidObject, Deviant::FallbackToRoot, Deviant::ModelDestroyed}) {
    EXPECT_EQ(s, table().cloneState(side, s, root));
    EXPECT_EQ(s, static_cast<ObjectIntf*>(static_cast<void*>(TestImpl::Table::castState(s))));
    TestImpl::Table::deleteState(s);  // nothing to delete
  }
  EXPECT_EQ(made, TestCounters::recordsMade());
}

// The conversion of a state to the table's class answers the same whatever
// was converted before: a record of the class itself, an object of another
// class (no conversion) and markers, in turn.
TEST_F(StateTableTest, StatesConvertTheSameWhateverCameBefore) {
  TestDeviantImpl* record = TestDeviantImpl::create();
  ObjectIntf* other = model.getIntf();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(record, TestImpl::Table::castState(record));
    EXPECT_EQ(nullptr, TestImpl::Table::castState(other));
    EXPECT_EQ(nullptr, TestImpl::Table::castToIntf(other));
    EXPECT_EQ(static_cast<void*>(Deviant::FallbackToRoot),
              static_cast<void*>(TestImpl::Table::castState(Deviant::FallbackToRoot)));
  }
  // A foreign object stored for the test object in a deviant reads as no
  // state of its own there: the deviant reads the root's record.
  side.setStateOfObject(impl, other);
  EXPECT_EQ(nullptr, table().getState(side));
  EXPECT_EQ(table().getState(root), table().getReadState(side));
  side.setStateOfObject(impl, nullptr);
  delete record;
}

// A first write whose copy cannot be stored (the deviant went while the copy
// was made) fails and frees the copy; the root keeps its value.
TEST_F(StateTableTest, FirstWriteThatCannotStoreItsCopyFreesIt) {
  object.setValue(4);
  const int live = TestCounters::liveRecords();
  TestDeviantImpl::onCopy() = [&](Deviant target) {
    TestDeviantImpl::onCopy() = nullptr;
    model->removeDeviant(target);
  };
  EXPECT_THROW(object.in(side).setValue(5), NIMBA::Exception);
  TestDeviantImpl::onCopy() = nullptr;
  EXPECT_EQ(live, TestCounters::liveRecords());
  EXPECT_EQ(4, object.value());
}

TEST_F(StateTableTest, ReplaceStateKeepsTheStoredRecordAndDeletesOthers) {
  TestIntf* record = table().getState(root);
  ASSERT_TRUE(Deviant::isRecord(record));
  int live = TestCounters::liveRecords();
  table().replaceState(root, record);
  EXPECT_EQ(record, table().getState(root));
  EXPECT_EQ(live, TestCounters::liveRecords());
  table().replaceState(side, TestDeviantImpl::create());
  table().replaceState(side, Deviant::FallbackToRoot);  // the side record is deleted
  EXPECT_EQ(live, TestCounters::liveRecords());
  EXPECT_EQ(Deviant::FallbackToRoot, side.getStateOfObject(impl));
}

TEST_F(StateTableTest, CreateDeviationNeverReplacesARecord) {
  object.setValue(3);
  EXPECT_EQ(nullptr, impl->internal_createDeviation(root));
  EXPECT_EQ(3, object.value());
  impl->internal_destroyDeviation(side);
  EXPECT_FALSE(object.in(side).isValid());
  EXPECT_TRUE(object.isValid());
  ObjectIntf* fresh = impl->internal_createDeviation(side);
  ASSERT_NE(nullptr, fresh);
  EXPECT_EQ(0, object.in(side).value());  // initial values
}

TEST_F(StateTableTest, AbsentObjectsAreReportedToTheAssertions) {
  impl->internal_destroyDeviation(side);
  EXPECT_EQ(Deviant::InvalidObject, static_cast<ObjectIntf*>(static_cast<void*>(table().getReadState(side))));
  NIMBA::DeviantAssertions::sRefuseAbsentObjects = true;
  EXPECT_NE(std::string::npos, failureText([&] {
                                 table().getReadState(side);
                               }).find("object accessed in a deviant where it does not exist"));
  EXPECT_THROW(table().getWriteState(side), NIMBA::Exception);
  NIMBA::DeviantAssertions::sAssertionsEnabled = false;  // the switch covers the report too
  EXPECT_NO_THROW(table().getReadState(side));
  NIMBA::DeviantAssertions::sAssertionsEnabled = true;
}

// The record lookups refuse where the lookups above answer a marker or null,
// whatever the assertions say; a refused first write stores nothing.
TEST_F(StateTableTest, RecordLookupsRefuseAnAbsentObject) {
  const std::string absent =
      "Assertion failed: object accessed in a deviant where it does not exist at "
      "src/nimba/export/include/nimba/kernel/deviant/Deviations:421: ";
  impl->internal_destroyDeviation(root);  // the side deviant falls back on the root
  for (bool enabled : {true, false}) {
    NIMBA::DeviantAssertions::Suspended restore;
    NIMBA::DeviantAssertions::enableAssertions(enabled);
    EXPECT_EQ(absent, failureText([&] { table().getReadRecord(side); }));
    EXPECT_EQ(absent, failureText([&] { table().getWriteRecord(side); }));
    EXPECT_EQ(nullptr, side.getStateOfObject(impl));
    EXPECT_EQ(absent, failureText([&] { table().getWriteRecord(root); }));
    EXPECT_EQ(Deviant::InvalidObject, impl->internal_getDeviation(root));
  }
  ObjectIntf* fresh = impl->internal_createDeviation(root);
  EXPECT_EQ(fresh, table().getReadRecord(side));
  EXPECT_EQ(fresh, table().getWriteRecord(root));
}

TEST_F(StateTableTest, ObjectWithoutARootDeviantIsAnInternalFault) {
  TestImpl* loose = new TestImpl();
  TestObject hold(loose, root);
  EXPECT_EQ(
      "Assertion failed: Internal assertion without a message detected! Please fix me asap at "
      "src/nimba/export/include/nimba/kernel/deviant/Deviations:216: ",
      failureText([&] { loose->table().getReadState(root); }));
  EXPECT_FALSE(hold.isValid());
}

TEST_F(StateTableTest, FreedObjectIsRetractedFromEveryDeviant) {
  // An object that is no member of the model but has states in its deviants
  // (stored there directly) takes them along when it is freed.
  TestImpl* loose = new TestImpl();
  {
    TestObject hold(loose, side);
    side.setStateOfObject(loose, TestDeviantImpl::create());
    Transaction t(side);
    side.saveOldStateOfObject(loose, TestDeviantImpl::create());
    EXPECT_TRUE(loose->isRegistered());
    t.commit();
  }
  EXPECT_EQ(1, TestCounters::liveObjects());  // only the fixture's object
  EXPECT_EQ(1, TestCounters::liveRecords());
  side.undo();  // the freed object's undo entry went with it
}

TEST_F(StateTableTest, DeviantOfAnotherModelUsesTheRootRecord) {
  Model other = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant foreign = other->createDeviant();
  object.setValue(4);
  EXPECT_EQ(4, object.in(foreign).value());
  object.in(foreign).setValue(5);
  EXPECT_EQ(5, object.value());
  EXPECT_EQ(nullptr, foreign.getStateOfObject(impl));
}

TEST_F(StateTableTest, CommitCopiesOnlyToDeviantsThatFallBack) {
  Deviant own = model->createDeviant();
  Deviant gone = model->createDeviant();
  object.in(own).setValue(7);
  impl->internal_destroyDeviation(gone);
  object.setValue(1);
  {
    Transaction t(root);
    object.setValue(2);
    t.commit();
  }
  EXPECT_EQ(1, object.in(side).value());
  EXPECT_EQ(7, object.in(own).value());
  EXPECT_EQ(Deviant::InvalidObject, gone.getStateOfObject(impl));
  EXPECT_EQ(2, object.value());
  impl->deviant_commitTransientState(side);  // not a root: nothing happens
  EXPECT_EQ(7, object.in(own).value());
}

TEST_F(StateTableTest, CommitOfAnAbsentObjectHandsOnTheMarker) {
  impl->internal_destroyDeviation(root);
  EXPECT_FALSE(object.in(side).isValid());
  {
    Transaction t(root);
    root.markObjectCreated(impl);  // saved as absent
    impl->internal_createDeviation(root);
    EXPECT_FALSE(object.in(side).isValid());
    t.commit();
  }
  EXPECT_TRUE(object.isValid());
  EXPECT_EQ(nullptr, side.getStateOfObject(impl));  // no copy of its own
  EXPECT_FALSE(object.in(side).isValid());
}

TEST_F(StateTableTest, LookupsAfterModelDestructionFailFirst) {
  model->removeDeviant(side);
  model->destroyModel();
  for (Deviant d : {root, side, Deviant()}) {
    std::string text = failureText([&] { table().getReadState(d); });
    EXPECT_NE(std::string::npos, text.find("object accessed after its model has been destroyed")) << text;
    EXPECT_NE(std::string::npos, failureText([&] { table().getWriteState(d); }).find("Deviations:412"));
  }
}

}  // namespace
