#pragma once
// A fresh model in its root deviant, and objects made the way creation makes
// them (without running a creation operation).
#include <gtest/gtest.h>

#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/Implementations.h"
#include "nimba/NIMBA/Model.h"

namespace tramel_test {

// An object of Impl in d: bound to the root deviant, added to the model,
// marked created and given its state in d.
template <class Impl>
Impl* makeObject(const NIMBA::Deviant& d) {
  Impl* impl = new Impl();
  NIMBA::Deviant root = d.getRootDeviant();
  impl->bindRootDeviant(root);
  root.addObjectToModel(impl);
  d.markObjectCreated(impl);
  impl->internal_createDeviation(d);
  return impl;
}

// The model object behind a handle of any class.
template <class H>
NIMBA::NSInterface::ClassObjectIntf* classObject(const H& h) {
  return NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(h.getIntf());
}

// A handle in d of a new object of each class, made by makeObject.
struct MadeObjects {
  template <class H, class Impl>
  static H made(const NIMBA::Deviant& d) {
    return H(makeObject<Impl>(d), d);
  }
  static TRAMEL::GraphEdge edge(const NIMBA::Deviant& d) {
    return made<TRAMEL::GraphEdge, TRAMEL::NSImplementation::GraphEdgeImpl>(d);
  }
  static TRAMEL::GraphElement element(const NIMBA::Deviant& d) {
    return made<TRAMEL::GraphElement, TRAMEL::NSImplementation::GraphElementImpl>(d);
  }
  static TRAMEL::GraphNode node(const NIMBA::Deviant& d) {
    return made<TRAMEL::GraphNode, TRAMEL::NSImplementation::GraphNodeImpl>(d);
  }
  static TRAMEL::TerminalNode terminal(const NIMBA::Deviant& d) {
    return made<TRAMEL::TerminalNode, TRAMEL::NSImplementation::TerminalNodeImpl>(d);
  }
  static TRAMEL::Diagram diagram(const NIMBA::Deviant& d) {
    return made<TRAMEL::Diagram, TRAMEL::NSImplementation::DiagramImpl>(d);
  }
  static TRAMEL::SemanticModelBridge bridge(const NIMBA::Deviant& d) {
    return made<TRAMEL::SemanticModelBridge, TRAMEL::NSImplementation::SemanticModelBridgeImpl>(d);
  }
  static TRAMEL::CoreSemanticModelBridge coreBridge(const NIMBA::Deviant& d) {
    return made<TRAMEL::CoreSemanticModelBridge, TRAMEL::NSImplementation::CoreSemanticModelBridgeImpl>(d);
  }
  static TRAMEL::ElementTag tag(const NIMBA::Deviant& d) {
    return made<TRAMEL::ElementTag, TRAMEL::NSImplementation::ElementTagImpl>(d);
  }
  static TRAMEL::TestStubModel stub(const NIMBA::Deviant& d) {
    return made<TRAMEL::TestStubModel, TRAMEL::NSImplementation::TestStubModelImpl>(d);
  }
};

// A test over a new empty model; whatever the test left of it is destroyed.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    root = model.getDeviant();
  }
  void TearDown() override {
    if (model.getIntf() && !model->isModelDestroyed()) model->destroyModel();
  }

  // A new object made in d by the handle class's own creation.
  template <class H>
  H make(const NIMBA::Deviant& d) {
    return H::create(model.inDeviant(d));
  }

  NIMBA::Model model;
  NIMBA::Deviant root;
};

// The same with a second deviant of the model besides the root.
class TwoDeviantTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    other = model->createDeviant();
  }

  NIMBA::Deviant other;
};

}  // namespace tramel_test
