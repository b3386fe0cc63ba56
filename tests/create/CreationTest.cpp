// Creation through the handles' create and createWithId (short forms).
#include "CreateFixture.h"
#include "TRAMEL/CoreSemanticModelBridge.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/SemanticModelBridge.h"
#include "TRAMEL/TerminalNode.h"
#include "TRAMEL/TestStubModel.h"

namespace createtest {
namespace {

// Every typed test below runs once for each handle class in CreatableClasses. The base class is a
// template here, so inherited names must be reached through this-> (this->model, this->root); a
// plain name would not be found in the dependent base.
template <class H>
class ShortCreationTest : public CreateTest {};

// Holds the concrete classes only. A class added here must offer create(model) and
// createWithId(model, id), an IntfType, and a ClassTraits entry with kQualifiedName, or the suite
// no longer compiles.
typedef ::testing::Types<TRAMEL::GraphElement, TRAMEL::GraphNode, TRAMEL::Diagram, TRAMEL::TerminalNode,
                         TRAMEL::GraphEdge, TRAMEL::ElementTag, TRAMEL::SemanticModelBridge,
                         TRAMEL::CoreSemanticModelBridge, TRAMEL::TestStubModel>
    CreatableClasses;
TYPED_TEST_SUITE(ShortCreationTest, CreatableClasses);

// getNextObjectId uses up an id each time it is called, so the expected numbers allow for the
// test's own calls. If the first call returns 5, create takes 6 and the second call returns 7,
// which is id + 1.
TYPED_TEST(ShortCreationTest, CreateRegistersTheObjectUnderAFreshId) {
  typedef TypeParam H;
  const Deviant root = this->root;
  const size_t before = this->objects(root).size();
  // The model hands out ids in turn: create takes the one after this.
  const NIMBA::Integer id(this->model->getNextObjectId(root) + 1);
  H made = H::create(this->model);
  ASSERT_FALSE(made.isNull());
  EXPECT_TRUE(made.isValid());
  EXPECT_EQ(root, made.getDeviant());
  EXPECT_EQ(root, made->getRootDeviant());
  EXPECT_STREQ(TRAMEL::ClassTraits<typename H::IntfType>::kQualifiedName, made->getLumoName(false));

  // Last in the object list, recorded under its id, knowing its model.
  std::vector<NIMBA::NSInterface::ClassObjectIntf*> list = this->objects(root);
  // The raw pointers in list add no references, because the handles that objects() reads them from
  // are gone once it returns. The count of two further down depends on this.
  ASSERT_EQ(before + 1, list.size());
  EXPECT_EQ(classObject(made), list.back());
  EXPECT_EQ(id.value(), made->getObjectId(root).value());
  EXPECT_EQ(classObject(made), this->model->getObjectById(root, id).getIntf());
  EXPECT_EQ(id.value() + 1, this->model->getNextObjectId(root).value());
  EXPECT_EQ(this->model.getIntf(), made->getModelNIMBA(root).getIntf());
  // Its record is the root's own one.
  EXPECT_TRUE(Deviant::isRecord(made->internal_getDeviation(root)));

  // The handle and the object list hold the only references.
  EXPECT_EQ(2, made->numRef());
  // The raw pointer is taken before the handle is cleared. Reading the count through it afterwards
  // is valid because the model's object list still holds the object.
  typename H::IntfType* object = made.getIntf();
  made = H();
  EXPECT_EQ(1, object->numRef());
}

// The id is taken as given and is at once the key for getObjectById. Listing and reference count
// are the same as with create: one reference from the handle, one from the list.
TYPED_TEST(ShortCreationTest, CreateWithIdUsesTheGivenId) {
  typedef TypeParam H;
  H made = H::createWithId(this->model, NIMBA::Integer(4711));
  EXPECT_EQ(4711, made->getObjectId(this->root).value());
  EXPECT_EQ(classObject(made), this->model->getObjectById(this->root, NIMBA::Integer(4711)).getIntf());
  EXPECT_TRUE(this->listed(made, this->root));
  EXPECT_EQ(2, made->numRef());
}

// Both forms must fail with exactly the text of a dereferenced empty handle, so the model is
// reached before anything else can fail. The list of the real model stays empty throughout.
TYPED_TEST(ShortCreationTest, NullModelIsRefusedByEveryForm) {
  typedef TypeParam H;
  EXPECT_EQ(nullModelText(), thrownText([] { H::create(NIMBA::Model()); }));
  EXPECT_EQ(nullModelText(), thrownText([] { H::createWithId(NIMBA::Model(), NIMBA::Integer(3)); }));
  // Also when the empty model handle carries a deviant.
  const NIMBA::Model detached(nullptr, this->root);
  EXPECT_EQ(nullModelText(), thrownText([&] { H::create(detached); }));
  EXPECT_TRUE(this->objects(this->root).empty());
}

// The handle is declared outside the transaction block so that it outlives it and keeps the object
// alive while it is absent from the model. Undo and redo then change the validity of the same
// object; no new one is made.
TYPED_TEST(ShortCreationTest, UndoOfTheCreatingTransactionMakesTheObjectAbsent) {
  typedef TypeParam H;
  H made;
  {
    NIMBA::Transaction t(this->root);
    made = H::create(this->model);
    // Without the commit the block's end would roll the creation back, and there would be nothing
    // to undo.
    t.commit();
  }
  ASSERT_TRUE(made.isValid());
  NIMBA::Transaction::undo(this->root);
  EXPECT_FALSE(made.isValid());
  EXPECT_FALSE(this->listed(made, this->root));
  NIMBA::Transaction::redo(this->root);
  EXPECT_TRUE(made.isValid());
  EXPECT_TRUE(this->listed(made, this->root));
  EXPECT_TRUE(Deviant::isRecord(made->internal_getDeviation(this->root)));
}

// All classes draw from one sequence for the model, not one for each class. If drawn is 1, the
// node gets 2, the edge 3 and the tag 4, and the object list keeps the same order.
TEST_F(CreateTest, SuccessiveCreatesTakeTheModelsIdsInOrder) {
  const int drawn = model->getNextObjectId(root);
  TRAMEL::GraphNode first = TRAMEL::GraphNode::create(model);
  TRAMEL::GraphEdge second = TRAMEL::GraphEdge::create(model);
  TRAMEL::ElementTag third = TRAMEL::ElementTag::create(model);
  EXPECT_EQ(classObject(first), model->getObjectById(root, drawn + 1).getIntf());
  EXPECT_EQ(classObject(second), model->getObjectById(root, drawn + 2).getIntf());
  EXPECT_EQ(classObject(third), model->getObjectById(root, drawn + 3).getIntf());
  EXPECT_EQ(drawn + 3, third->getObjectId(root).value());
  std::vector<NIMBA::NSInterface::ClassObjectIntf*> expected = {classObject(first), classObject(second),
                                                                classObject(third)};
  EXPECT_EQ(expected, objects(root));
}

// The transaction is never committed, so leaving the block rolls it back. The object itself
// survives, invalid, because the handle declared outside still refers to it.
TEST_F(CreateTest, RolledBackCreationLeavesNothing) {
  TRAMEL::Diagram made;
  {
    NIMBA::Transaction t(root);
    made = TRAMEL::Diagram::create(model);
    EXPECT_TRUE(made.isValid());
  }
  EXPECT_FALSE(made.isValid());
  EXPECT_TRUE(objects(root).empty());
  // Only the handle holds the object now.
  EXPECT_EQ(1, made->numRef());
}

// The deviant carried by the model handle decides where the object's record goes. The root deviant
// reported by the object stays the model's root even though the object has no record there.
TEST_F(CreateTest, CreationInAnotherDeviantStaysThere) {
  const Deviant d = model->createDeviant();
  TRAMEL::GraphNode made = TRAMEL::GraphNode::create(model.inDeviant(d));
  EXPECT_EQ(d, made.getDeviant());
  EXPECT_EQ(root, made->getRootDeviant());
  EXPECT_TRUE(made.isValid());
  // A record in d only; the root does not have the object.
  EXPECT_TRUE(Deviant::isRecord(made->internal_getDeviation(d)));
  EXPECT_EQ(nullptr, made->internal_getDeviation(root));
  EXPECT_FALSE(made->deviant_isValid(root));
  EXPECT_TRUE(listed(made, d));
  EXPECT_FALSE(listed(made, root));
  EXPECT_EQ(model.getIntf(), made->getModelNIMBA(d).getIntf());
}

TEST_F(CreateTest, ReadOnlyDeviantIsRefusedBeforeAnythingIsMade) {
  const int nextId = model->getNextObjectId(root) + 1;
  root.setReadOnly(true);
  const std::string text = thrownText([&] { TRAMEL::GraphEdge::create(model); });
  EXPECT_NE(std::string::npos, text.find("cannot write in a read-only deviant")) << text;
  EXPECT_NE(std::string::npos, thrownText([&] {
                                 TRAMEL::GraphEdge::createWithId(model, 77);
                               }).find("cannot write in a read-only deviant"));
  root.setReadOnly(false);
  EXPECT_TRUE(objects(root).empty());
  // create refused before it drew an id.
  EXPECT_EQ(nextId, model->getNextObjectId(root).value());
}

// The read-only check belongs to the deviant assertions. With them switched off the creation goes
// through and the object stays in the list after the handle is gone.
TEST_F(CreateTest, WithAssertionsOffAReadOnlyDeviantIsNotChecked) {
  root.setReadOnly(true);
  {
    // The switch is global, so it is changed for this block only; the destructor puts the earlier
    // value back even if a check leaves the block early.
    AssertionSetting off(false);
    TRAMEL::TestStubModel made = TRAMEL::TestStubModel::create(model);
    EXPECT_TRUE(made.isValid());
  }
  root.setReadOnly(false);
  EXPECT_EQ(1u, objects(root).size());
}

// Any failure text will do here. inDeviant is called inside the lambda, so a failure from that
// call would be caught as well.
TEST_F(CreateTest, RemovedDeviantIsRefused) {
  const Deviant d = model->createDeviant();
  model->removeDeviant(d);
  EXPECT_NE("", thrownText([&] { TRAMEL::GraphElement::create(model.inDeviant(d)); }));
  EXPECT_TRUE(objects(root).empty());
}

// With the assertions off the deviant itself refuses the new object's
// record; the record and the object are freed (the leak check sees them).
TEST_F(CreateTest, RemovedDeviantIsRefusedAlsoWithAssertionsOff) {
  const Deviant d = model->createDeviant();
  model->removeDeviant(d);
  {
    AssertionSetting off(false);
    EXPECT_THROW(TRAMEL::GraphEdge::create(model.inDeviant(d)), NIMBA::Exception);
    // The long form is tried too, as it has a property to set after the object is made; it must
    // fail with the same exception type.
    EXPECT_THROW(TRAMEL::ElementTag::create(model.inDeviant(d), NIMBA::String("t")), NIMBA::Exception);
  }
  EXPECT_TRUE(objects(root).empty());
}

// The model pointer is real but the handle's deviant is empty, so this is a different refusal from
// the null model. Looking up id 12 in the root shows that the failed call did not leave the
// requested id recorded.
TEST_F(CreateTest, ModelHandleWithoutDeviantIsRefusedAndLeavesNothing) {
  const NIMBA::Model unbound(model.getIntf(), Deviant());
  EXPECT_NE("", thrownText([&] { TRAMEL::GraphEdge::createWithId(unbound, 12); }));
  EXPECT_TRUE(objects(root).empty());
  EXPECT_EQ(nullptr, model->getObjectById(root, 12).getIntf());
}

// Destroying the model releases the list's reference, so the count falls from two to one. The
// handle can still be asked for its validity, and the model handle, though not null, no longer
// allows creation.
TEST_F(CreateTest, ObjectsOfADestroyedModelKeepTheirHandles) {
  TRAMEL::GraphEdge made = TRAMEL::GraphEdge::create(model);
  model->destroyModel();
  EXPECT_FALSE(made.isValid());
  EXPECT_EQ(1, made->numRef());
  EXPECT_NE("", thrownText([&] { TRAMEL::GraphEdge::create(model); }));
}

}  // namespace
}  // namespace createtest
