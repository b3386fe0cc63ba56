// The enclosing diagram: the nearest Diagram among the containers, and its
// read-only refusals.
#include "HandWorlds.h"
#include "TRAMEL/Diagram.h"

namespace handtest {
namespace {

using TRAMEL::castToDiagram;

// Checks which Diagram an element reports as its enclosing one. Each test builds a container chain
// through the world, asks getDiagram and hasDiagram in the working deviant d, and compares
// interface pointers, so identity counts and not equal content. The cases cover a Diagram found at
// some distance, a chain that runs out, a container missing in d, a ring of containers, and the
// refusal to remove the derived end. Links have to be in place before a container is made to
// vanish or a ring is closed.
class EnclosingDiagramTest : public HandTest {
 protected:
  // The Diagram interface of a handle, for comparing results.
  static const void* asDiagram(const DiagramElement& e) { return castToDiagram(e).getIntf(); }
};

TEST_P(EnclosingDiagramTest, NearestDiagramAmongTheContainers) {
  DiagramElement outer = w->make(Kind::Diagram, Point());
  DiagramElement node = w->make(Kind::Node, Point());
  DiagramElement inner = w->make(Kind::Diagram, Point());
  DiagramElement terminal = w->make(Kind::Terminal, Point());
  DiagramElement edge = w->make(Kind::Edge, Point());
  // The chain reads edge, terminal, inner, node, outer from the inside out. From edge the walk
  // passes terminal, which is no Diagram, and stops at inner, so outer is not the answer although
  // it is also a container.
  w->contain(node, outer);
  w->contain(inner, node);
  w->contain(terminal, inner);
  w->contain(edge, terminal);

  struct Case {
    const char* what;
    DiagramElement element;
    const void* expected;
  } cases[] = {
      {"directly in a Diagram", node, asDiagram(outer)},
      {"a Diagram in a node of another Diagram", inner, asDiagram(outer)},
      {"directly in the inner Diagram", terminal, asDiagram(inner)},
      {"in a node in the inner Diagram", edge, asDiagram(inner)},
      {"a top-level Diagram is not its own", outer, nullptr},
  };
  for (const Case& c : cases) {
    TRAMEL::Diagram found = c.element->getDiagram(d);
    EXPECT_EQ(c.expected, found.getIntf()) << c.what;
    EXPECT_EQ(c.expected != nullptr, c.element->hasDiagram(d)) << c.what;
    // Validity is asked only where a Diagram is expected; for the top-level outer the handle is
    // empty.
    if (c.expected) {
      EXPECT_TRUE(found.isValid()) << c.what;
    }
  }
}

TEST_P(EnclosingDiagramTest, AChainWithoutDiagramGivesAnEmptyHandle) {
  DiagramElement top = w->make(Kind::Element, Point());
  DiagramElement e = w->make(Kind::Edge, Point());
  w->contain(e, top);
  // Here the walk takes one step, to a plain element, and then runs out; for alone below there is
  // no step to take.
  EXPECT_TRUE(e->getDiagram(d).isNull());
  EXPECT_FALSE(e->hasDiagram(d));
  DiagramElement alone = w->make(Kind::Node, Point());
  EXPECT_TRUE(alone->getDiagram(d).isNull());
  EXPECT_FALSE(alone->hasDiagram(d));
}

TEST_P(EnclosingDiagramTest, AContainerMissingInTheDeviantEndsTheWalk) {
  DiagramElement outer = w->make(Kind::Diagram, Point());
  DiagramElement missingDiagram = w->make(Kind::Diagram, Point());
  DiagramElement missingNode = w->make(Kind::Node, Point());
  DiagramElement a = w->make(Kind::Node, Point());
  DiagramElement b = w->make(Kind::Node, Point());
  w->contain(missingDiagram, outer);
  w->contain(missingNode, outer);
  w->contain(a, missingDiagram);
  w->contain(b, missingNode);
  // Vanishing comes after the links are made, so a and b still name containers that no longer
  // exist in d.
  w->vanish(missingDiagram);
  w->vanish(missingNode);

  // A missing Diagram is answered, though not valid; nothing further up.
  TRAMEL::Diagram found = a->getDiagram(d);
  EXPECT_EQ(asDiagram(missingDiagram), found.getIntf());
  EXPECT_FALSE(found.isValid());
  EXPECT_FALSE(a->hasDiagram(d));
  // A missing node ends the walk with nothing.
  EXPECT_TRUE(b->getDiagram(d).isNull());
  EXPECT_FALSE(b->hasDiagram(d));
}

TEST_P(EnclosingDiagramTest, AContainmentCycleHoldsNoDiagram) {
  DiagramElement a = w->make(Kind::Node, Point());
  DiagramElement b = w->make(Kind::Node, Point());
  DiagramElement c = w->make(Kind::Edge, Point());
  w->contain(a, b);
  w->contain(b, c);
  // The ring is b, c, b, with a hanging below it. Starting from a, the walk never returns to a, so
  // comparing containers with the starting element alone would not end it.
  w->containInRing(c, b);
  EXPECT_TRUE(a->getDiagram(d).isNull());
  EXPECT_FALSE(c->hasDiagram(d));
  // A Diagram on the cycle is met before the walk comes round.
  DiagramElement ring = w->make(Kind::Diagram, Point());
  DiagramElement x = w->make(Kind::Node, Point());
  w->contain(x, ring);
  w->containInRing(ring, x);
  EXPECT_EQ(asDiagram(ring), x->getDiagram(d).getIntf());
  // From ring the walk goes to x and then back to ring, so a Diagram can be its own answer when it
  // lies on a ring.
  EXPECT_EQ(asDiagram(ring), ring->getDiagram(d).getIntf()) << "found through its container, not as itself";
}

TEST_P(EnclosingDiagramTest, RemovingTheDerivedEndIsRefused) {
  DiagramElement outer = w->make(Kind::Diagram, Point());
  DiagramElement e = w->make(Kind::Node, Point());
  w->contain(e, outer);
  const std::string message = "The DiagramElement.diagram derived property is not yet implemented!";
  const std::string path = "TRAMEL/NSHandMaintained/DiagramElementImplHand";
  try {
    e->removeDiagram(d);
    // This records a failure without throwing, so the second refusal is still tried.
    ADD_FAILURE() << "removeDiagram did not refuse";
  } catch (const NIMBA::UnImplementedException& x) {
    // 174 is the line expected in the refusal, and 182 for removeOnlyDiagram, so moving code in
    // the hand-maintained file means updating these numbers.
    EXPECT_EQ(failureText(message, path, 174), x.getText());
  }
  try {
    e->removeOnlyDiagram(d);
    ADD_FAILURE() << "removeOnlyDiagram did not refuse";
  } catch (const NIMBA::UnImplementedException& x) {
    EXPECT_EQ(failureText(message, path, 182), x.getText());
  }
  EXPECT_EQ(asDiagram(outer), e->getDiagram(d).getIntf());
  DiagramElement alone = w->make(Kind::Edge, Point());
  // The refusal does not depend on there being a Diagram to remove: alone has no container at all.
  EXPECT_NE("", thrownText([&] { alone->removeDiagram(d); }));
}

HAND_INSTANTIATE(EnclosingDiagramTest);

}  // namespace
}  // namespace handtest
