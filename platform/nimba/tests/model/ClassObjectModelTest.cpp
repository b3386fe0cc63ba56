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

}  // namespace
