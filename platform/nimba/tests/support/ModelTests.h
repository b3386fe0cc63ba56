#pragma once
// What the model tests share: a model with its root deviant and a deviant
// beside it, checked for leaks after every test.
#include <gtest/gtest.h>

#include "Failures.h"
#include "TestObject.h"

namespace nimbatest {

// A new model in its root deviant and a side deviant; when the test lets go
// of the model, no test object or record may be left.
class SideDeviantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    root = model.getDeviant();
    side = model->createDeviant();
  }
  void TearDown() override {
    model = NIMBA::Model();
    EXPECT_EQ(0, TestCounters::liveObjects());
    EXPECT_EQ(0, TestCounters::liveRecords());
  }

  NIMBA::Model model;
  NIMBA::Deviant root;
  NIMBA::Deviant side;
};

}  // namespace nimbatest
