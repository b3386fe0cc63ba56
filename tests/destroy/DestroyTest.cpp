// destroy, unlinkAssociations and destroyWithContents of the implementation
// objects.
#include "DestroyFixture.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/NSImplementation/FactoryImpl.h"
#include "TRAMEL/SemanticModelBridge.h"
#include "TRAMEL/TestStubModel.h"

namespace destroytest {
namespace {

using TRAMEL::Diagram;
using TRAMEL::ElementTag;
using TRAMEL::GraphEdge;
using TRAMEL::GraphElement;
using TRAMEL::GraphNode;
using TRAMEL::SemanticModelBridge;
using TRAMEL::TestStubModel;
typedef std::vector<std::string> Log;

TEST_F(DestroyTest, AnAbsentObjectIsLeftAlone) {
  // Made in d only: absent in the root deviant.
  Deviant d = model->createDeviant();
  ElementTag onlyInD = make<ElementTag>(d);
  stereotype(onlyInD, d, "s");
  onlyInD->destroy(root);
  EXPECT_EQ(nullptr, ownEntry(onlyInD, root));  // no record made for it
  EXPECT_TRUE(valid(onlyInD, d));
  EXPECT_TRUE(callLog().empty());

  // Destroyed once: a second destroy changes nothing.
  ElementTag t = make<ElementTag>(root);
  t->destroy(root);
  EXPECT_EQ(Deviant::InvalidObject, ownEntry(t, root));
  callLog().clear();
  t->destroy(root);
  EXPECT_EQ(Deviant::InvalidObject, ownEntry(t, root));
  EXPECT_FALSE(listed(t, root));

  // The writability check comes first: an absent object in a read-only
  // deviant is still refused while NIMBA's assertions are on.
  ASSERT_TRUE(NIMBA::DeviantAssertions::sAssertionsEnabled);
  root.setReadOnly(true);
  EXPECT_THROW(t->destroy(root), NIMBA::Exception);
  root.setReadOnly(false);
}

TEST_F(DestroyTest, TheObjectLeavesTheObjectListAndIsAbsentInThatDeviantOnly) {
  ElementTag t = make<ElementTag>(root);
  state(t, root)->setName(root, NIMBA::String(u"root name"));
  Deviant own = model->createDeviant();     // holds a record of its own
  Deviant shares = model->createDeviant();  // reads the root's
  Deviant other = model->createDeviant();   // where it is destroyed first
  state(t, own)->setName(own, NIMBA::String(u"own name"));

  t->destroy(other);
  EXPECT_EQ(Deviant::InvalidObject, ownEntry(t, other));
  EXPECT_FALSE(listed(t, other));
  EXPECT_TRUE(valid(t, root));
  EXPECT_TRUE(listed(t, root));
  EXPECT_TRUE(valid(t, own));
  EXPECT_TRUE(valid(t, shares));

  t->destroy(root);
  EXPECT_FALSE(valid(t, root));
  EXPECT_FALSE(listed(t, root));
  EXPECT_FALSE(valid(t, shares));  // falls back on the root
  ASSERT_TRUE(valid(t, own));      // keeps its record unchanged
  EXPECT_EQ(NIMBA::String(u"own name"), t.getIntf()->getReadDeviantI(own, t.getIntf())->getName(own));
}

TEST_F(DestroyTest, UnlinkInADeviantWithoutARecordGivesItOne) {
  TestStubModel stub = make<TestStubModel>(root);
  Deviant d = model->createDeviant();
  stub->unlinkAssociations(d);
  EXPECT_TRUE(Deviant::isRecord(ownEntry(stub, d)));
  // Absent: nothing is read or written.
  Deviant gone = model->createDeviant();
  stub.getIntf()->internal_destroyDeviation(gone);
  stub->unlinkAssociations(gone);
  EXPECT_EQ(Deviant::InvalidObject, ownEntry(stub, gone));
}

// A diagram with an owner, two owned tags and two nodes, the first with a
// bridge and a node inside; every object carries a stereotype of its name.
class DiagramTreeTest : public DestroyTest {
 protected:
  void SetUp() override {
    DestroyTest::SetUp();
    diagram = make<Diagram>(root);
    owner = make<SemanticModelBridge>(root);
    tag1 = make<ElementTag>(root);
    tag2 = make<ElementTag>(root);
    node1 = make<GraphNode>(root);
    node2 = make<GraphNode>(root);
    inner = make<GraphNode>(root);
    bridge1 = make<SemanticModelBridge>(root);
    own(diagram, owner, root);
    ownTag(diagram, tag1, root);
    ownTag(diagram, tag2, root);
    contain(diagram, node1, root);
    contain(diagram, node2, root);
    contain(node1, inner, root);
    bridge(node1, bridge1, root);
    stereotype(owner, root, "owner");
    stereotype(tag1, root, "tag1");
    stereotype(tag2, root, "tag2");
    stereotype(node1, root, "node1");
    stereotype(node2, root, "node2");
    stereotype(inner, root, "inner");
    stereotype(bridge1, root, "bridge1");
    stereotype(diagram, root, "diagram");
  }
  std::vector<ClassObjectIntf*> all() const {
    return {diagram.getIntf(), owner.getIntf(), tag1.getIntf(),  tag2.getIntf(),
            node1.getIntf(),   node2.getIntf(), inner.getIntf(), bridge1.getIntf()};
  }
  // The log entries of one kind ("unlink:" or "destroy:"), kind dropped.
  static Log logged(const std::string& kind) {
    Log out;
    for (const std::string& entry : callLog())
      if (entry.rfind(kind, 0) == 0) out.push_back(entry.substr(kind.size()));
    return out;
  }

  // Owner, owned tags, contained elements, the diagram's own stereotypes;
  // a node's contents and bridge before its stereotypes.
  const Log kDepthFirst{"owner", "tag1", "tag2", "inner", "bridge1", "node1", "node2", "diagram"};

  Diagram diagram;
  SemanticModelBridge owner, bridge1;
  ElementTag tag1, tag2;
  GraphNode node1, node2, inner;
};

TEST_F(DiagramTreeTest, UnlinkHandsTheCallDownTheCompositionDepthFirst) {
  diagram->unlinkAssociations(root);
  EXPECT_EQ(kDepthFirst, logged("unlink:"));
  EXPECT_TRUE(logged("destroy:").empty());
  // Nothing is destroyed and the composite ends stay.
  for (ClassObjectIntf* o : all()) EXPECT_TRUE(o->deviant_isValid(root)) << o->getLumoName(false);
  EXPECT_EQ(2u, state(diagram, root)->getContained(root).size());
  EXPECT_EQ(2u, state(diagram, root)->getOwnedTags(root).size());
  EXPECT_EQ(owner, state(diagram, root)->getOwner(root));
}

TEST_F(DiagramTreeTest, DestroyingADiagramDestroysItsTagsAndElementsDepthFirst) {
  diagram->destroy(root);
  EXPECT_EQ(kDepthFirst, logged("unlink:"));
  EXPECT_EQ(kDepthFirst, logged("destroy:"));
  for (ClassObjectIntf* o : all()) {
    EXPECT_FALSE(o->deviant_isValid(root)) << o->getLumoName(false);
    EXPECT_FALSE(model->containsObject(root, o)) << o->getLumoName(false);
  }
}

TEST_F(DiagramTreeTest, DestroyingInAnotherDeviantLeavesTheRootAsItWas) {
  Deviant d = model->createDeviant();
  diagram->destroy(d);
  for (ClassObjectIntf* o : all()) {
    EXPECT_FALSE(o->deviant_isValid(d)) << o->getLumoName(false);
    EXPECT_TRUE(o->deviant_isValid(root)) << o->getLumoName(false);
    EXPECT_TRUE(model->containsObject(root, o)) << o->getLumoName(false);
  }
  EXPECT_EQ(2u, state(diagram, root)->getContained(root).size());
  EXPECT_EQ(owner, state(diagram, root)->getOwner(root));
}

// Three levels, branching at each, with bridges and tags below the top: both
// passes finish each part (its parts, its bridge, its stereotypes) before
// its owner's next part, and every part's links are cut.
TEST_F(DestroyTest, BothPassesWalkABranchingTreeDepthFirst) {
  GraphNode top = make<GraphNode>(root), left = make<GraphNode>(root), right = make<GraphNode>(root);
  GraphNode leftA = make<GraphNode>(root), leftB = make<GraphNode>(root), rightA = make<GraphNode>(root);
  SemanticModelBridge leftBridge = make<SemanticModelBridge>(root), topBridge = make<SemanticModelBridge>(root);
  ElementTag tag = make<ElementTag>(root);
  contain(top, left, root);
  contain(top, right, root);
  contain(left, leftA, root);
  contain(left, leftB, root);
  contain(right, rightA, root);
  bridge(left, leftBridge, root);
  bridge(top, topBridge, root);
  for (const GraphNode& tagged : {leftB, rightA}) {
    state(tagged, root)->getTags(root).push_back(tag);
    state(tag, root)->getElements(root).push_back(TRAMEL::DiagramElement(tagged));
  }
  stereotype(top, root, "top");
  stereotype(left, root, "left");
  stereotype(right, root, "right");
  stereotype(leftA, root, "leftA");
  stereotype(leftB, root, "leftB");
  stereotype(rightA, root, "rightA");
  stereotype(leftBridge, root, "leftBridge");
  stereotype(topBridge, root, "topBridge");
  top->destroy(root);
  const Log order{"leftA", "leftB", "leftBridge", "left", "rightA", "right", "topBridge", "top"};
  Log expected;
  for (const std::string& name : order) expected.push_back("unlink:" + name);
  for (const std::string& name : order) expected.push_back("destroy:" + name);
  EXPECT_EQ(expected, callLog());
  for (ClassObjectIntf* o :
       {top.getIntf(), left.getIntf(), right.getIntf(), leftA.getIntf(), leftB.getIntf(), rightA.getIntf()})
    EXPECT_FALSE(o->deviant_isValid(root));
  EXPECT_TRUE(valid(tag, root));
  EXPECT_TRUE(tag->getElementsWithoutAssociation(root).empty());
}

TEST_F(DestroyTest, LinksToObjectsNotOwnedAreCutOnBothEnds) {
  GraphNode a = make<GraphNode>(root), b = make<GraphNode>(root);
  GraphEdge out = make<GraphEdge>(root), loop = make<GraphEdge>(root), between = make<GraphEdge>(root);
  ElementTag t = make<ElementTag>(root);
  GraphNode c = make<GraphNode>(root);
  connect(out, a, b, root);
  connect(loop, a, a, root);
  connect(between, b, c, root);
  state(a, root)->getEdges(root).push_back(between);  // listed, but ends elsewhere
  tag(a, t, root);
  tag(b, t, root);

  a->destroy(root);
  EXPECT_FALSE(valid(a, root));
  EXPECT_FALSE(out->hasSrcElement(root));
  EXPECT_EQ(GraphElement(b), out->getDstElement(root));
  EXPECT_FALSE(loop->hasSrcElement(root));
  EXPECT_FALSE(loop->hasDstElement(root));
  EXPECT_EQ(GraphElement(b), between->getSrcElement(root));
  EXPECT_EQ(GraphElement(c), between->getDstElement(root));
  EXPECT_TRUE(valid(out, root));
  EXPECT_TRUE(valid(t, root));
  EXPECT_EQ((std::vector<TRAMEL::DiagramElement>{b}), NIMBA::toVector(t->getElementsWithoutAssociation(root)));
}

TEST_F(DestroyTest, AnEdgeLeavesTheEdgeListsOfItsEnds) {
  GraphNode a = make<GraphNode>(root), b = make<GraphNode>(root);
  GraphEdge e = make<GraphEdge>(root), other = make<GraphEdge>(root);
  connect(e, a, b, root);
  connect(other, a, b, root);
  e->destroy(root);
  EXPECT_EQ((std::vector<GraphEdge>{other}), NIMBA::toVector(a->getEdgesWithoutAssociation(root)));
  EXPECT_EQ((std::vector<GraphEdge>{other}), NIMBA::toVector(b->getEdgesWithoutAssociation(root)));
  EXPECT_TRUE(valid(a, root));
  EXPECT_TRUE(valid(b, root));
}

TEST_F(DestroyTest, ATagLeavesTheTagListsOfItsElements) {
  GraphNode a = make<GraphNode>(root);
  ElementTag t = make<ElementTag>(root), kept = make<ElementTag>(root);
  tag(a, t, root);
  tag(a, kept, root);
  t->destroy(root);
  EXPECT_EQ((std::vector<ElementTag>{kept}), NIMBA::toVector(a->getTagsWithoutAssociation(root)));
}

TEST_F(DestroyTest, AContainedNodeDestroyedDirectlyLeavesItsContainer) {
  GraphNode box = make<GraphNode>(root), x = make<GraphNode>(root), y = make<GraphNode>(root);
  contain(box, x, root);
  contain(box, y, root);
  x->destroy(root);
  EXPECT_FALSE(valid(x, root));
  EXPECT_TRUE(valid(box, root));
  EXPECT_EQ((std::vector<TRAMEL::DiagramElement>{y}), NIMBA::toVector(state(box, root)->getContained(root)));
  EXPECT_EQ(box.getIntf(), state(y, root)->getContainerNIMBA(root).getIntf());
}

// Raw contained lists can be written into a ring (the container ends are
// not consulted there); the passes still visit each object once and end.
TEST_F(DestroyTest, ContainedListsThatLeadBackToTheirOwnerEndThePasses) {
  GraphNode a = make<GraphNode>(root), b = make<GraphNode>(root), self = make<GraphNode>(root);
  a->getContainedWithoutAssociation(root).push_back(b);
  b->getContainedWithoutAssociation(root).push_back(a);
  self->getContainedWithoutAssociation(root).push_back(self);
  a->destroy(root);
  EXPECT_FALSE(valid(a, root));
  EXPECT_FALSE(valid(b, root));
  self->destroy(root);
  EXPECT_FALSE(valid(self, root));
}

TEST_F(DestroyTest, AFailingStepInsideAGuardDoesNotStopThePass) {
  // A stereotype that refuses to unlink ends the stereotype step only: the
  // edge and tag steps after it still cut the node's links.
  GraphNode node = make<GraphNode>(root);
  ElementTag t1 = make<ElementTag>(root);
  node->getTags(root).push_back(t1);
  stereotype(node, root, "refuses", FakeStereotype::UNLINK_THROWS);
  stereotype(node, root, "second");
  node->destroy(root);
  EXPECT_EQ((Log{"unlink:refuses", "destroy:refuses", "destroy:second"}), callLog());
  EXPECT_FALSE(valid(node, root));
  EXPECT_FALSE(listed(node, root));
  EXPECT_TRUE(t1->getElementsWithoutAssociation(root).empty());

  // A part whose own pass fails: the next part is still destroyed and the
  // owner completes.
  callLog().clear();
  ElementTag t = make<ElementTag>(root);
  stereotype(t, root, "fails", FakeStereotype::DESTROY_THROWS);
  stereotype(t, root, "after");
  t->destroy(root);
  EXPECT_EQ((Log{"unlink:fails", "unlink:after", "destroy:fails", "destroy:after"}), callLog());
  EXPECT_FALSE(valid(t, root));
}

TEST_F(DestroyTest, AFailureOfAnotherKindLeavesThePass) {
  TestStubModel stub = make<TestStubModel>(root);
  stereotype(stub, root, "throws", FakeStereotype::UNLINK_THROWS_OTHER);
  EXPECT_THROW(stub->destroy(root), std::runtime_error);
  EXPECT_TRUE(valid(stub, root));
  EXPECT_TRUE(listed(stub, root));
}

TEST_F(DestroyTest, AnObjectWithoutAModelInTheDeviantIsRefusedBeforeItsStateGoes) {
  ElementTag t = make<ElementTag>(root);
  stereotype(t, root, "s");
  state(t, root)->setModelNIMBA(root, NIMBA::Model());
  try {
    t->destroy(root);
    FAIL() << "no failure";
  } catch (const NIMBA::Exception& e) {
    EXPECT_EQ(
        "Assertion failed: Cannot access NULL ref. Use isValid() before calling methods at "
        "src/nimba/export/include/nimba/NIMBA/Model_h:84: ",
        e.getText());
  }
  EXPECT_TRUE(valid(t, root));
  EXPECT_TRUE(callLog().empty());  // refused before anything was cut
}

TEST_F(DestroyTest, AFactoryLeavesItsModel) {
  TRAMEL::Factory factory(new FactoryImpl(model), root);
  ASSERT_TRUE(valid(factory, root));
  factory->destroy(root);
  EXPECT_FALSE(valid(factory, root));
  EXPECT_FALSE(model->isModelDestroyed());
}

TEST_F(DestroyTest, UndoOfADestroyingTransactionBringsEverythingBack) {
  ElementTag t = make<ElementTag>(root);
  TestStubModel stub = make<TestStubModel>(root);
  state(t, root)->setName(root, NIMBA::String(u"kept"));
  {
    NIMBA::Transaction tx(root);
    t->destroy(root);
    stub->destroy(root);
    tx.commit();
  }
  EXPECT_FALSE(valid(t, root));
  EXPECT_FALSE(listed(stub, root));
  ASSERT_TRUE(root.canUndo());
  root.undo();
  EXPECT_TRUE(valid(t, root));
  EXPECT_TRUE(valid(stub, root));
  EXPECT_TRUE(listed(t, root));
  EXPECT_TRUE(listed(stub, root));
  EXPECT_EQ(NIMBA::String(u"kept"), t.getIntf()->getReadDeviantI(root, t.getIntf())->getName(root));
  root.redo();
  EXPECT_FALSE(valid(t, root));

  // A rolled-back destroy leaves nothing changed.
  TestStubModel other = make<TestStubModel>(root);
  {
    NIMBA::Transaction tx(root);
    other->destroy(root);
  }
  EXPECT_TRUE(valid(other, root));
  EXPECT_TRUE(listed(other, root));
}

TEST_F(DestroyTest, StereotypeInstancesAreLetGoWithTheObject) {
  TestStubModel stub = make<TestStubModel>(root);
  stereotype(stub, root, "a");
  stereotype(stub, root, "b");
  EXPECT_EQ(2, FakeStereotype::live());
  const int held = stub.getIntf()->numRef();
  stub->destroy(root);
  EXPECT_EQ(0, FakeStereotype::live());           // the stereotype list let them go
  EXPECT_EQ(held - 1, stub.getIntf()->numRef());  // the object list let go
}

}  // namespace
}  // namespace destroytest

namespace destroytest {
namespace {

// A diagram built with the accessors: an owner, an owned tag and a node
// inside; the node carries a tag it does not own and is the source of an
// edge to a node outside the diagram.
class LinkedWorldTest : public DestroyTest {
 protected:
  void SetUp() override {
    DestroyTest::SetUp();
    diagram = Diagram::create(model);
    owner = SemanticModelBridge::create(model);
    owned = ElementTag::create(model);
    inside = GraphNode::create(model);
    outside = GraphNode::create(model);
    edge = GraphEdge::create(model);
    loose = ElementTag::create(model);
    diagram->setOwner(root, owner);
    diagram->getOwnedTags(root).push_back(owned);
    diagram->getContained(root).push_back(inside);
    inside->getTags(root).push_back(loose);
    edge->setSrcElement(root, inside);
    edge->setDstElement(root, outside);
  }
  std::vector<ClassObjectIntf*> destroyed() const {
    return {diagram.getIntf(), owner.getIntf(), owned.getIntf(), inside.getIntf()};
  }
  // The world as SetUp built it, read through the accessors.
  void expectLinked() {
    for (ClassObjectIntf* o : destroyed()) {
      EXPECT_TRUE(o->deviant_isValid(root)) << o->getLumoName(false);
      EXPECT_TRUE(model->containsObject(root, o)) << o->getLumoName(false);
    }
    EXPECT_EQ(owner, diagram->getOwner(root));
    EXPECT_EQ(TRAMEL::Diagram(diagram), owner->getDiagram(root));
    EXPECT_EQ((std::vector<ElementTag>{owned}), NIMBA::toVector(diagram->getOwnedTagsWithoutAssociation(root)));
    EXPECT_EQ((std::vector<TRAMEL::DiagramElement>{inside}),
              NIMBA::toVector(diagram->getContainedWithoutAssociation(root)));
    EXPECT_EQ(GraphElement(diagram), inside->getContainer(root));
    EXPECT_EQ((std::vector<TRAMEL::DiagramElement>{inside}),
              NIMBA::toVector(loose->getElementsWithoutAssociation(root)));
    EXPECT_EQ(GraphElement(inside), edge->getSrcElement(root));
    EXPECT_EQ((std::vector<GraphEdge>{edge}), NIMBA::toVector(inside->getOutEdgesWithoutAssociation(root)));
  }

  Diagram diagram;
  SemanticModelBridge owner;
  ElementTag owned, loose;
  GraphNode inside, outside;
  GraphEdge edge;
};

TEST_F(LinkedWorldTest, LinksToObjectsNotOwnedAreCutAndTheirReferencesReleased) {
  expectLinked();
  diagram->destroy(root);
  for (ClassObjectIntf* o : destroyed()) {
    EXPECT_FALSE(o->deviant_isValid(root)) << o->getLumoName(false);
    EXPECT_FALSE(model->containsObject(root, o)) << o->getLumoName(false);
    EXPECT_EQ(1, o->numRef()) << o->getLumoName(false);  // the test's handle only
  }
  // What the diagram did not own survives, without its links into it.
  EXPECT_TRUE(valid(edge, root));
  EXPECT_TRUE(valid(loose, root));
  EXPECT_TRUE(valid(outside, root));
  EXPECT_FALSE(edge->hasSrcElement(root));
  EXPECT_EQ(GraphElement(outside), edge->getDstElement(root));
  EXPECT_EQ((std::vector<GraphEdge>{edge}), NIMBA::toVector(outside->getInEdgesWithoutAssociation(root)));
  EXPECT_TRUE(loose->getElementsWithoutAssociation(root).empty());
}

TEST_F(LinkedWorldTest, UndoOfTheDestroyingTransactionBringsEverythingBack) {
  {
    NIMBA::Transaction tx(root);
    diagram->destroy(root);
    tx.commit();
  }
  ASSERT_FALSE(valid(diagram, root));
  root.undo();
  expectLinked();
  root.redo();
  EXPECT_FALSE(valid(inside, root));
  EXPECT_FALSE(edge->hasSrcElement(root));
}

TEST_F(LinkedWorldTest, DestroyingInADeviantLeavesTheOtherDeviantsAlone) {
  Deviant d = model->createDeviant();
  diagram->destroy(d);
  for (ClassObjectIntf* o : destroyed()) EXPECT_FALSE(o->deviant_isValid(d)) << o->getLumoName(false);
  EXPECT_FALSE(edge->hasSrcElement(d));
  EXPECT_TRUE(loose->getElementsWithoutAssociation(d).empty());
  expectLinked();
}

}  // namespace
}  // namespace destroytest
