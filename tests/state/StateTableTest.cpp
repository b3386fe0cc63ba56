// The per-object state table as the implementation objects use it: read and
// write lookups, copy on first write, undo saves, checks and commit.
#include "StateFixture.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphElementImpl.h"
#include "TRAMEL/NSImplementation/NSDeviant/GraphEdgeRecord.h"

namespace statetest {
namespace {

// Part of the expected failure texts below, which are compared as a whole, so a check that reports
// another place fails the test even when its message is right.
const char* const kTablePath = "src/nimba/export/include/nimba/kernel/deviant/Deviations";

typedef StateTest StateTableTest;

// A state of an edge's table as NIMBA's object pointer: a marker keeps its
// value and is never converted as a pointer to an object.
ObjectIntf* asState(GraphEdgeIntf* s) {
  return std::decay_t<decltype(std::declval<GraphEdgeImpl&>().deviations)>::asObject(s);
}

TEST_F(StateTableTest, RootReadsItsOwnRecordAndNothingTheDeviantStores) {
  TRAMEL::GraphEdge e = edge(root);
  GraphEdgeIntf* rootRecord = impl(e)->deviations.rootState;
  // The markers Deviant::FallbackToRoot and Deviant::InvalidObject are pointer values too, so a
  // state is tested with isRecord before it is used as a record.
  ASSERT_TRUE(Deviant::isRecord(rootRecord));

  // Neither a state stored under the object in the root deviant nor the
  // root's saved copy inside a transaction is looked at.
  GraphEdgeDeviantImpl* stray = GraphEdgeDeviantImpl::create();
  // The stray record is put where a deviant other than the root would find its state. A lookup
  // that treated the root like the others would return it in place of rootRecord.
  root.setStateOfObject(impl(e), stray);
  {
    NIMBA::Transaction t(root);
    setPosition(e, root, 5);
    ASSERT_TRUE(Deviant::isRecord(root.getSavedOldStateOfObject(impl(e))));
    EXPECT_EQ(rootRecord, readState(e, root));
    EXPECT_EQ(Point(5, 5), position(e, root));
    t.commit();
  }
  EXPECT_EQ(rootRecord, readState(e, root));
  // The stray is taken out of the deviant before it is deleted, so that the root is not left with
  // a dangling pointer.
  root.setStateOfObject(impl(e), nullptr);
  delete stray;
}

TEST_F(StateTableTest, DeviantWithoutStateReadsRootRecordOrTheRootsSavedCopy) {
  TRAMEL::GraphEdge e = edge(root);
  setPosition(e, root, 1);
  Deviant d = model->createDeviant();
  EXPECT_EQ(impl(e)->deviations.rootState, readState(e, d));
  {
    NIMBA::Transaction t(root);
    setPosition(e, root, 2);
    // While the root's change is open, d sees the values before it.
    EXPECT_EQ(Point(1, 1), position(e, d));
    EXPECT_EQ(Point(2, 2), position(e, root));
    // d's first write copies what d was reading, not the changed root record.
    writeState(e, d)->setSize(d, Point(7, 7));
    EXPECT_EQ(Point(1, 1), position(e, d));
    t.rollback();
  }
  EXPECT_EQ(Point(1, 1), position(e, root));
}

TEST_F(StateTableTest, FirstWriteCopiesOnceAndASecondWriteWritesInPlace) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphElement a = element(root);
  GraphEdgeIntf* rootRecord = impl(e)->deviations.rootState;
  rootRecord->setPosition(root, Point(3, 4));
  rootRecord->setSrcElement(root, a);
  Deviant d = model->createDeviant();

  GraphEdgeIntf* first = writeState(e, d);
  ASSERT_TRUE(Deviant::isRecord(first));
  EXPECT_NE(rootRecord, first);
  // getState gives what is stored for d, so this shows that the new record was installed in the
  // table and not just returned.
  EXPECT_EQ(first, impl(e)->deviations.getState(d));
  EXPECT_EQ(Point(3, 4), first->getPosition(d));
  EXPECT_EQ(a.getIntf(), first->getSrcElement(d).getIntf());
  EXPECT_EQ(3, a.getIntf()->numRef());  // handle, root record, d's copy

  // The same pointer and an unchanged count of 3 show that no second copy was made; another copy
  // would hold one more reference to a.
  EXPECT_EQ(first, writeState(e, d));
  EXPECT_EQ(first, readState(e, d));
  EXPECT_EQ(3, a.getIntf()->numRef());
}

TEST_F(StateTableTest, UndoSaveIsACompleteCopyOncePerObjectAndTransaction) {
  TRAMEL::GraphEdge e = edge(root);
  setPosition(e, root, 1);
  GraphEdgeIntf* rootRecord = impl(e)->deviations.rootState;

  NIMBA::Transaction t(root);
  // Opening a transaction saves nothing by itself; the save is made by the first write.
  EXPECT_EQ(nullptr, root.getSavedOldStateOfObject(impl(e)));
  EXPECT_EQ(Point(1, 1), position(e, root));  // a read saves nothing
  EXPECT_EQ(nullptr, root.getSavedOldStateOfObject(impl(e)));

  setPosition(e, root, 2);
  ObjectIntf* saved = root.getSavedOldStateOfObject(impl(e));
  ASSERT_TRUE(Deviant::isRecord(saved));
  // Both sides are compared as ObjectIntf pointers, because a conversion between base classes can
  // change the address.
  EXPECT_NE(static_cast<ObjectIntf*>(rootRecord), saved);
  EXPECT_EQ(Point(1, 1), NIMBA::visitorCast<GraphEdgeIntf>(saved)->getPosition(root));
  EXPECT_EQ(rootRecord, readState(e, root));  // written in place

  setPosition(e, root, 3);
  // The second write finds a saved state and leaves it alone. Saving again would keep 2, and the
  // rollback would then stop there and not go back to 1.
  EXPECT_EQ(saved, root.getSavedOldStateOfObject(impl(e)));
  EXPECT_EQ(Point(1, 1), NIMBA::visitorCast<GraphEdgeIntf>(saved)->getPosition(root));
  t.rollback();
  EXPECT_EQ(Point(1, 1), position(e, root));
}

TEST_F(StateTableTest, FirstWriteInsideATransactionSavesThePreviousStateItself) {
  TRAMEL::GraphEdge e = edge(root);
  // Two ways in which a deviant can have nothing of its own: no state at all, and the explicit
  // marker. Both must end in the same undo state.
  struct Case {
    const char* name;
    ObjectIntf* before;
  } cases[] = {{"no state", nullptr}, {"fall back to root", Deviant::FallbackToRoot}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deviant d = model->createDeviant();
    // The state is set before the transaction opens, so that it counts as what was there before
    // and is not itself a change to undo.
    impl(e)->internal_setDeviation(d, c.before);
    NIMBA::Transaction t(d);
    GraphEdgeIntf* own = writeState(e, d);
    ASSERT_TRUE(Deviant::isRecord(own));
    // No copy is made for the undo state: NIMBA keeps "nothing of its own"
    // as the fall-back marker.
    EXPECT_EQ(Deviant::FallbackToRoot, d.getSavedOldStateOfObject(impl(e)));
    t.commit();
    model->removeDeviant(d);
  }
}

TEST_F(StateTableTest, WriteOutsideATransactionOrWithoutUndoStackSavesNothing) {
  TRAMEL::GraphEdge e = edge(root);
  // This write comes before the transaction, so there must be no saved state once the transaction
  // has opened.
  setPosition(e, root, 1);
  {
    NIMBA::Transaction t(root);
    EXPECT_EQ(nullptr, root.getSavedOldStateOfObject(impl(e)));
    t.commit();
  }
  Deviant d = model->createDeviant();
  // d gets its own record first. The write inside the transaction is then not a first write, so
  // the null below comes from the missing undo stack.
  setPosition(e, d, 1);
  d.setHasUndoStack(false);
  NIMBA::Transaction t(d);
  setPosition(e, d, 2);
  EXPECT_EQ(nullptr, d.getSavedOldStateOfObject(impl(e)));
  t.commit();
}

TEST_F(StateTableTest, ChecksComeInOrderModelDestroyedThenDeviantRemovedThenRootDeviant) {
  TRAMEL::GraphEdge e = edge(root);
  Deviant d = model->createDeviant();
  model->removeDeviant(d);
  EXPECT_EQ(failureText("object accessed after its deviant has been removed", kTablePath, 415),
            thrownText([&] { readState(e, d); }));
  EXPECT_EQ(failureText("object accessed after its deviant has been removed", kTablePath, 415),
            thrownText([&] { writeState(e, d); }));

  // This object was not bound to a root deviant, so a lookup fails even though the deviant given
  // is valid. That failure carries no text of its own.
  TRAMEL::GraphEdge unbound(new GraphEdgeImpl(), root);
  EXPECT_EQ(failureText(NIMBA::kNoMessageText, kTablePath, 216), thrownText([&] { readState(unbound, root); }));

  impl(e)->deviant_markModelDestroyed();
  // d has been removed as well, so two checks apply to it. The text about the destroyed model must
  // win, which shows that this check comes first.
  for (const Deviant& any : {root, d}) {
    EXPECT_EQ(failureText("object accessed after its model has been destroyed", kTablePath, 412),
              thrownText([&] { readState(e, any); }));
    EXPECT_EQ(failureText("object accessed after its model has been destroyed", kTablePath, 412),
              thrownText([&] { writeState(e, any); }));
  }
}

TEST_F(StateTableTest, AbsentObjectIsReportedToNimba) {
  TRAMEL::GraphEdge e = edge(root);
  Deviant d = model->createDeviant();
  impl(e)->internal_destroyDeviation(d);
  EXPECT_EQ(Deviant::InvalidObject, asState(readState(e, d)));
  bool previous = NIMBA::DeviantAssertions::sRefuseAbsentObjects;
  NIMBA::DeviantAssertions::sRefuseAbsentObjects = true;
  EXPECT_NE("", thrownText([&] { readState(e, d); }));
  EXPECT_NE("", thrownText([&] { writeState(e, d); }));
  NIMBA::DeviantAssertions::sRefuseAbsentObjects = previous;
  // Destroyed in the root: a deviant without a state takes the marker over.
  Deviant other = model->createDeviant();
  impl(e)->internal_destroyDeviation(root);
  EXPECT_EQ(Deviant::InvalidObject, asState(writeState(e, other)));
  EXPECT_EQ(Deviant::InvalidObject, asState(impl(e)->deviations.getState(other)));
}

TEST_F(StateTableTest, DeviantOfAnotherModelUsesTheObjectsRootRecord) {
  TRAMEL::GraphEdge e = edge(root);
  NIMBA::Model other = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant foreign = other->createDeviant();
  EXPECT_EQ(impl(e)->deviations.rootState, readState(e, foreign));
  // A write here goes straight to the object's root record. No copy is made, and nothing is stored
  // in the foreign deviant.
  EXPECT_EQ(impl(e)->deviations.rootState, writeState(e, foreign));
  EXPECT_EQ(nullptr, foreign.getStateOfObject(impl(e)));
  other->destroyModel();
}

TEST_F(StateTableTest, CommitHandsThePreCommitStateToDeviantsThatFallBack) {
  TRAMEL::GraphEdge e = edge(root);
  setPosition(e, root, 1);
  Deviant none = model->createDeviant();
  Deviant fallback = model->createDeviant();
  Deviant absent = model->createDeviant();
  Deviant own = model->createDeviant();
  impl(e)->internal_setDeviation(fallback, Deviant::FallbackToRoot);
  impl(e)->internal_destroyDeviation(absent);
  setPosition(e, own, 9);
  GraphEdgeIntf* ownRecord = impl(e)->deviations.getState(own);
  GraphEdgeIntf* rootRecord = impl(e)->deviations.rootState;

  {
    NIMBA::Transaction t(root);
    setPosition(e, root, 2);
    t.commit();
  }
  EXPECT_EQ(rootRecord, impl(e)->deviations.rootState);
  EXPECT_EQ(Point(2, 2), position(e, root));
  // They read the pre-commit state, which the root keeps once for all of
  // them: their own states stay as they were.
  EXPECT_EQ(nullptr, impl(e)->deviations.getState(none));
  EXPECT_EQ(Deviant::FallbackToRoot, asState(impl(e)->deviations.getState(fallback)));
  for (const Deviant& d : {none, fallback}) {
    GraphEdgeIntf* s = readState(e, d);
    ASSERT_TRUE(Deviant::isRecord(s));
    EXPECT_NE(rootRecord, s);
    EXPECT_EQ(Point(1, 1), s->getPosition(d));
    EXPECT_EQ(Point(1, 1), position(e, d));
  }
  EXPECT_EQ(Deviant::InvalidObject, asState(impl(e)->deviations.getState(absent)));
  EXPECT_EQ(ownRecord, impl(e)->deviations.getState(own));
  EXPECT_EQ(Point(9, 9), position(e, own));
}

TEST_F(StateTableTest, CommitWithNoRootStateChangesNothing) {
  TRAMEL::GraphEdge e(new GraphEdgeImpl(), root);
  // The object is bound but internal_createDeviation has not been called, so the commit has no
  // root state to hand on and leaves d empty.
  impl(e)->bindRootDeviant(root);
  Deviant d = model->createDeviant();
  impl(e)->deviant_commitTransientState(root);
  EXPECT_EQ(nullptr, impl(e)->deviations.getState(d));
  // Only the root deviant commits.
  impl(e)->internal_createDeviation(root);
  impl(e)->deviant_commitTransientState(d);
  EXPECT_EQ(nullptr, impl(e)->deviations.getState(d));
}

TEST_F(StateTableTest, CommitOfAnAbsentObjectHandsOnTheMarker) {
  TRAMEL::GraphEdge e = edge(root);
  Deviant d = model->createDeviant();
  impl(e)->internal_destroyDeviation(root);
  impl(e)->deviant_commitTransientState(root);
  EXPECT_EQ(Deviant::InvalidObject, asState(readState(e, d)));
  EXPECT_EQ(nullptr, impl(e)->deviations.getState(d));  // no copy of its own
}

TEST_F(StateTableTest, CommitReplacesAFallBackUndoStateOfADeviantInItsTransaction) {
  TRAMEL::GraphEdge e = edge(root);
  setPosition(e, root, 1);
  Deviant d = model->createDeviant();
  NIMBA::Transaction inD(d);
  setPosition(e, d, 5);  // saves FallbackToRoot as d's undo state
  ASSERT_EQ(Deviant::FallbackToRoot, d.getSavedOldStateOfObject(impl(e)));
  GraphEdgeIntf* dRecord = impl(e)->deviations.getState(d);
  {
    NIMBA::Transaction t(root);
    setPosition(e, root, 2);
    t.commit();
  }
  // The undo state still falls back, now to what the root handed over.
  EXPECT_EQ(Deviant::FallbackToRoot, d.getSavedOldStateOfObject(impl(e)));
  EXPECT_EQ(dRecord, impl(e)->deviations.getState(d));
  // Rolling d back restores what d saw before its change: the old root values.
  inD.rollback();
  EXPECT_EQ(Point(1, 1), position(e, d));
}

TEST_F(StateTableTest, UndoAndRedoOfATransactionTouchingSeveralObjects) {
  TRAMEL::GraphEdge e1 = edge(root);
  TRAMEL::GraphEdge e2 = edge(root);
  setPosition(e1, root, 1);
  setPosition(e2, root, 1);
  {
    NIMBA::Transaction t(root);
    setPosition(e1, root, 2);
    // The two objects get different values, so a redo that mixed up their records would show. One
    // undo must take back both changes, since they belong to one transaction.
    setPosition(e2, root, 3);
    t.commit();
  }
  ASSERT_TRUE(NIMBA::Transaction::canUndo(root));
  NIMBA::Transaction::undo(root);
  EXPECT_EQ(Point(1, 1), position(e1, root));
  EXPECT_EQ(Point(1, 1), position(e2, root));
  NIMBA::Transaction::redo(root);
  EXPECT_EQ(Point(2, 2), position(e1, root));
  EXPECT_EQ(Point(3, 3), position(e2, root));
}

// An object's first root record lives in the object's own storage; undo and
// redo move it like any other record, and the model's destruction releases
// it from the redo history.
TEST_F(StateTableTest, RootRecordInTheObjectMovesThroughUndoAndRedo) {
  TRAMEL::GraphEdge e = edge(root);
  GraphEdgeImpl* object = impl(e);
  GraphEdgeIntf* own = object->deviations.rootState;
  const char* begin = reinterpret_cast<const char*>(object);
  const char* at = reinterpret_cast<const char*>(static_cast<ObjectIntf*>(own));
  // The record's address lies within the bytes of the object itself, so it is not a heap
  // allocation of its own.
  ASSERT_TRUE(at > begin && at < begin + sizeof(GraphEdgeImpl));
  setPosition(e, root, 1);
  {
    NIMBA::Transaction t(root);
    setPosition(e, root, 2);
    t.commit();
  }
  NIMBA::Transaction::undo(root);
  // Undo puts the saved copy in place as the root state and moves the object's own record to the
  // redo history, from which redo brings back the very same pointer.
  EXPECT_NE(own, object->deviations.rootState);
  EXPECT_EQ(Point(1, 1), position(e, root));
  NIMBA::Transaction::redo(root);
  EXPECT_EQ(own, object->deviations.rootState);
  EXPECT_EQ(Point(2, 2), position(e, root));
  // The test ends with the change undone, so the object's own record is in the redo history when
  // the model is destroyed.
  NIMBA::Transaction::undo(root);
  EXPECT_EQ(Point(1, 1), position(e, root));
}

// While the object's own record is away in the history, a root record made
// for the object goes on the heap, and the own record comes back on redo.
TEST_F(StateTableTest, RootRecordMadeWhileTheObjectsOwnIsAwayGoesOnTheHeap) {
  TRAMEL::GraphEdge e;
  {
    NIMBA::Transaction t(root);
    e = edge(root);
    setPosition(e, root, 4);
    t.commit();
  }
  GraphEdgeImpl* object = impl(e);
  GraphEdgeIntf* own = object->deviations.rootState;
  NIMBA::Transaction::undo(root);
  ASSERT_FALSE(object->deviations.isRecordState(object->deviations.rootState));
  ObjectIntf* fresh = object->internal_createDeviation(root);
  ASSERT_NE(nullptr, fresh);
  EXPECT_NE(static_cast<ObjectIntf*>(own), fresh);
  EXPECT_EQ(fresh, static_cast<ObjectIntf*>(object->deviations.rootState));
  NIMBA::Transaction::redo(root);
  EXPECT_EQ(own, object->deviations.rootState);
  EXPECT_EQ(Point(4, 4), position(e, root));
}

// The object's own reads (its getters, the edge views' test of an edge)
// take the record in the object's storage only while it is the root's: with
// it away in the redo history, holding the later state, they read the record
// the root holds instead.
TEST_F(StateTableTest, OwnReadsTakeTheRecordTheRootHoldsWhileTheObjectsOwnIsAway) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphElement a = element(root), b = element(root);
  e->setSrcElement(root, a);
  e->setDstElement(root, a);
  e->setPosition(root, Point(1, 1));
  GraphEdgeIntf* own = impl(e)->deviations.rootState;
  {
    NIMBA::Transaction t(root);
    e->setSrcElement(root, b);
    e->setPosition(root, Point(2, 2));
    t.commit();
  }
  const auto outEdgesOfA = [&] {
    std::vector<GraphEdgeIntf*> shown;
    for (TRAMEL::GraphEdge x : a->getOutEdges(root)) shown.push_back(x.getIntf());
    return shown;
  };
  EXPECT_TRUE(outEdgesOfA().empty());
  NIMBA::Transaction::undo(root);
  ASSERT_NE(own, impl(e)->deviations.rootState);
  EXPECT_EQ(Point(1, 1), e->getPosition(root));
  EXPECT_EQ(a.getIntf(), e->getSrcElement(root).getIntf());
  EXPECT_EQ(std::vector<GraphEdgeIntf*>{e.getIntf()}, outEdgesOfA());
  NIMBA::Transaction::redo(root);
  ASSERT_EQ(own, impl(e)->deviations.rootState);
  EXPECT_EQ(Point(2, 2), e->getPosition(root));
  EXPECT_TRUE(outEdgesOfA().empty());
}

}  // namespace
}  // namespace statetest
