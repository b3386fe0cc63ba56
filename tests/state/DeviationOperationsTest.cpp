// The nine deviation operations of the implementation objects.
#include "StateFixture.h"
// A factory object made here (on the stack) instantiates its destroy passes.
#include "TRAMEL/NSImplementation/DestroyPasses.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/NSImplementation/FactoryImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphElementImpl.h"
#include "TRAMEL/NSImplementation/NSDeviant/ElementTagRecord.h"
#include "TRAMEL/NSImplementation/NSDeviant/GraphEdgeRecord.h"

namespace statetest {
namespace {

class DeviationOperationsTest : public StateTest {
 protected:
  // A spare record to stand for "a record" in the tables below; each use
  // hands over a fresh one.
  static ObjectIntf* state(const char* kind) {
    // "null" and the three marker names give values that need no freeing. Any other text,
    // including "record", creates a record, so the caller must filter out "-" itself.
    std::string k(kind);
    if (k == "null") return nullptr;
    if (k == "invalid") return Deviant::InvalidObject;
    if (k == "fallback") return Deviant::FallbackToRoot;
    if (k == "destroyed") return Deviant::ModelDestroyed;
    return GraphEdgeDeviantImpl::create();
  }
};

TEST_F(DeviationOperationsTest, IsValidFollowsTheDecisionTable) {
  struct Case {
    const char* own;    // d's own entry
    const char* saved;  // the root's saved old state ("-" outside a transaction)
    const char* root;   // rootState
    bool valid;
  } cases[] = {
      {"record", "-", "invalid", true},        {"invalid", "-", "record", false},
      {"destroyed", "-", "record", true},      {"null", "invalid", "record", false},
      {"fallback", "record", "invalid", true}, {"null", "fallback", "null", true},
      {"null", "destroyed", "null", true},     {"null", "-", "null", false},
      {"fallback", "-", "invalid", false},     {"null", "-", "record", true},
      {"fallback", "-", "fallback", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own) + " / " + c.saved + " / " + c.root);
    TRAMEL::GraphEdge e = edge(root);
    Deviant d = model->createDeviant();
    impl(e)->internal_setDeviation(root, state(c.root));
    impl(e)->internal_setDeviation(d, state(c.own));
    {
      NIMBA::Transaction t(root);
      if (std::string(c.saved) != "-") root.saveOldStateOfObject(impl(e), state(c.saved));
      EXPECT_EQ(c.valid, impl(e)->deviant_isValid(d));
      t.commit();
    }
    model->removeDeviant(d);
    EXPECT_FALSE(impl(e)->deviant_isValid(d));
  }
}

TEST_F(DeviationOperationsTest, ModelDestroyedMakesTheObjectInvalidEverywhere) {
  TRAMEL::GraphEdge e = edge(root);
  Deviant d = model->createDeviant();
  // Gives d a record of its own, so the later check shows that an own record does not keep the
  // object valid.
  setPosition(e, d, 1);
  impl(e)->deviant_markModelDestroyed();
  EXPECT_EQ(Deviant::ModelDestroyed, impl(e)->internal_getDeviation(root));
  EXPECT_TRUE(impl(e)->getRootDeviant().isNull());
  EXPECT_FALSE(impl(e)->deviant_isValid(root));
  EXPECT_FALSE(impl(e)->deviant_isValid(d));
  // A new root record can be made, but the root deviant stays cleared.
  EXPECT_TRUE(Deviant::isRecord(impl(e)->internal_createDeviation(root)));
  // Making a record does not restore the link that marking the model as destroyed has cleared.
  EXPECT_TRUE(impl(e)->getRootDeviant().isNull());
}

TEST_F(DeviationOperationsTest, CreateSetGetAndDestroyMoveTheEntryAsTheTableSays) {
  TRAMEL::GraphEdge e = edge(root);
  Deviant d = model->createDeviant();
  ObjectIntf* made = impl(e)->internal_createDeviation(d);
  ASSERT_TRUE(Deviant::isRecord(made));
  EXPECT_EQ(made, impl(e)->internal_getDeviation(d));
  // An existing record is never replaced.
  NIMBA::visitorCast<GraphEdgeIntf>(made)->setPosition(d, Point(4, 4));
  // Null tells the caller that nothing was made. The position written before must still be there,
  // which shows that the old record was kept.
  EXPECT_EQ(nullptr, impl(e)->internal_createDeviation(d));
  EXPECT_EQ(Point(4, 4), position(e, d));
  // Handing back the record already stored keeps it.
  impl(e)->internal_setDeviation(d, made);
  // Setting normally frees the record it replaces. Doing so for the same pointer would leave the
  // entry pointing at freed memory.
  EXPECT_EQ(made, impl(e)->internal_getDeviation(d));
  EXPECT_EQ(Point(4, 4), position(e, d));

  impl(e)->internal_destroyDeviation(d);
  // Destroying leaves a marker and does not remove the entry. With no entry, d would take its
  // answer from the root and count as valid again.
  EXPECT_EQ(Deviant::InvalidObject, impl(e)->internal_getDeviation(d));
  EXPECT_FALSE(impl(e)->deviant_isValid(d));
  EXPECT_TRUE(impl(e)->deviant_isValid(root));
  ObjectIntf* fresh = impl(e)->internal_createDeviation(d);
  ASSERT_TRUE(Deviant::isRecord(fresh));
  // The new record starts from defaults: it shows (0, 0) and not the (4, 4) of the record
  // destroyed before.
  EXPECT_EQ(Point(0, 0), NIMBA::visitorCast<GraphEdgeIntf>(fresh)->getPosition(d));
  // Together with the invalid marker above, this shows that only a real record blocks the creation
  // of a new one.
  for (ObjectIntf* marker : {Deviant::FallbackToRoot, Deviant::ModelDestroyed}) {
    impl(e)->internal_setDeviation(d, marker);
    EXPECT_EQ(marker, impl(e)->internal_getDeviation(d));
    EXPECT_TRUE(Deviant::isRecord(impl(e)->internal_createDeviation(d)));
  }
}

// A deviant that cannot hold a state refuses the new record, which is freed
// (the leak check sees it); the object's states stay as they were.
TEST_F(DeviationOperationsTest, CreateDeviationInARemovedOrNullDeviantIsRefused) {
  TRAMEL::GraphEdge e = edge(root);
  Deviant gone = model->createDeviant();
  model->removeDeviant(gone);
  // Two ways to have no place for a record: a deviant already removed from its model, and an empty
  // one.
  EXPECT_THROW(impl(e)->internal_createDeviation(gone), NIMBA::Exception);
  EXPECT_THROW(impl(e)->internal_createDeviation(Deviant()), NIMBA::Exception);
  EXPECT_TRUE(impl(e)->deviant_isValid(root));
  EXPECT_TRUE(Deviant::isRecord(impl(e)->internal_getDeviation(root)));
}

TEST_F(DeviationOperationsTest, CopyOfDeviationIsIndependentAndMarkersPassThrough) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphElement a = element(root);
  writeState(e, root)->setSrcElement(root, a);
  setPosition(e, root, 2);
  ObjectIntf* copy = impl(e)->deviant_getCopyOfDeviation(root);
  ASSERT_TRUE(Deviant::isRecord(copy));
  EXPECT_NE(static_cast<ObjectIntf*>(impl(e)->deviations.rootState), copy);
  GraphEdgeIntf* copied = NIMBA::visitorCast<GraphEdgeIntf>(copy);
  EXPECT_EQ(Point(2, 2), copied->getPosition(root));
  EXPECT_EQ(3, a.getIntf()->numRef());
  copied->setPosition(root, Point(5, 5));
  EXPECT_EQ(Point(2, 2), position(e, root));
  impl(e)->deviant_destroyState(copy);
  EXPECT_EQ(2, a.getIntf()->numRef());

  Deviant d = model->createDeviant();
  impl(e)->internal_setDeviation(d, Deviant::FallbackToRoot);
  EXPECT_EQ(Deviant::FallbackToRoot, impl(e)->deviant_getCopyOfDeviation(d));
  Deviant fresh = model->createDeviant();
  EXPECT_EQ(nullptr, impl(e)->deviant_getCopyOfDeviation(fresh));
  for (ObjectIntf* s :
       {static_cast<ObjectIntf*>(nullptr), Deviant::InvalidObject, Deviant::FallbackToRoot, Deviant::ModelDestroyed})
    impl(e)->deviant_destroyState(s);
  // A record of another class is not this class's to delete.
  ElementTagDeviantImpl* other = ElementTagDeviantImpl::create();
  impl(e)->deviant_destroyState(other);
  delete other;
}

TEST_F(DeviationOperationsTest, EveryLevelAnswersTheSameRecord) {
  using namespace TRAMEL::NSInterface;
  TRAMEL::GraphEdge e = edge(root);
  GraphEdgeImpl* o = impl(e);
  ObjectIntf* record = o->deviations.rootState;
  // The overload is chosen by the pointer's static type alone, which is why typed null pointers
  // are enough. Each level of the interface hierarchy must lead to the same root record, for
  // reading and for writing.
  EXPECT_EQ(record, o->getReadDeviantI(root, static_cast<const ObjectIntf*>(nullptr)));
  EXPECT_EQ(record, o->getReadDeviantI(root, static_cast<const ClassObjectIntf*>(nullptr)));
  EXPECT_EQ(record, o->getReadDeviantI(root, static_cast<const DiagramElementIntf*>(o)));
  EXPECT_EQ(record, o->getWriteDeviantI(root, static_cast<const GraphElementIntf*>(nullptr)));
  EXPECT_EQ(record, o->getWriteDeviantI(root, static_cast<const GraphEdgeIntf*>(nullptr)));
  EXPECT_EQ(o->getObjectSize(), TRAMEL::GraphEdge(makeObject<GraphEdgeImpl>(root), root)->getObjectSize());
}

// Follows the references to one element held by the handle and by edge records: 1, then 2 with the
// root record, 3 with the copy in d, 2 after the replacement, 1 after the root record is
// destroyed, 2 through dstElement, and 1 once the edge is gone.
TEST_F(DeviationOperationsTest, CountsAreExactAfterCreateCopyReplaceAndDelete) {
  TRAMEL::GraphElement a = element(root);
  EXPECT_EQ(1, a.getIntf()->numRef());
  {
    TRAMEL::GraphEdge e = edge(root);
    writeState(e, root)->setSrcElement(root, a);
    EXPECT_EQ(2, a.getIntf()->numRef());
    Deviant d = model->createDeviant();
    // d has no record yet, so the write first copies the root's record, including its reference to
    // a.
    setPosition(e, d, 1);  // copy on first write
    EXPECT_EQ(3, a.getIntf()->numRef());
    // The new record is empty, so freeing the copied one drops a reference and nothing replaces
    // it.
    impl(e)->internal_setDeviation(d, GraphEdgeDeviantImpl::create());  // replace
    EXPECT_EQ(2, a.getIntf()->numRef());
    impl(e)->internal_destroyDeviation(root);  // delete
    EXPECT_EQ(1, a.getIntf()->numRef());
    // d still has its own record, so it can be written although the root's has been destroyed.
    writeState(e, d)->setDstElement(d, a);
    EXPECT_EQ(2, a.getIntf()->numRef());
  }
  // The edge's last handle went: its records in every deviant go with it.
  EXPECT_EQ(1, a.getIntf()->numRef());
}

TEST_F(DeviationOperationsTest, FactoryIsBuiltFromItsModel) {
  // Remembered so that the test can show that building a factory leaves the global assertion
  // switch as it was.
  bool previous = NIMBA::DeviantAssertions::sAssertionsEnabled;
  TRAMEL::Factory f(new FactoryImpl(model), root);
  EXPECT_EQ(1, f.getIntf()->numRef());
  EXPECT_EQ(root, f->getRootDeviant());
  // A factory starts with id 0, unlike the other classes, whose fresh objects answer -1.
  EXPECT_EQ(0, f->getObjectId(root).value());
  EXPECT_EQ(previous, NIMBA::DeviantAssertions::sAssertionsEnabled);
  TRAMEL::NSInterface::FactoryIntf* record = static_cast<FactoryImpl*>(f.getIntf())->deviations.rootState;
  ASSERT_TRUE(Deviant::isRecord(record));
  // The model passed to the constructor serves both as the factory's model and as its container.
  EXPECT_EQ(model.getIntf(), record->getModelNIMBA(root).getIntf());
  EXPECT_EQ(static_cast<NIMBA::NSInterface::ClassObjectIntf*>(model.getIntf()),
            record->getContainerNIMBA(root).getIntf());
  // Asked directly, the record creates nothing and answers null.
  EXPECT_TRUE(record->createDiagram(root).isNull());
  EXPECT_EQ(failureText("factory cannot be default constructed", "TRAMEL/NSImplementation/FactoryImpl", 515),
            thrownText([] { FactoryImpl never; }));
  // Without a handle the count stays at 0, so a release is refused first. The incRef and decRef
  // pair at the end then frees the factory.
  FactoryImpl* unheld = new FactoryImpl(model);
  EXPECT_EQ(0, unheld->numRef());
  EXPECT_EQ(failureText("Decrementing the ref count of a ref with count already 0",
                        "TRAMEL/NSImplementation/FactoryImpl", 282),
            thrownText([&] { unheld->decRef(); }));
  unheld->incRef();
  unheld->decRef();
}

// The handle e outlives the model, and its release at the end of the scope is the real subject: it
// must free the edge and its records without reaching for the model. The checks before it confirm
// that the link to the model is already cut.
TEST_F(DeviationOperationsTest, LastReleaseAfterTheModelIsDestroyedFreesWithoutTheModel) {
  TRAMEL::GraphEdge e = edge(root);
  Deviant d = model->createDeviant();
  setPosition(e, d, 1);
  model->destroyModel();
  EXPECT_TRUE(impl(e)->getRootDeviant().isNull());
  EXPECT_EQ(Deviant::ModelDestroyed, impl(e)->internal_getDeviation(root));
}

}  // namespace
}  // namespace statetest
