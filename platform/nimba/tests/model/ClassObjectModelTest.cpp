#include <gtest/gtest.h>

#include "../support/TestObject.h"

using namespace nimbatest;
using NIMBA::ClassObject;
using NIMBA::Deviant;
using NIMBA::Model;

namespace {

// NIMBA's model and container operations reach the record of the deviant.
TEST(ClassObjectModel, ContainerAndModelLiveInTheRecordOfTheDeviant) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  Deviant side = m->createDeviant();
  TestObject a = TestObject::create(m);
  TestObject b = TestObject::create(m);
  EXPECT_TRUE(b->hasModelNIMBA(root));
  EXPECT_EQ(root, b->getModelNIMBA(Deviant()).getDeviant());  // the null deviant: the model's root

  int before = a.getIntf()->numRef();
  b->setOnlyContainerNIMBA(side, a);
  EXPECT_TRUE(b->hasContainerNIMBA(side));
  EXPECT_FALSE(b->hasContainerNIMBA(root));
  EXPECT_EQ(a.getIntf(), b->getContainerNIMBA(side).getIntf());
  EXPECT_EQ(before + 1, a.getIntf()->numRef());  // the side record counts its container

  // The root model is found through the container when the object has none.
  b->removeOnlyModelNIMBA(side);
  EXPECT_FALSE(b->hasModelNIMBA(side));
  EXPECT_EQ(m.getIntf(), b->getRootModel(side).getIntf());
  EXPECT_TRUE(b->hasRootModel(side));

  b->removeOnlyContainerNIMBA(side);
  EXPECT_FALSE(b->hasContainerNIMBA(side));
  EXPECT_EQ(before, a.getIntf()->numRef());
  EXPECT_FALSE(b->hasRootModel(side));

  // A model as container is not counted.
  int models = m.getIntf()->numRef();
  a->setContainerNIMBA(root, ClassObject(m.getIntf(), root));
  EXPECT_EQ(models, m.getIntf()->numRef());
  EXPECT_EQ(m.getIntf(), NIMBA::visitorCast<NIMBA::NSInterface::ModelIntf>(a->getContainerNIMBA(root).getIntf()));
  a->removeContainerNIMBA(root);
  EXPECT_EQ(models, m.getIntf()->numRef());
}

TEST(ClassObjectModel, ObjectsWithoutStateAnswerEmpty) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  TestObject a = TestObject::create(m);
  a.destroy();
  EXPECT_FALSE(a->hasModelNIMBA(root));
  EXPECT_TRUE(a->getContainerNIMBA(root).isNull());
  EXPECT_FALSE(a->hasUri(root));
  EXPECT_EQ(NIMBA::String(), a->getUri(root));
  EXPECT_EQ(0u, a->getContaineeNIMBAsWithoutAssociation(root).size());
  // The model's containees are its objects.
  TestObject b = TestObject::create(m);
  EXPECT_EQ(1u, m->getContaineeNIMBAsWithoutAssociation(root).size());
}

// The generic container write refuses an object of another model before it
// writes anything; the object's own model stays an allowed container.
TEST(ClassObjectModel, ContainerOfAnotherModelIsRefused) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Model other = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  TestObject a = TestObject::create(m);
  TestObject b = TestObject::create(m);
  TestObject foreign = TestObject::create(other);
  b->setContainerNIMBA(root, a);
  std::string text;
  try {
    b->setContainerNIMBA(root, foreign);
  } catch (const NIMBA::Exception& e) {
    text = e.getText();
  }
  EXPECT_EQ(0u, text.find("Assertion failed: Cross-model bi-directional associations are currently disallowed! at "
                          "nimba/kernel/object/ClassObjectModel:115: "))
      << text;
  EXPECT_THROW(b->setOnlyContainerNIMBA(root, foreign), NIMBA::Exception);
  EXPECT_EQ(a.getIntf(), b->getContainerNIMBA(root).getIntf());
  b->setContainerNIMBA(root, ClassObject(m.getIntf(), root));
  EXPECT_EQ(m.getIntf(), NIMBA::visitorCast<NIMBA::NSInterface::ModelIntf>(b->getContainerNIMBA(root).getIntf()));
  other->destroyModel();
  m->destroyModel();
}

}  // namespace
