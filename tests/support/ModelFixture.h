#pragma once
// A fresh model in its root deviant, and objects made the way creation makes
// them (without running a creation operation). Nothing here names a class's
// headers: a test includes the handles and implementation objects of the
// classes it makes.
#include <gtest/gtest.h>

#include "TRAMEL/Fwd.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {
class CoreSemanticModelBridgeImpl;
class DiagramImpl;
class ElementTagImpl;
class GraphEdgeImpl;
class GraphElementImpl;
class GraphNodeImpl;
class SemanticModelBridgeImpl;
class TerminalNodeImpl;
class TestStubModelImpl;
}  // namespace NSImplementation
}  // namespace TRAMEL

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

// A handle in d of a new object of each class, made by makeObject. Each is a
// template over its class, so that only a test that makes an object of a
// class needs the class's implementation header.
struct MadeObjects {
  template <class H, class Impl>
  static H made(const NIMBA::Deviant& d) {
    return H(makeObject<Impl>(d), d);
  }
  template <class H = TRAMEL::GraphEdge, class Impl = TRAMEL::NSImplementation::GraphEdgeImpl>
  static H edge(const NIMBA::Deviant& d) {
    return made<H, Impl>(d);
  }
  template <class H = TRAMEL::GraphElement, class Impl = TRAMEL::NSImplementation::GraphElementImpl>
  static H element(const NIMBA::Deviant& d) {
    return made<H, Impl>(d);
  }
  template <class H = TRAMEL::GraphNode, class Impl = TRAMEL::NSImplementation::GraphNodeImpl>
  static H node(const NIMBA::Deviant& d) {
    return made<H, Impl>(d);
  }
  template <class H = TRAMEL::TerminalNode, class Impl = TRAMEL::NSImplementation::TerminalNodeImpl>
  static H terminal(const NIMBA::Deviant& d) {
    return made<H, Impl>(d);
  }
  template <class H = TRAMEL::Diagram, class Impl = TRAMEL::NSImplementation::DiagramImpl>
  static H diagram(const NIMBA::Deviant& d) {
    return made<H, Impl>(d);
  }
  template <class H = TRAMEL::SemanticModelBridge, class Impl = TRAMEL::NSImplementation::SemanticModelBridgeImpl>
  static H bridge(const NIMBA::Deviant& d) {
    return made<H, Impl>(d);
  }
  template <class H = TRAMEL::CoreSemanticModelBridge,
            class Impl = TRAMEL::NSImplementation::CoreSemanticModelBridgeImpl>
  static H coreBridge(const NIMBA::Deviant& d) {
    return made<H, Impl>(d);
  }
  template <class H = TRAMEL::ElementTag, class Impl = TRAMEL::NSImplementation::ElementTagImpl>
  static H tag(const NIMBA::Deviant& d) {
    return made<H, Impl>(d);
  }
  template <class H = TRAMEL::TestStubModel, class Impl = TRAMEL::NSImplementation::TestStubModelImpl>
  static H stub(const NIMBA::Deviant& d) {
    return made<H, Impl>(d);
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
