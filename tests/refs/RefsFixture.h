#pragma once
// A model with its root deviant and a second deviant, objects created in
// them, and probes of what a call wrote: whether a deviant got
// its own record and whether a transaction saved an undo copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kesto/diagram/Point.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/Transaction.h"
#include "Failures.h"
#include "ModelFixture.h"

namespace refstest {

using namespace TRAMEL::NSImplementation;
using NIMBA::Deviant;
typedef diagram::PointTemplate<double> Point;

using tramel_test::failureText;
using tramel_test::thrownText;

template <class H>
NIMBA::NSInterface::ClassObjectIntf* key(const H& h) {
  return tramel_test::classObject(h);
}

// d holds a record of its own for the object (not the root's shared one).
template <class H>
bool hasOwnRecord(const H& h, const Deviant& d) {
  return Deviant::isRecord(d.getStateOfObject(key(h)));
}

// Runs body in a transaction on d and answers whether it saved the object's
// state, that is whether it wrote to it; the transaction is committed.
template <class H>
bool writes(const H& h, const Deviant& d, const std::function<void()>& body) {
  NIMBA::Transaction t(d);
  body();
  bool saved = d.getSavedOldStateOfObject(key(h)) != nullptr;
  t.commit();
  return saved;
}

class RefsTest : public tramel_test::TwoDeviantTest {
 protected:
  // Objects made in the model's deviant d by their creation; templates over
  // the handle class, so that a test includes only the handles it makes.
  template <class H = TRAMEL::GraphEdge>
  H edge(const Deviant& d) {
    return make<H>(d);
  }
  template <class H = TRAMEL::GraphElement>
  H element(const Deviant& d) {
    return make<H>(d);
  }
  template <class H = TRAMEL::GraphNode>
  H node(const Deviant& d) {
    return make<H>(d);
  }
  template <class H = TRAMEL::Diagram>
  H diagram(const Deviant& d) {
    return make<H>(d);
  }
  template <class H = TRAMEL::SemanticModelBridge>
  H bridge(const Deviant& d) {
    return make<H>(d);
  }
  template <class H = TRAMEL::CoreSemanticModelBridge>
  H coreBridge(const Deviant& d) {
    return make<H>(d);
  }
  template <class H = TRAMEL::ElementTag>
  H tag(const Deviant& d) {
    return make<H>(d);
  }

  // Linking a and b adds one reference on each, unlinking gives them back,
  // and the model's end releases every link (only the test's handles remain).
  template <class A, class B>
  void expectLinkCounts(const A& a, const B& b, const std::function<void()>& link,
                        const std::function<void()>& unlink) {
    const int aRefs = a.getIntf()->numRef(), bRefs = b.getIntf()->numRef();
    link();
    EXPECT_EQ(a.getIntf()->numRef(), aRefs + 1);
    EXPECT_EQ(b.getIntf()->numRef(), bRefs + 1);
    link();
    EXPECT_EQ(a.getIntf()->numRef(), aRefs + 1);
    unlink();
    EXPECT_EQ(a.getIntf()->numRef(), aRefs);
    EXPECT_EQ(b.getIntf()->numRef(), bRefs);
    link();
    model->destroyModel();
    EXPECT_EQ(a.getIntf()->numRef(), 1);
    EXPECT_EQ(b.getIntf()->numRef(), 1);
  }
};

// The elements of a sequence in order.
template <class T>
std::vector<typename T::IntfType*> members(const NIMBA::Sequence<T>& s) {
  std::vector<typename T::IntfType*> out;
  for (const T& h : s) out.push_back(h.getIntf());
  return out;
}

}  // namespace refstest
