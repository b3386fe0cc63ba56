// Reference ends whose opposite end is a many-valued list: an edge's source
// and destination, an element's container, and the composite removals.
#include "RefsFixture.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/SemanticModelBridge.h"

namespace refstest {
namespace {

// Changes a link from its single-valued side (source, destination, container, owner) and then
// reads both sides, so a list that still holds a departed edge or child fails the test. The
// objects are made in the root deviant; other is a second deviant of the same model, used to see
// whether a call gave an object a record of its own there. The helpers turn the lists into vectors
// of raw interface pointers, so comparisons check identity and order, whatever deviant a handle is
// bound to.
class ListEndTest : public RefsTest {
 protected:
  // The handle type is left open because any handle that reaches this getter will do. The list is
  // read in the deviant passed as d, which may differ from the one the handle is bound to.
  template <class H>
  static std::vector<TRAMEL::NSInterface::GraphEdgeIntf*> outEdges(const H& e, const Deviant& d) {
    return members(e->getOutEdgesWithoutAssociation(d));
  }
  template <class H>
  static std::vector<TRAMEL::NSInterface::GraphEdgeIntf*> inEdges(const H& e, const Deviant& d) {
    return members(e->getInEdgesWithoutAssociation(d));
  }
  template <class H>
  static std::vector<TRAMEL::NSInterface::DiagramElementIntf*> contained(const H& e, const Deviant& d) {
    return members(e->getContainedWithoutAssociation(d));
  }
  // Used for exact comparisons: Edges{e.getIntf()} stands for one entry, so a duplicate or a
  // leftover edge fails as surely as a missing one.
  typedef std::vector<TRAMEL::NSInterface::GraphEdgeIntf*> Edges;
  typedef std::vector<TRAMEL::NSInterface::DiagramElementIntf*> Elements;
};

TEST_F(ListEndTest, AnEdgeMovesBetweenOutEdgeAndInEdgeLists) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphNode a = node(root);
  TRAMEL::GraphNode b = node(root);
  e->setSrcElement(root, a);
  e->setDstElement(root, b);
  EXPECT_EQ(outEdges(a, root), Edges{e.getIntf()});
  EXPECT_EQ(inEdges(b, root), Edges{e.getIntf()});
  EXPECT_TRUE(outEdges(b, root).empty());

  // The edge already ends at b, so b becomes both its source and its destination. The call has to
  // take e out of a's list as well as enter it in b's.
  e->setSrcElement(root, b);
  EXPECT_TRUE(outEdges(a, root).empty());
  EXPECT_EQ(outEdges(b, root), Edges{e.getIntf()});
  EXPECT_EQ(e->getSrcElement(root), TRAMEL::GraphElement(b));

  // The same source bound to another deviant of the model changes nothing.
  TRAMEL::GraphEdge eo(e.getIntf(), other);
  eo->setSrcElement(other, TRAMEL::GraphNode(b.getIntf(), other));
  EXPECT_FALSE(hasOwnRecord(e, other));
  EXPECT_FALSE(hasOwnRecord(b, other));
}

// Rewiring in a second deviant edits the edge lists there: both elements get
// their own records, the root keeps its lists, and the edge joins the end of
// the new element's list after the edges it held.
TEST_F(ListEndTest, RewiringInADeviantEditsItsOwnEdgeLists) {
  TRAMEL::GraphEdge e = edge(root), f = edge(root);
  TRAMEL::GraphNode a = node(root), b = node(root);
  e->setSrcElement(root, a);
  // Gives b an edge before e arrives; with an empty list the position of the new entry could not
  // be checked.
  f->setDstElement(root, b);
  TRAMEL::GraphEdge eo(e.getIntf(), other);
  eo->setSrcElement(other, TRAMEL::GraphNode(b.getIntf(), other));
  EXPECT_TRUE(hasOwnRecord(a, other));
  EXPECT_TRUE(hasOwnRecord(b, other));
  EXPECT_TRUE(members(a->getEdgesWithoutAssociation(other)).empty());
  // This list holds edges of both directions. In other, b starts from the root's {f}, and e is
  // appended, which gives {f, e}; the out-edge view below then drops f, because f only ends at b.
  EXPECT_EQ(members(b->getEdgesWithoutAssociation(other)), Edges({f.getIntf(), e.getIntf()}));
  EXPECT_EQ(outEdges(b, other), Edges{e.getIntf()});
  EXPECT_EQ(members(a->getEdgesWithoutAssociation(root)), Edges{e.getIntf()});
  EXPECT_EQ(members(b->getEdgesWithoutAssociation(root)), Edges{f.getIntf()});
  EXPECT_EQ(e->getSrcElement(root), TRAMEL::GraphElement(a));
}

TEST_F(ListEndTest, EmptyValuesRemoveThroughEitherForm) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphNode a = node(root);
  e->setSrcElement(root, a);
  // An empty handle stands for removal, and it must clear a's list too, not just the edge's own
  // field.
  e->setSrcElement(root, TRAMEL::GraphElement());
  EXPECT_FALSE(e->hasSrcElement(root));
  EXPECT_TRUE(e->getSrcElement(root).isNull());
  EXPECT_TRUE(outEdges(a, root).empty());

  e->setDstElement(root, a);
  // Despite its name, the only-form with an empty handle also takes the edge out of a's in-edge
  // list, so it acts as a full removal.
  e->setOnlyDstElement(root, TRAMEL::GraphElement());
  EXPECT_TRUE(e->getDstElement(root).isNull());
  EXPECT_TRUE(inEdges(a, root).empty());

  e->setSrcElement(root, a);
  e->removeSrcElement(root);
  EXPECT_FALSE(e->hasSrcElement(root));
  EXPECT_TRUE(outEdges(a, root).empty());
}

TEST_F(ListEndTest, OnlyFormsLeaveTheNewValuesListAlone) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphNode a = node(root);
  // Makes a one-sided link: the edge names a, while a's list stays empty. A caller using this form
  // has to update the list itself.
  e->setOnlySrcElement(root, a);
  EXPECT_EQ(e->getSrcElement(root), TRAMEL::GraphElement(a));
  EXPECT_TRUE(members(a->getEdgesWithoutAssociation(root)).empty());
  // Matches the one-sided set above: there is no list entry to take back, so clearing the edge's
  // field undoes the whole link.
  e->removeOnlySrcElement(root);
  EXPECT_FALSE(e->hasSrcElement(root));
}

TEST_F(ListEndTest, ContainerMovesAnElementBetweenContainedLists) {
  TRAMEL::GraphNode e1 = node(root);
  TRAMEL::GraphNode e2 = node(root);
  TRAMEL::GraphNode child = node(root);
  child->setContainer(root, e1);
  EXPECT_EQ(child->getContainer(root), TRAMEL::GraphElement(e1));
  EXPECT_EQ(contained(e1, root), Elements{child.getIntf()});

  child->setContainer(root, e2);
  EXPECT_TRUE(contained(e1, root).empty());
  EXPECT_EQ(contained(e2, root), Elements{child.getIntf()});
  EXPECT_EQ(child->getContainer(root), TRAMEL::GraphElement(e2));

  // The handle is bound to other but names the same e2, and the container is compared by object.
  // The value therefore counts as unchanged and the child's record is not written.
  EXPECT_FALSE(writes(child, root, [&] { child->setContainer(root, TRAMEL::GraphNode(e2.getIntf(), other)); }));

  child->setOnlyContainer(root, TRAMEL::GraphElement());  // the full remove
  EXPECT_FALSE(child->hasContainer(root));
  EXPECT_TRUE(contained(e2, root).empty());

  child->setContainer(root, e1);
  child->setContainer(root, TRAMEL::GraphElement());
  EXPECT_FALSE(child->hasContainer(root));
  EXPECT_TRUE(contained(e1, root).empty());

  // Clearing an element without container still writes the container.
  TRAMEL::GraphNode childThere(child.getIntf(), other);
  // Unlike setting the same container again, which is skipped, this call gives the child its own
  // record in other although nothing was set there before.
  childThere->setContainer(other, TRAMEL::GraphElement());
  EXPECT_TRUE(hasOwnRecord(child, other));
}

TEST_F(ListEndTest, CompositeRemovalsEmptyBothEnds) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge b1 = bridge(root);
  TRAMEL::SemanticModelBridge b2 = bridge(root);
  // The diagram is linked through its owner and the node through its semantic model, so both
  // removal forms are covered; each bridge must end up without a container.
  dg->setOwner(root, b1);
  n->setSemanticModel(root, b2);
  dg->removeOwner(root);
  n->removeSemanticModel(root);
  EXPECT_FALSE(dg->hasOwner(root));
  EXPECT_FALSE(n->hasSemanticModel(root));
  EXPECT_FALSE(b1->hasDiagram(root) || b1->hasGraphElement(root));
  EXPECT_FALSE(b2->hasGraphElement(root));

  dg->setOwner(root, b1);
  // Goes through the semantic-model setter although the link was made with setOwner. Both reach
  // the same link on a diagram, so the bridge is released too.
  dg->setOnlySemanticModel(root, TRAMEL::SemanticModelBridge());  // the full removeOwner
  EXPECT_FALSE(dg->hasOwner(root));
  EXPECT_FALSE(b1->hasContainerNIMBA(root));
}

TEST_F(ListEndTest, RollbackRestoresEdgeAndLists) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphNode a = node(root);
  TRAMEL::GraphNode b = node(root);
  e->setSrcElement(root, a);
  {
    // The move touches three records: the edge, a's list and b's list. The rollback has to restore
    // them together, or the edge would name a while b still listed it.
    NIMBA::Transaction t(root);
    e->setSrcElement(root, b);
    t.rollback();
  }
  EXPECT_EQ(e->getSrcElement(root), TRAMEL::GraphElement(a));
  EXPECT_EQ(outEdges(a, root), Edges{e.getIntf()});
  EXPECT_TRUE(outEdges(b, root).empty());
}

TEST_F(ListEndTest, EdgeAndContainmentLinksCountExactly) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphNode a = node(root);
  expectLinkCounts(
      e, a, [&] { e->setSrcElement(root, a); }, [&] { e->removeSrcElement(root); });
  model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  root = model.getDeviant();
  TRAMEL::GraphNode parent = node(root);
  TRAMEL::GraphNode inner = node(root);
  expectLinkCounts(
      inner, parent, [&] { inner->setContainer(root, parent); }, [&] { inner->removeContainer(root); });
}

}  // namespace
}  // namespace refstest
