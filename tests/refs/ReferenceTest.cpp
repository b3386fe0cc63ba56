// Single-valued reference ends: both ends kept in step, only-forms touching
// one end, cross-model refusal, per-deviant state, undo and reference counts.
#include "RefsFixture.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/SemanticModelBridge.h"

namespace refstest {
namespace {

// Exercises links between a bridge and the element or diagram that owns it, plus the refusals of
// edges and containers. A bridge has one container, seen through two ends: the graph-element end
// shows any owner, the diagram end only a Diagram. Tests therefore change the link from one side
// and read it from the other, and check that a former owner has let go. Own records in a second
// deviant reveal calls that wrote something. This text is the message part of the refusal; the
// refusal test adds the source path and line to it.
const char* const kCrossModel = "Cross-model bi-directional associations are currently disallowed!";

// ---------------------------------------------------------------- bridges and owners

TEST_F(RefsTest, SemanticModelMakesTheElementTheBridgesContainer) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  n->setSemanticModel(root, b);
  EXPECT_TRUE(n->hasSemanticModel(root));
  EXPECT_EQ(n->getSemanticModel(root).getIntf(), b.getIntf());
  EXPECT_TRUE(b->hasGraphElement(root));
  EXPECT_EQ(b->getGraphElement(root), TRAMEL::GraphElement(n));
  // The bridge does have a container, but a node is not a Diagram, so the diagram end reads as
  // empty.
  EXPECT_FALSE(b->hasDiagram(root));
  EXPECT_TRUE(b->getDiagram(root).isNull());

  // A second bridge replaces the first, which lets go of the element.
  TRAMEL::SemanticModelBridge b2 = bridge(root);
  n->setSemanticModel(root, b2);
  EXPECT_EQ(n->getSemanticModel(root), b2);
  EXPECT_FALSE(b->hasGraphElement(root));
  // Looks at the container itself, not at one of its typed views, so it also rules out a leftover
  // that neither view would show.
  EXPECT_FALSE(b->hasContainerNIMBA(root));
  EXPECT_EQ(b2->getGraphElement(root), TRAMEL::GraphElement(n));
}

TEST_F(RefsTest, OwnerIsSeenByBothBridgeEnds) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::SemanticModelBridge b1 = bridge(root);
  TRAMEL::SemanticModelBridge b2 = bridge(root);
  dg->setOwner(root, b1);
  EXPECT_EQ(dg->getOwner(root), b1);
  // On a diagram, owner and semantic model are two names for one link, so setting the owner is
  // visible through both getters.
  EXPECT_EQ(dg->getSemanticModel(root), b1);
  EXPECT_EQ(b1->getDiagram(root), dg);
  // A Diagram is also a graph element, which is why the same container appears at both bridge
  // ends.
  EXPECT_EQ(b1->getGraphElement(root), TRAMEL::GraphElement(dg));
  EXPECT_TRUE(b1->hasDiagram(root) && b1->hasGraphElement(root));

  dg->setOwner(root, b2);
  EXPECT_EQ(dg->getOwner(root), b2);
  EXPECT_FALSE(b1->hasDiagram(root) || b1->hasGraphElement(root));
  EXPECT_EQ(b2->getDiagram(root), dg);
}

TEST_F(RefsTest, ABridgeMovesFromOneOwnerToAnother) {
  TRAMEL::Diagram d1 = diagram(root);
  TRAMEL::Diagram d2 = diagram(root);
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);

  d2->setOwner(root, b);
  d1->setOwner(root, b);  // b leaves d2 through its diagram end
  EXPECT_FALSE(d2->hasOwner(root));
  EXPECT_EQ(d1->getOwner(root), b);
  EXPECT_EQ(b->getDiagram(root), d1);

  // The new owner is a node, so d1 must be released even though the call comes through the end
  // that does not know about diagrams. Afterwards b still has a container, but its diagram end is
  // empty.
  n->setSemanticModel(root, b);  // b leaves d1 through its graph-element end
  EXPECT_FALSE(d1->hasOwner(root));
  EXPECT_EQ(n->getSemanticModel(root), b);
  EXPECT_EQ(b->getGraphElement(root), TRAMEL::GraphElement(n));
  EXPECT_FALSE(b->hasDiagram(root));
}

TEST_F(RefsTest, BridgeEndsUpdateTheirOwners) {
  TRAMEL::Diagram d = diagram(root);
  TRAMEL::Diagram d2 = diagram(root);
  TRAMEL::GraphNode e = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);

  d2->setOwner(root, b);
  // The change starts at the bridge this time. Three objects are involved: d2 loses its owner, d
  // gains one, and b's container switches from d2 to d.
  b->setDiagram(root, d);
  EXPECT_FALSE(d2->hasOwner(root));
  EXPECT_EQ(d->getOwner(root), b);
  EXPECT_EQ(b->getDiagram(root), d);

  // The same container through the other end changes nothing.
  TRAMEL::SemanticModelBridge bo(b.getIntf(), other);
  // The diagram is passed as a graph element bound to other. It is the same object as the current
  // container, so neither side gets its own record.
  bo->setGraphElement(other, TRAMEL::GraphElement(TRAMEL::Diagram(d.getIntf(), other)));
  EXPECT_FALSE(hasOwnRecord(b, other));
  EXPECT_FALSE(hasOwnRecord(d, other));

  // Replaces a diagram by a node through the general end, so the old diagram's owner field has to
  // be cleared as well.
  b->setGraphElement(root, e);
  EXPECT_FALSE(d->hasOwner(root));
  EXPECT_EQ(e->getSemanticModel(root), b);
  EXPECT_EQ(b->getGraphElement(root), TRAMEL::GraphElement(e));

  b->removeGraphElement(root);
  EXPECT_FALSE(e->hasSemanticModel(root));
  EXPECT_FALSE(b->hasContainerNIMBA(root));
}

// A bridge owned by a plain graph element that moves to a Diagram, through
// either side, leaves no element behind that still names it.
TEST_F(RefsTest, ABridgeLeavingAGraphElementForADiagramReleasesTheElement) {
  TRAMEL::Diagram d = diagram(root);
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  n->setSemanticModel(root, b);
  // The old container is a node, which the diagram end cannot show. The setter has to release
  // whatever the container is, or n would go on naming b.
  b->setDiagram(root, d);
  EXPECT_FALSE(n->hasSemanticModel(root));
  EXPECT_EQ(d->getOwner(root), b);
  EXPECT_EQ(b->getGraphElement(root), TRAMEL::GraphElement(d));

  TRAMEL::Diagram d2 = diagram(root);
  TRAMEL::SemanticModelBridge b2 = bridge(root);
  n->setSemanticModel(root, b2);
  // Same move, started from the diagram: n must let go of b2 although the call mentions neither n
  // nor its semantic model.
  d2->setOwner(root, b2);
  EXPECT_FALSE(n->hasSemanticModel(root));
  EXPECT_EQ(b2->getDiagram(root), d2);

  n->setSemanticModel(root, b2);
  // The container is the node n here, since the line above took b2 away from d2. Removing through
  // the diagram end still empties the container and releases n.
  b2->removeDiagram(root);
  EXPECT_FALSE(n->hasSemanticModel(root));
  EXPECT_FALSE(b2->hasContainerNIMBA(root));
}

TEST_F(RefsTest, OnlyFormsTouchOneEnd) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::SemanticModelBridge b = bridge(root);

  // Builds the link one end at a time. After this line n names b while b has no container; the
  // matching call on b completes the pair.
  n->setOnlySemanticModel(root, b);
  EXPECT_EQ(n->getSemanticModel(root), b);
  EXPECT_FALSE(b->hasGraphElement(root));
  b->setOnlyGraphElement(root, n);
  EXPECT_EQ(b->getGraphElement(root), TRAMEL::GraphElement(n));

  // Leaves the link half open on purpose: b still names n until its own end is cleared below.
  n->removeOnlySemanticModel(root);
  EXPECT_FALSE(n->hasSemanticModel(root));
  EXPECT_TRUE(b->hasGraphElement(root));
  // removeOnlyDiagram clears the container whatever it is.
  b->removeOnlyDiagram(root);
  EXPECT_FALSE(b->hasGraphElement(root));

  // setOnlyOwner with an empty handle releases the old bridge and empties
  // the field; setOnlyDiagram with an empty handle is the full remove.
  dg->setOwner(root, b);
  dg->setOnlyOwner(root, TRAMEL::SemanticModelBridge());
  EXPECT_FALSE(dg->hasOwner(root));
  EXPECT_FALSE(b->hasDiagram(root));
  dg->setOwner(root, b);
  b->setOnlyDiagram(root, TRAMEL::Diagram());
  EXPECT_FALSE(dg->hasOwner(root));
  EXPECT_FALSE(b->hasDiagram(root));
}

TEST_F(RefsTest, RemoveOnlyWritesEvenAnEmptyEnd) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphEdge eo(e.getIntf(), other);
  // The edge has no source, yet the call gives it its own record in other. A removal of this kind
  // is a write even when the value stays empty.
  eo->removeOnlySrcElement(other);
  EXPECT_TRUE(hasOwnRecord(e, other));
  EXPECT_FALSE(eo->hasSrcElement(other));
}

TEST_F(RefsTest, UnchangedReferenceSetTakesNoWriteState) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  n->setSemanticModel(root, b);
  TRAMEL::GraphNode no(n.getIntf(), other);
  // The same bridge bound to any deviant of its model is the same value.
  no->setSemanticModel(other, b);
  no->setOnlySemanticModel(other, TRAMEL::SemanticModelBridge(b.getIntf(), other));
  EXPECT_FALSE(hasOwnRecord(n, other));
  EXPECT_FALSE(hasOwnRecord(b, other));
  // Repeats the check in the root, where the objects already have records, so it watches for a
  // write instead of for a new record.
  EXPECT_FALSE(writes(n, root, [&] { n->setSemanticModel(root, b); }));
  EXPECT_FALSE(writes(b, root, [&] { b->setGraphElement(root, n); }));
}

TEST_F(RefsTest, ObjectAbsentInTheDeviantIsNotValid) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  // The only-form is used so that n names b while b has no link back.
  n->setOnlySemanticModel(root, b);
  // Takes b's state out of the root while n still holds its pointer. From here n reports no
  // semantic model, yet the getter still returns that same pointer.
  b->internal_destroyDeviation(root);
  EXPECT_FALSE(n->hasSemanticModel(root));
  EXPECT_EQ(n->getSemanticModel(root).getIntf(), b.getIntf());
  // A not-valid value is never refused; set then removes.
  n->setSemanticModel(root, b);
  EXPECT_TRUE(n->getSemanticModel(root).isNull());
}

// ---------------------------------------------------------------- cross-model refusal

TEST_F(RefsTest, CrossModelValuesAreRefusedBeforeAnyChange) {
  NIMBA::Model otherModel = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant far = otherModel.getDeviant();
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphNode n = node(root);
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  TRAMEL::GraphNode farNode = TRAMEL::GraphNode::create(otherModel);
  TRAMEL::Diagram farDiagram = TRAMEL::Diagram::create(otherModel);
  TRAMEL::SemanticModelBridge farBridge = TRAMEL::SemanticModelBridge::create(otherModel);
  // Gives n and b an existing link, so a setter that released the old value before refusing the
  // new one would be caught in the loop.
  n->setSemanticModel(root, b);

  // One row per setter under test, with the source path and line its failure text must carry. The
  // first row, for example, expects the message with GraphEdgeImpl and 720. The numbers are
  // compared literally, so a change to a reported line needs the same change here.
  struct Case {
    const char* path;
    int line;
    std::function<void()> call;
  } const cases[] = {
      {"TRAMEL/NSImplementation/GraphEdgeImpl", 720, [&] { e->setSrcElement(root, farNode); }},
      {"TRAMEL/NSImplementation/GraphEdgeImpl", 748, [&] { e->setOnlySrcElement(root, farNode); }},
      {"TRAMEL/NSImplementation/GraphEdgeImpl", 824, [&] { e->setDstElement(root, farNode); }},
      {"TRAMEL/NSImplementation/GraphEdgeImpl", 852, [&] { e->setOnlyDstElement(root, farNode); }},
      {"TRAMEL/NSImplementation/GraphElementImpl", 694, [&] { n->setSemanticModel(root, farBridge); }},
      {"TRAMEL/NSImplementation/GraphElementImpl", 722, [&] { n->setOnlySemanticModel(root, farBridge); }},
      {"TRAMEL/NSImplementation/DiagramImpl", 801, [&] { dg->setOwner(root, farBridge); }},
      {"TRAMEL/NSImplementation/DiagramImpl", 832, [&] { dg->setOnlyOwner(root, farBridge); }},
      {"TRAMEL/NSImplementation/DiagramImpl", 609, [&] { dg->setSemanticModel(root, farBridge); }},
      {"TRAMEL/NSImplementation/DiagramImpl", 619, [&] { dg->setOnlySemanticModel(root, farBridge); }},
      {"TRAMEL/NSImplementation/DiagramElementImpl", 118, [&] { n->setContainer(root, farNode); }},
      {"TRAMEL/NSImplementation/DiagramElementImpl", 138, [&] { n->setOnlyContainer(root, farNode); }},
      {"TRAMEL/NSImplementation/SemanticModelBridgeImpl", 458, [&] { b->setDiagram(root, farDiagram); }},
      {"TRAMEL/NSImplementation/SemanticModelBridgeImpl", 478, [&] { b->setOnlyDiagram(root, farDiagram); }},
      {"TRAMEL/NSImplementation/SemanticModelBridgeImpl", 549, [&] { b->setGraphElement(root, farNode); }},
      {"TRAMEL/NSImplementation/SemanticModelBridgeImpl", 569, [&] { b->setOnlyGraphElement(root, farNode); }},
  };
  // The rows share one set of objects without a reset between them. That works because a refused
  // call must leave everything as it was, and the checks after each call confirm it before the
  // next row runs.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + ":" + std::to_string(c.line));
    EXPECT_EQ(thrownText(c.call), failureText(kCrossModel, c.path, c.line));
    EXPECT_TRUE(e->getSrcElement(root).isNull() && e->getDstElement(root).isNull());
    EXPECT_EQ(n->getSemanticModel(root), b);
    EXPECT_EQ(b->getGraphElement(root), TRAMEL::GraphElement(n));
    EXPECT_FALSE(dg->hasOwner(root) || n->hasContainer(root));
    // The far objects are checked too, in their own deviant, because a half-made link could also
    // show on that side.
    EXPECT_FALSE(farBridge->hasContainerNIMBA(far) || farNode->hasSemanticModel(far));
  }
  otherModel->destroyModel();
}

// ---------------------------------------------------------------- deviants, undo, counts

TEST_F(RefsTest, LinksAreIsolatedPerDeviant) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  TRAMEL::GraphNode no(n.getIntf(), other);
  // Both handles are bound to other and the link is made there, so the root must keep reading no
  // link at either end.
  no->setSemanticModel(other, TRAMEL::SemanticModelBridge(b.getIntf(), other));
  EXPECT_TRUE(no->hasSemanticModel(other));
  // The getter yields a graph-element pointer while n yields a node pointer; the cast brings both
  // to one type, so object identity is compared.
  EXPECT_EQ(TRAMEL::SemanticModelBridge(b.getIntf(), other)->getGraphElement(other).getIntf(),
            static_cast<TRAMEL::NSInterface::GraphElementIntf*>(n.getIntf()));
  EXPECT_FALSE(n->hasSemanticModel(root));
  EXPECT_FALSE(b->hasGraphElement(root));
  // The opposite object was read and written in the deviant of the call.
  EXPECT_TRUE(hasOwnRecord(b, other));
}

TEST_F(RefsTest, RollbackAndUndoRestoreBothEnds) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::SemanticModelBridge b1 = bridge(root);
  TRAMEL::SemanticModelBridge b2 = bridge(root);
  dg->setOwner(root, b1);
  {
    NIMBA::Transaction t(root);
    // Writes three objects: dg changes its owner, b1 loses its container and b2 gains one. The
    // checks after the rollback cover all three.
    dg->setOwner(root, b2);
    t.rollback();
  }
  EXPECT_EQ(dg->getOwner(root), b1);
  EXPECT_EQ(b1->getDiagram(root), dg);
  EXPECT_FALSE(b2->hasContainerNIMBA(root));

  {
    NIMBA::Transaction t(root);
    dg->setOwner(root, b2);
    t.commit();
  }
  EXPECT_EQ(b2->getDiagram(root), dg);
  // Undoes the committed move as a whole. The first setOwner was made before this transaction, so
  // b1 is the owner again, not an empty value.
  NIMBA::Transaction::undo(root);
  EXPECT_EQ(dg->getOwner(root), b1);
  EXPECT_EQ(b1->getDiagram(root), dg);
  EXPECT_FALSE(b2->hasDiagram(root));
  // Replays the same move, so b1 has to let go of the diagram a second time.
  NIMBA::Transaction::redo(root);
  EXPECT_EQ(dg->getOwner(root), b2);
  EXPECT_FALSE(b1->hasDiagram(root));
}

// Each end holds one reference on the other, whichever forms made the link.
TEST_F(RefsTest, ReferenceCountsAreExact) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  expectLinkCounts(
      n, b, [&] { n->setSemanticModel(root, b); },
      [&] {
        n->removeOnlySemanticModel(root);
        b->removeOnlyGraphElement(root);
      });
}

}  // namespace
}  // namespace refstest
