// Centres, absolute positions and absolute centres: computed from position,
// size and the container chain, and set by writing the element's own
// position only.
#include <cmath>
#include <limits>

#include "HandWorlds.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/GraphElement.h"

namespace handtest {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const Kind kAllKinds[] = {Kind::Element, Kind::Node, Kind::Diagram, Kind::Terminal, Kind::Edge};

class GeometryTest : public HandTest {
 protected:
  // element (1, 2) in node (10, 20) in diagram (100, 200), the diagram on top.
  void buildChain(Point elementPos, Point elementSize = Point()) {
    diagramE = w->make(Kind::Diagram, Point(100, 200), Point(7, 7));
    node = w->make(Kind::Node, Point(10, 20), Point(9, 9));
    element = w->make(Kind::Element, elementPos, elementSize);
    w->contain(node, diagramE);
    w->contain(element, node);
  }
  void expectContainersUntouched() {
    EXPECT_FALSE(w->written(node));
    EXPECT_FALSE(w->written(diagramE));
    EXPECT_EQ(Point(10, 20), w->position(node));
    EXPECT_EQ(Point(100, 200), w->position(diagramE));
  }
  DiagramElement diagramE, node, element;
};

TEST_P(GeometryTest, CentreIsPositionPlusHalfSizeForEveryKind) {
  for (Kind kind : kAllKinds) {
    DiagramElement e = w->make(kind, Point(1, 2), Point(4, 6));
    EXPECT_EQ(Point(3, 5), e->getCenter(d));
    e->setCenter(d, Point(3, 5));
    EXPECT_FALSE(w->written(e)) << "an equal centre writes nothing";
    e->setCenter(d, Point(5, 5));
    EXPECT_TRUE(w->written(e));
    EXPECT_EQ(Point(3, 2), w->position(e));
    // Without a container the absolute forms agree with the plain ones.
    EXPECT_EQ(Point(3, 2), e->getAbsPosition(d));
    EXPECT_EQ(e->getCenter(d), e->getAbsCenter(d));
  }
}

TEST_P(GeometryTest, SetOnlyCenterAlwaysGoesToThePosition) {
  DiagramElement e = w->make(Kind::Node, Point(1, 2), Point(4, 6));
  e->setOnlyCenter(d, Point(7, 8));
  EXPECT_EQ(Point(5, 5), w->position(e));
}

TEST_P(GeometryTest, NaNCentreNeverEqualsSoItIsAlwaysWritten) {
  DiagramElement e = w->make(Kind::Node, Point(1, 2), Point(4, 6));
  e->setCenter(d, Point(kNaN, 5));
  EXPECT_TRUE(w->written(e));
  EXPECT_TRUE(std::isnan(w->position(e).x));
  EXPECT_EQ(2.0, w->position(e).y);
  // A position holding NaN is computed with like any other value.
  EXPECT_TRUE(std::isnan(e->getCenter(d).x));
  EXPECT_TRUE(std::isnan(e->getAbsCenter(d).x));
}

TEST_P(GeometryTest, WithoutContainerAbsolutePositionIsSetExactly) {
  DiagramElement e = w->make(Kind::Edge, Point(1, 1), Point(2, 2));
  e->setAbsPosition(d, Point(-0.0, 5));
  EXPECT_TRUE(std::signbit(w->position(e).x)) << "a - 0.0 keeps -0.0";
  EXPECT_EQ(Point(0, 5), w->position(e));
}

TEST_P(GeometryTest, AbsolutePositionAddsEveryContainer) {
  buildChain(Point(1, 2));
  EXPECT_EQ(Point(111, 222), element->getAbsPosition(d));
  EXPECT_EQ(Point(110, 220), node->getAbsPosition(d));
  EXPECT_EQ(Point(100, 200), diagramE->getAbsPosition(d));

  element->setAbsPosition(d, Point(111, 222));
  EXPECT_FALSE(w->written(element));
  element->setAbsPosition(d, Point(112, 222));
  EXPECT_EQ(Point(2, 2), w->position(element));
  expectContainersUntouched();
}

TEST_P(GeometryTest, AbsoluteCentreAndItsSetter) {
  buildChain(Point(0, 0), Point(4, 6));
  EXPECT_EQ(Point(112, 223), element->getAbsCenter(d));
  element->setAbsCenter(d, Point(112, 223));
  EXPECT_FALSE(w->written(element));
  element->setAbsCenter(d, Point(113, 225));
  EXPECT_EQ(Point(1, 2), w->position(element));
  expectContainersUntouched();

  element->setOnlyAbsCenter(d, Point(102, 203));
  EXPECT_EQ(Point(-10, -20), w->position(element));
  element->setOnlyAbsPosition(d, Point(110, 220));
  EXPECT_EQ(Point(0, 0), w->position(element));
  expectContainersUntouched();
}

TEST_P(GeometryTest, TheWalkDoesNotStopAtADiagramAndCountsEveryKind) {
  for (Kind kind : kAllKinds) {
    DiagramElement top = w->make(kind, Point(1000, 2000));
    DiagramElement inner = w->make(Kind::Diagram, Point(100, 200));
    DiagramElement e = w->make(Kind::Terminal, Point(1, 2));
    w->contain(inner, top);
    w->contain(e, inner);
    EXPECT_EQ(Point(1101, 2202), e->getAbsPosition(d));
  }
}

TEST_P(GeometryTest, SumsFromTheTopDownInIEEEArithmetic) {
  // 1e16 + 1 rounds back to 1e16 (ties to even), so the order of the sums
  // shows: (top + middle) + element is 1e16, top + (middle + element) would
  // be 1e16 + 2.
  DiagramElement top = w->make(Kind::Diagram, Point(1e16, 0));
  DiagramElement middle = w->make(Kind::Node, Point(1, 0));
  DiagramElement e = w->make(Kind::Node, Point(1, 0), Point(0.1, 0.1));
  w->contain(middle, top);
  w->contain(e, middle);
  EXPECT_EQ(1e16, e->getAbsPosition(d).x);
  EXPECT_EQ(1e16 + 0.5 * 0.1, e->getAbsCenter(d).x);

  // Setting subtracts the containers' absolute position: 1e16+4 - 1e16.
  e->setOnlyAbsPosition(d, Point(1e16 + 4, 0));
  EXPECT_EQ(4.0, w->position(e).x);
  // And the centre subtracts half the size first: (0.3 - 0.05) - 0.
  DiagramElement alone = w->make(Kind::Node, Point(), Point(0.1, 0.1));
  alone->setOnlyCenter(d, Point(0.3, 0.3));
  EXPECT_EQ(0.3 - 0.5 * 0.1, w->position(alone).x);
}

TEST_P(GeometryTest, AContainerMissingInTheDeviantEndsTheWalk) {
  buildChain(Point(1, 2), Point(4, 6));
  w->vanish(node);
  EXPECT_EQ(Point(1, 2), element->getAbsPosition(d));
  EXPECT_EQ(Point(3, 5), element->getAbsCenter(d));
  element->setAbsPosition(d, Point(5, 5));
  EXPECT_EQ(Point(5, 5), w->position(element));
  EXPECT_FALSE(w->written(diagramE));
}

TEST_P(GeometryTest, AContainmentCycleIsRefusedWithoutWriting) {
  DiagramElement a = w->make(Kind::Node, Point(1, 1));
  DiagramElement b = w->make(Kind::Node, Point(2, 2));
  DiagramElement c = w->make(Kind::Node, Point(3, 3));
  w->contain(a, b);
  w->contain(b, c);
  w->containInRing(c, b);  // a hangs below the cycle b -> c -> b
  const int refs[] = {a.getIntf()->numRef(), b.getIntf()->numRef(), c.getIntf()->numRef()};
  const std::string text = failureText("The container chain of a DiagramElement returns to an element already on it",
                                       "TRAMEL/NSHandMaintained/DiagramElementImplHand", 120);
  for (const DiagramElement& e : {a, b}) {
    try {
      e->getAbsPosition(d);
      ADD_FAILURE() << "no refusal";
    } catch (const NIMBA::Exception& x) {
      EXPECT_EQ(text, x.getText());
    }
  }
  EXPECT_NE("", thrownText([&] { a->setAbsPosition(d, Point(9, 9)); }));
  EXPECT_NE("", thrownText([&] { a->setOnlyAbsCenter(d, Point(9, 9)); }));
  EXPECT_FALSE(w->written(a));
  EXPECT_EQ(Point(1, 1), w->position(a));
  // The plain centre needs no walk.
  EXPECT_EQ(Point(1, 1), a->getCenter(d));
  // Every handle the refused walks took is released again.
  EXPECT_EQ(refs[0], a.getIntf()->numRef());
  EXPECT_EQ(refs[1], b.getIntf()->numRef());
  EXPECT_EQ(refs[2], c.getIntf()->numRef());

  // An element that is its own container.
  DiagramElement self = w->make(Kind::Node, Point(4, 4));
  w->containInRing(self, self);
  EXPECT_NE("", thrownText([&] { self->getAbsCenter(d); }));
}

HAND_INSTANTIATE(GeometryTest);

// Each level of the walk is read in the deviant asked: positions and
// containers that differ between deviants give different answers.
TEST(GeometryInDeviants, TheWalkReadsTheDeviantAsked) {
  ObjectWorld w;
  DiagramElement top = w.make(Kind::Diagram, Point(100, 200));
  DiagramElement other = w.make(Kind::Diagram, Point(5000, 6000));
  DiagramElement node = w.make(Kind::Node, Point(10, 20));
  DiagramElement e = w.make(Kind::Element, Point(1, 2), Point(2, 2));
  w.contain(node, top);
  w.contain(e, node);

  top->setPosition(w.d, Point(300, 400));
  EXPECT_EQ(Point(311, 422), e->getAbsPosition(w.d));
  EXPECT_EQ(Point(111, 222), e->getAbsPosition(w.fRoot));

  // Moving the element in the working deviant only.
  e->setContainer(w.d, TRAMEL::castToGraphElement(other));
  const int refs[] = {node.getIntf()->numRef(), other.getIntf()->numRef(), top.getIntf()->numRef()};
  EXPECT_EQ(Point(5001, 6002), e->getAbsPosition(w.d));
  EXPECT_EQ(Point(111, 222), e->getAbsPosition(w.fRoot));
  EXPECT_EQ(TRAMEL::castToDiagram(other).getIntf(), e->getDiagram(w.d).getIntf());
  EXPECT_EQ(TRAMEL::castToDiagram(top).getIntf(), e->getDiagram(w.fRoot).getIntf());
  // The walks keep no reference behind.
  EXPECT_EQ(refs[0], node.getIntf()->numRef());
  EXPECT_EQ(refs[1], other.getIntf()->numRef());
  EXPECT_EQ(refs[2], top.getIntf()->numRef());

  // Setting the absolute centre in the root leaves the working deviant alone.
  e->setAbsCenter(w.fRoot, Point(113, 224));
  EXPECT_EQ(Point(2, 3), e->getPosition(w.fRoot));
  EXPECT_EQ(Point(1, 2), e->getPosition(w.d));
  EXPECT_EQ(Point(10, 20), node->getPosition(w.fRoot));
  EXPECT_EQ(Point(100, 200), top->getPosition(w.fRoot));
}

}  // namespace
}  // namespace handtest
