#pragma once
// A model with its root deviant, and objects made the way creation makes
// them: the implementation object bound to the root deviant, added to the
// model, marked created and given its state in the creating deviant.
#include <gtest/gtest.h>

#include <string>

#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/FactoryImpl.h"
#include "TRAMEL/NSImplementation/Implementations.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Transaction.h"

namespace statetest {

using namespace TRAMEL::NSImplementation;
using NIMBA::Deviant;
using NIMBA::NSInterface::ObjectIntf;
using TRAMEL::NSInterface::GraphEdgeIntf;
typedef diagram::PointTemplate<double> Point;

template <class Impl>
Impl* makeObject(const Deviant& d) {
  Impl* impl = new Impl();
  Deviant root = d.getRootDeviant();
  impl->bindRootDeviant(root);
  root.addObjectToModel(impl);
  d.markObjectCreated(impl);
  impl->internal_createDeviation(d);
  return impl;
}

// The text of a failure thrown at path:line.
inline std::string failureText(const std::string& message, const std::string& path, int line) {
  return "Assertion failed: " + message + " at " + path + ":" + std::to_string(line) + ": ";
}

// The text of what body throws as NIMBA::Exception, "" when it throws nothing.
template <class F>
std::string thrownText(F&& body) {
  try {
    body();
  } catch (const NIMBA::Exception& e) {
    return e.getText();
  }
  return "";
}

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    root = model.getDeviant();
  }
  void TearDown() override {
    if (model.getIntf() && !model->isModelDestroyed()) model->destroyModel();
  }

  // A graph edge in d, held by the returned handle.
  TRAMEL::GraphEdge edge(const Deviant& d) { return TRAMEL::GraphEdge(makeObject<GraphEdgeImpl>(d), d); }
  TRAMEL::GraphElement element(const Deviant& d) {
    return TRAMEL::GraphElement(makeObject<GraphElementImpl>(d), d);
  }
  static GraphEdgeImpl* impl(const TRAMEL::GraphEdge& h) { return static_cast<GraphEdgeImpl*>(h.getIntf()); }
  static GraphEdgeIntf* readState(const TRAMEL::GraphEdge& h, const Deviant& d) {
    return impl(h)->deviations.getReadState(d);
  }
  static GraphEdgeIntf* writeState(const TRAMEL::GraphEdge& h, const Deviant& d) {
    return impl(h)->deviations.getWriteState(d);
  }
  // Position as read, and written, through the state table in d.
  static Point position(const TRAMEL::GraphEdge& h, const Deviant& d) { return readState(h, d)->getPosition(d); }
  static void setPosition(const TRAMEL::GraphEdge& h, const Deviant& d, double x) {
    writeState(h, d)->setPosition(d, Point(x, x));
  }

  // A container that is counted (an element) and one that is not (the model).
  struct Containers {
    explicit Containers(StateTest& t)
        : box(t.element(t.root)), boxObject(box), modelObject(t.model.getIntf(), t.root),
          modelRefs(t.model.getIntf()->numRef()) {}
    TRAMEL::GraphElement box;
    NIMBA::ClassObject boxObject;
    NIMBA::ClassObject modelObject;
    int modelRefs;  // the model's count with these handles
  };

  NIMBA::Model model;
  Deviant root;
};

}  // namespace statetest
