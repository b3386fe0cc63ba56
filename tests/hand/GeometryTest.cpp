// Centres, absolute positions and absolute centres: computed from position,
// size and the container chain, and set by writing the element's own
// position only.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "HandWorlds.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/NSDeviant/DiagramRecord.h"
#include "nimba/NIMBA/Transaction.h"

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

// The positions of a chain deeper than the part of the walk read in place
// are summed from the top down however each level is read; the values round
// differently in any other order.
TEST(GeometryInDeviants, ADeepChainSumsFromTheTopDown) {
  ObjectWorld w;
  std::vector<DiagramElement> chain;
  const size_t depth = 24;
  for (size_t i = 0; i < depth; ++i) {
    const double magnitudes[] = {1e16, 3, -1e16};
    const double v = magnitudes[i % 3] * double(1 + i / 3);
    chain.push_back(w.make(i + 1 < depth ? Kind::Node : Kind::Diagram, Point(v, -v), Point(1, 1)));
  }
  for (size_t i = 0; i + 1 < depth; ++i) w.contain(chain[i], chain[i + 1]);
  Point topDown = chain.back()->getPosition(w.fRoot), bottomUp = chain[0]->getPosition(w.fRoot);
  for (size_t i = depth - 1; i-- > 0;) topDown = topDown + chain[i]->getPosition(w.fRoot);
  for (size_t i = 1; i < depth; ++i) bottomUp = bottomUp + chain[i]->getPosition(w.fRoot);
  ASSERT_NE(topDown, bottomUp);
  for (const Deviant& d : {w.fRoot, w.d}) {
    EXPECT_EQ(topDown, chain[0]->getAbsPosition(d));
    EXPECT_EQ(Point(topDown.x + 0.5, topDown.y + 0.5), chain[0]->getAbsCenter(d));
  }
}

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

// The root reads its own records in place; every other way of reading (a
// deviant falling back to the root, a read-only root, a transaction, a record
// of another class on the chain) goes through the accessors. All answer as
// the sums say.
struct ChainCase {
  const char* name;
  std::vector<Kind> kinds;  // the element first, its top-most container last
  int ringTo;               // the top is put inside this element (-1: none)
  int foreignRecord;        // this element's root record is a Diagram record (-1: none)
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainReads : public ::testing::TestWithParam<ChainCase> {
 protected:
  struct Answer {
    std::string failure;
    Point centre, abs, absCentre;
    const TRAMEL::NSInterface::DiagramIntf* diagram = nullptr;
    int diagramDeviant = -1;
    const NIMBA::NSInterface::ClassObjectIntf* container = nullptr;
    const NIMBA::NSInterface::ModelIntf* rootModel = nullptr;
  };
  // What the element answers in r.
  static Answer read(const DiagramElement& element, const Deviant& r) {
    Answer a;
    DiagramElement e(element.getIntf(), r);
    TRAMEL::Diagram dg = e->getDiagram(r);
    a.diagram = dg.getIntf();
    a.diagramDeviant = dg.isNull() ? -1 : dg.getDeviant().getDeviantId();
    a.centre = e->getCenter(r);
    a.container = e->hasContainerNIMBA(r) ? e->getContainerNIMBA(r).getIntf() : nullptr;
    a.rootModel = e->getRootModel(r).getIntf();
    a.failure = thrownText([&] {
      a.abs = e->getAbsPosition(r);
      a.absCentre = e->getAbsCenter(r);
    });
    return a;
  }
  static void expectSame(const Answer& want, const Answer& got, const char* how) {
    EXPECT_EQ(want.failure, got.failure) << how;
    EXPECT_EQ(want.centre, got.centre) << how;
    EXPECT_EQ(want.abs, got.abs) << how;
    EXPECT_EQ(want.absCentre, got.absCentre) << how;
    EXPECT_EQ(want.diagram, got.diagram) << how;
    EXPECT_EQ(want.container, got.container) << how;
    EXPECT_EQ(want.rootModel, got.rootModel) << how;
  }
};

TEST_P(ChainReads, InPlaceAndThroughTheAccessorsAnswerAlike) {
  const ChainCase& c = GetParam();
  ObjectWorld w;
  std::vector<DiagramElement> chain;
  for (size_t i = 0; i < c.kinds.size(); ++i)
    chain.push_back(w.make(c.kinds[i], Point(1 << i, 3 << i), Point(2 * i + 1, 4 * i + 2)));
  for (size_t i = 0; i + 1 < chain.size(); ++i) w.contain(chain[i], chain[i + 1]);
  if (c.ringTo >= 0) w.containInRing(chain.back(), chain[c.ringTo]);
  if (c.foreignRecord >= 0) {
    // A Diagram record in a graph node's root: its position and container
    // are read through the record's accessors.
    const DiagramElement& e = chain[c.foreignRecord];
    auto* record = TRAMEL::NSImplementation::DiagramDeviantImpl::create();
    record->setPosition(w.fRoot, e->getPosition(w.fRoot));
    record->setSize(w.fRoot, e->getSize(w.fRoot));
    if (size_t(c.foreignRecord) + 1 < chain.size())
      record->setContainerNIMBA(w.fRoot, NIMBA::ClassObject(chain[c.foreignRecord + 1].getIntf(), w.fRoot));
    e.getIntf()->internal_setDeviation(w.fRoot, record);
  }

  // The answer the sums give, from the top down.
  Answer want;
  const Point position = chain[0]->getPosition(w.fRoot), size = chain[0]->getSize(w.fRoot);
  want.centre = Point(position.x + 0.5 * size.x, position.y + 0.5 * size.y);
  if (c.ringTo >= 0) {
    want.failure = failureText("The container chain of a DiagramElement returns to an element already on it",
                               "TRAMEL/NSHandMaintained/DiagramElementImplHand", 120);
  } else {
    Point a = chain.back()->getPosition(w.fRoot);
    for (size_t i = chain.size() - 1; i-- > 0;) {
      Point p = chain[i]->getPosition(w.fRoot);
      a = Point(a.x + p.x, a.y + p.y);
    }
    want.abs = a;
    want.absCentre = Point(a.x + 0.5 * size.x, a.y + 0.5 * size.y);
  }
  if (chain.size() > 1) want.container = chain[1].getIntf();
  want.rootModel = w.fModel.getIntf();
  // The nearest Diagram above the element, ring or not.
  for (size_t i = 1; i < chain.size() && want.diagram == nullptr; ++i)
    if (c.kinds[i] == Kind::Diagram) want.diagram = TRAMEL::castToDiagram(chain[i]).getIntf();

  const Answer inRoot = read(chain[0], w.fRoot);
  expectSame(want, inRoot, "root");
  if (want.diagram != nullptr) {
    EXPECT_EQ(0, inRoot.diagramDeviant);
  }
  const int refs = chain.back().getIntf()->numRef();

  expectSame(want, read(chain[0], w.d), "a deviant falling back to the root");
  {
    NIMBA::Transaction t(w.fModel);
    expectSame(want, read(chain[0], w.fRoot), "a transaction of the root");
  }
  w.fRoot.setReadOnly(true);
  expectSame(want, read(chain[0], w.fRoot), "a read-only root");
  w.fRoot.setReadOnly(false);
  // The reads keep no reference behind.
  EXPECT_EQ(refs, chain.back().getIntf()->numRef());
}

// n elements of a kind, each inside the next, under a top of another kind.
std::vector<Kind> nested(size_t n, Kind kind, Kind top) {
  std::vector<Kind> kinds(n, kind);
  kinds.push_back(top);
  return kinds;
}

// Chains longer than the part of a walk read in place go on through the
// accessors above it.
const ChainCase kChainCases[] = {
    {"Alone", {Kind::Node}, -1, -1},
    {"EdgeAlone", {Kind::Edge}, -1, -1},
    {"NodeInDiagram", {Kind::Node, Kind::Diagram}, -1, -1},
    {"EveryKindNested", {Kind::Terminal, Kind::Edge, Kind::Element, Kind::Diagram, Kind::Node, Kind::Diagram}, -1, -1},
    {"RingAbove", {Kind::Element, Kind::Node, Kind::Node, Kind::Diagram}, 1, -1},
    {"RingToItself", {Kind::Node, Kind::Diagram}, 1, -1},
    {"ForeignRecordOnTheWay", {Kind::Element, Kind::Node, Kind::Node, Kind::Diagram}, -1, 1},
    {"ForeignRecordFirst", {Kind::Node, Kind::Node, Kind::Diagram}, -1, 0},
    {"ForeignRecordOnTop", {Kind::Element, Kind::Node}, -1, 1},
    {"AsDeepAsReadInPlace", nested(15, Kind::Node, Kind::Diagram), -1, -1},
    {"OneDeeperThanReadInPlace", nested(16, Kind::Node, Kind::Diagram), -1, -1},
    {"DeeperThanReadInPlace", nested(23, Kind::Node, Kind::Diagram), -1, -1},
    {"ForeignRecordDeeperThanReadInPlace", nested(23, Kind::Node, Kind::Diagram), -1, 19},
    {"LongRing", nested(20, Kind::Node, Kind::Diagram), 2, -1},
    {"RingBeyondReadInPlace", nested(20, Kind::Node, Kind::Diagram), 18, -1},
};
INSTANTIATE_TEST_SUITE_P(Chains, ChainReads, ::testing::ValuesIn(kChainCases),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace handtest
