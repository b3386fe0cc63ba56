#pragma once
// Model objects of every class, the introspection records by class, and the
// shapes of the failures the records' operations report.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/FactoryImpl.h"
#include "TRAMEL/NSImplementation/Implementations.h"
#include "TRAMEL/TRAMEL.h"
#include "nimba/NIMBA/Introspection.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/ValueObject.h"

namespace byidtest {

using namespace TRAMEL::NSImplementation;
using NIMBA::Deviant;
using NIMBA::NSInterface::ClassObjectIntf;
typedef diagram::PointTemplate<double> Point;

// An object of Impl in d: bound to the root deviant, added to the model,
// marked created and given its state in d.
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

template <class H>
ClassObjectIntf* classObject(const H& h) {
  return NIMBA::visitorCast<ClassObjectIntf>(h.getIntf());
}

// A handle as the generic object NIMBA hands to the records.
template <class H>
NIMBA::Object asObject(const H& h) {
  return NIMBA::Object(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(h.getIntf()), h.getDeviant());
}

// Two handles of the same object, whatever their classes.
template <class A, class B>
bool same(const A& a, const B& b) {
  return classObject(a) == classObject(b);
}

// What body throws as NIMBA::Exception, "" when it throws nothing.
inline std::string thrownText(const std::function<void()>& body) {
  try {
    body();
  } catch (const NIMBA::Exception& e) {
    return e.getText();
  }
  return "";
}

// The text is the asserter's failure with the message at the class's
// meta-registry file (any line).
inline ::testing::AssertionResult failsAt(const std::string& text, const std::string& message,
                                          const std::string& className) {
  const std::string head =
      "Assertion failed: " + message + " at TRAMEL/NSMetaRegistry/" + className + "MetaRegistry:";
  if (text.compare(0, head.size(), head) != 0)
    return ::testing::AssertionFailure() << "\"" << text << "\" does not start with \"" << head << "\"";
  std::string rest = text.substr(head.size());
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || rest.substr(digits) != ": ")
    return ::testing::AssertionFailure() << "\"" << text << "\" does not end in \"<line>: \"";
  return ::testing::AssertionSuccess();
}

// The text of a not-implemented failure, "" when body does not throw one.
inline std::string unimplementedText(const std::function<void()>& body) {
  try {
    body();
  } catch (const NIMBA::UnImplementedException& e) {
    return e.getText();
  } catch (const NIMBA::Exception& e) {
    return "other exception: " + e.getText();
  }
  return "";
}

class ByIdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TRAMEL::initialize());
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
  TRAMEL::TerminalNode terminal(const Deviant& d) {
    return TRAMEL::TerminalNode(makeObject<TerminalNodeImpl>(d), d);
  }
  TRAMEL::Diagram diagram(const Deviant& d) { return TRAMEL::Diagram(makeObject<DiagramImpl>(d), d); }
  TRAMEL::SemanticModelBridge bridge(const Deviant& d) {
    return TRAMEL::SemanticModelBridge(makeObject<SemanticModelBridgeImpl>(d), d);
  }
  TRAMEL::CoreSemanticModelBridge coreBridge(const Deviant& d) {
    return TRAMEL::CoreSemanticModelBridge(makeObject<CoreSemanticModelBridgeImpl>(d), d);
  }
  TRAMEL::ElementTag tag(const Deviant& d) { return TRAMEL::ElementTag(makeObject<ElementTagImpl>(d), d); }
  TRAMEL::TestStubModel stub(const Deviant& d) {
    return TRAMEL::TestStubModel(makeObject<TestStubModelImpl>(d), d);
  }

  NIMBA::Model model;
  Deviant root;
  Deviant other;
};

// The records by class.
#define BYID_RECORD(C) (::TRAMEL::NSInterface::C##Intf::sIntrospectiveMethods)

// A boxed value of a registered value type.
template <class T>
NIMBA::Object boxed(const char* typeName, const T& value) {
  return NIMBA::ValueObjectFactory::create(typeName, KESTO::any(value));
}

}  // namespace byidtest
