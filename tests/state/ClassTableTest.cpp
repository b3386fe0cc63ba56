// What every one of the ten classes answers alike: the records' refusals and
// plain answers, the implementation objects' identity and release check.
#include <functional>

#include "StateFixture.h"
#include "nimba/NIMBA/ValueObject.h"
// Every class: its handle, implementation object and record.
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/Implementations.h"

namespace statetest {
namespace {

using NIMBA::NSInterface::ClassObjectIntf;

struct ClassRow {
  const char* name;
  // Returns a bare record that the caller has to delete, since records do not count their
  // references.
  std::function<ClassObjectIntf*()> newRecord;
  std::function<ClassObjectIntf*()> newObject;  // null for Factory (built from a model)
  std::function<ObjectIntf*(Deviant)> createRootDeviation;
  // Positions in the class's DeviantImpl source that appear in the refusal texts, in the order
  // hasObjectId, removeObjectId, setObjectId, getObjectId. Moving those functions within their
  // source means updating the numbers.
  int objectIdLines[4];
  // The matching position in the Impl source for releasing an object whose count is already 0.
  int releaseLine;
};

#define ROW_(X, l0, l1, l2, l3, release)                                                             \
  ClassRow {                                                                                         \
#X,                                                                                                \
           [] { return X##DeviantImpl::create(); },                                                           \
           [] { return new X##Impl(); },                                                                      \
           [](Deviant d) { return X##Impl::createRootDeviation(d); },                                         \
           {l0, l1, l2, l3},                                                                                  \
           release \
  }
// DiagramElement is abstract in the schema and has no row. The order of the rows does not affect
// the tests.
const ClassRow kRows[] = {
    ROW_(CoreSemanticModelBridge, 350, 359, 368, 376, 278),
    ROW_(Diagram, 548, 557, 566, 574, 406),
    ROW_(ElementTag, 368, 377, 386, 394, 300),
    ClassRow{"Factory", [] { return FactoryDeviantImpl::create(); }, nullptr, nullptr, {356, 365, 374, 382}, 282},
    ROW_(GraphEdge, 590, 599, 608, 616, 417),
    ROW_(GraphElement, 500, 509, 518, 526, 383),
    ROW_(GraphNode, 501, 510, 519, 527, 384),
    ROW_(SemanticModelBridge, 350, 359, 368, 376, 278),
    ROW_(TerminalNode, 501, 510, 519, 527, 384),
    ROW_(TestStubModel, 319, 328, 337, 345, 276),
};
#undef ROW_

typedef StateTest ClassTableTest;

TEST_F(ClassTableTest, RecordsRefuseObjectIdsAndAnswerEmpty) {
  for (const ClassRow& row : kRows) {
    SCOPED_TRACE(row.name);
    ClassObjectIntf* record = row.newRecord();
    std::string path = std::string("TRAMEL/NSImplementation/NSDeviant/") + row.name + "DeviantImpl";
    const std::string notHit = "this code should not be hit";
    EXPECT_EQ(failureText(notHit, path, row.objectIdLines[0]), thrownText([&] { record->hasObjectId(root); }));
    EXPECT_EQ(failureText(notHit, path, row.objectIdLines[1]), thrownText([&] { record->removeObjectId(root); }));
    EXPECT_EQ(failureText(notHit, path, row.objectIdLines[2]), thrownText([&] { record->setObjectId(root, 4); }));
    EXPECT_EQ(failureText(notHit, path, row.objectIdLines[3]), thrownText([&] { record->getObjectId(root); }));
    EXPECT_TRUE(record->getEmptyStringObject().isNull());
    EXPECT_TRUE(record->getMetaClass().isNull());
    EXPECT_FALSE(record->hasContainerNIMBA(root));
    EXPECT_TRUE(record->getModelNIMBA(root).isNull());
    EXPECT_FALSE(record->hasExternalId(root));
    EXPECT_FALSE(record->hasExternalToolInfos(root));
    EXPECT_FALSE(record->hasAppliedStereotypeInstances(root));
    // Neither counted nor in charge of deviations.
    record->incRef();
    record->addReference();
    record->dropReference();
    EXPECT_EQ(0, record->numRef());
    EXPECT_FALSE(record->deviant_isValid(root));
    EXPECT_TRUE(record->getRootDeviant().isNull());
    EXPECT_FALSE(record->keepsRootDeviantAfterBase());
    EXPECT_TRUE(record->readRootDeviant().isNull());
    EXPECT_EQ(nullptr, record->getReadDeviantI(root, static_cast<const ClassObjectIntf*>(nullptr)));
    record->destroy(root);
    delete record;
  }
}

TEST_F(ClassTableTest, RootRecordsAreMadeOnlyForARootDeviant) {
  // An ordinary deviant of the model, used to show that a valid deviant is still refused when it
  // is not the root.
  Deviant d = model->createDeviant();
  for (const ClassRow& row : kRows) {
    if (!row.createRootDeviation) continue;
    SCOPED_TRACE(row.name);
    std::string path = std::string("TRAMEL/NSImplementation/NSDeviant/") + row.name + "DeviantImpl";
    std::string message = std::string("no root deviant passed to ") + row.name + "Impl::createRootDeviation";
    // The message names the Impl function, while the path is that of the DeviantImpl source. The
    // position 60 is the same for each class.
    EXPECT_EQ(failureText(message, path, 60), thrownText([&] { row.createRootDeviation(d); }));
    ObjectIntf* record = row.createRootDeviation(root);
    // A real record must come back, not one of the marker values that can stand in its place. The
    // caller owns it.
    EXPECT_TRUE(Deviant::isRecord(record));
    delete record;
  }
}

TEST_F(ClassTableTest, FreshObjectsAndTheReleaseCheck) {
  for (const ClassRow& row : kRows) {
    if (!row.newObject) continue;
    SCOPED_TRACE(row.name);
    ClassObjectIntf* object = row.newObject();
    EXPECT_EQ(0, object->numRef());
    EXPECT_EQ(-1, object->getObjectId(root).value());
    EXPECT_TRUE(object->hasObjectId(root));
    EXPECT_TRUE(object->getRootDeviant().isNull());
    // Handles read the root deviant in place.
    EXPECT_TRUE(object->keepsRootDeviantAfterBase());
    EXPECT_TRUE(object->readRootDeviant().isNull());
    EXPECT_EQ(std::string("TRAMEL.") + row.name, object->getLumoName(false));
    EXPECT_EQ(std::string("TRAMEL.Immutable") + row.name, object->getLumoName(true));
    EXPECT_FALSE(object->deviant_isValid(root));  // no root record yet

    std::string path = std::string("TRAMEL/NSImplementation/") + row.name + "Impl";
    EXPECT_EQ(failureText("Decrementing the ref count of a ref with count already 0", path, row.releaseLine),
              thrownText([&] { object->decRef(); }));
    EXPECT_EQ(failureText("Decrementing the ref count of a ref with count already 0", path, row.releaseLine),
              thrownText([&] { object->dropReference(); }));
    EXPECT_EQ(0, object->numRef());

    object->setObjectId(Deviant(), 17);
    EXPECT_EQ(17, object->getObjectId(root).value());
    object->removeObjectId(root);
    EXPECT_EQ(0, object->getObjectId(root).value());
    object->addReference();
    object->addReference();
    EXPECT_EQ(2, object->numRef());
    object->dropReference();
    object->incRef();
    object->decRef();
    EXPECT_EQ(1, object->numRef());
    object->dropReference();  // the last release frees it (the leak check sees a failure)
  }
}

TEST_F(ClassTableTest, MetaClassAndEmptyStringDependOnlyOnTheClass) {
  TRAMEL::Diagram a(makeObject<DiagramImpl>(root), root);
  TRAMEL::Diagram b(makeObject<DiagramImpl>(root), root);
  NIMBA::ImmutableClass meta = a->getMetaClass();
  ASSERT_FALSE(meta.isNull());
  EXPECT_EQ(*staticGetDiagramMeta(), meta.getIntf());
  EXPECT_EQ(meta.getIntf(), b->getMetaClass().getIntf());
  EXPECT_NE(meta.getIntf(), TRAMEL::GraphEdge(makeObject<GraphEdgeImpl>(root), root)->getMetaClass().getIntf());
  NIMBA::ImmutableObject empty = a->getEmptyStringObject();
  ASSERT_FALSE(empty.isNull());
  EXPECT_EQ(NIMBA::String(), NIMBA::objectTo<NIMBA::String>(
                                 NIMBA::Object(const_cast<ObjectIntf*>(empty.getIntf()), empty.getDeviant())));
  EXPECT_NE(empty.getIntf(), b->getEmptyStringObject().getIntf());
}

}  // namespace
}  // namespace statetest
