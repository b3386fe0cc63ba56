#pragma once
// A model with its root deviant, and objects made the way creation makes
// them: the implementation object bound to the root deviant, added to the
// model, marked created and given its state in the creating deviant.
#include <gtest/gtest.h>

#include <string>

// Edges and their records, which hold lists of tags and of elements.
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphElementImpl.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Transaction.h"
#include "Failures.h"
#include "ModelFixture.h"

namespace statetest {

using namespace TRAMEL::NSImplementation;
using NIMBA::Deviant;
using NIMBA::NSInterface::ObjectIntf;
using TRAMEL::NSInterface::GraphEdgeIntf;
typedef diagram::PointTemplate<double> Point;

using tramel_test::failureText;
using tramel_test::makeObject;
using tramel_test::thrownText;

class StateTest : public tramel_test::ModelTest, protected tramel_test::MadeObjects {
 protected:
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
        : box(t.element(t.root)),
          boxObject(box),
          modelObject(t.model.getIntf(), t.root),
          modelRefs(t.model.getIntf()->numRef()) {}
    TRAMEL::GraphElement box;
    NIMBA::ClassObject boxObject;
    NIMBA::ClassObject modelObject;
    int modelRefs;  // the model's count with these handles
  };
};

}  // namespace statetest
