#pragma once
// A model with its root deviant and a second one, and objects made the way
// creation makes them. The views reach the ends through the class records'
// operations by property id, so these tests run them too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/Implementations.h"
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"
#include "TRAMEL/PropertyIds.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/Transaction.h"

namespace manytest {

using namespace TRAMEL::NSImplementation;
using NIMBA::ClassObject;
using NIMBA::Deviant;
using NIMBA::Object;
using NIMBA::Sequence;
using NIMBA::NSInterface::ClassObjectIntf;
namespace I = TRAMEL::NSInterface;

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

inline std::string failureText(const std::string& message, const std::string& path, int line) {
  return "Assertion failed: " + message + " at " + path + ":" + std::to_string(line) + ": ";
}

inline std::string thrownText(const std::function<void()>& body) {
  try {
    body();
  } catch (const NIMBA::Exception& e) {
    return e.getText();
  }
  return "";
}

// The interface pointers of a sequence's elements, in order.
template <class T>
std::vector<const void*> members(const Sequence<T>& s) {
  std::vector<const void*> out;
  for (const T& h : s) out.push_back(static_cast<const NIMBA::ReferenceCountingIntf*>(h.getIntf()));
  return out;
}
template <class... H>
std::vector<const void*> expected(const H&... h) {
  return {static_cast<const void*>(static_cast<const NIMBA::ReferenceCountingIntf*>(h.getIntf()))...};
}

class ManyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    root = model.getDeviant();
    other = model->createDeviant();
  }
  void TearDown() override {
    if (model.getIntf() && !model->isModelDestroyed()) model->destroyModel();
  }

  TRAMEL::GraphEdge edge(const Deviant& d) { return TRAMEL::GraphEdge(makeObject<GraphEdgeImpl>(d), d); }
  TRAMEL::GraphElement element(const Deviant& d) { return TRAMEL::GraphElement(makeObject<GraphElementImpl>(d), d); }
  TRAMEL::GraphNode node(const Deviant& d) { return TRAMEL::GraphNode(makeObject<GraphNodeImpl>(d), d); }
  TRAMEL::TerminalNode terminal(const Deviant& d) { return TRAMEL::TerminalNode(makeObject<TerminalNodeImpl>(d), d); }
  TRAMEL::Diagram diagram(const Deviant& d) { return TRAMEL::Diagram(makeObject<DiagramImpl>(d), d); }
  TRAMEL::SemanticModelBridge bridge(const Deviant& d) {
    return TRAMEL::SemanticModelBridge(makeObject<SemanticModelBridgeImpl>(d), d);
  }
  TRAMEL::ElementTag tag(const Deviant& d) { return TRAMEL::ElementTag(makeObject<ElementTagImpl>(d), d); }

  NIMBA::Model model;
  Deviant root;
  Deviant other;
};

}  // namespace manytest
