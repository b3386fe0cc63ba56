// The long creation forms: the required properties set through the ordinary
// setters, with their association rules.
#include "CreateFixture.h"
#include "TRAMEL/CoreSemanticModelBridge.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/Factory.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/SemanticModelBridge.h"
#include "TRAMEL/TerminalNode.h"

namespace createtest {
namespace {

// The long forms take the required properties after the model, or after the id. These tests check
// both ends of each link, since setting one side has to update the other.
class LongFormTest : public CreateTest {
 protected:
  // Gives a new bridge in the root on each call. Elements need separate ones, because a bridge
  // refers back to a single graph element.
  TRAMEL::SemanticModelBridge bridge() { return TRAMEL::SemanticModelBridge::create(model); }
};

// The ends may be of different element classes. Only the edge is told of its ends and bridge; the
// back references come from the setters.
TEST_F(LongFormTest, EdgeJoinsItsEndsAndTakesItsBridge) {
  TRAMEL::GraphNode src = TRAMEL::GraphNode::create(model);
  TRAMEL::TerminalNode dst = TRAMEL::TerminalNode::create(model);
  TRAMEL::SemanticModelBridge b = bridge();
  TRAMEL::GraphEdge edge = TRAMEL::GraphEdge::create(model, src, dst, b, NIMBA::Boolean(true));
  ASSERT_TRUE(edge.isValid());
  EXPECT_EQ(src.getIntf(), edge->getSrcElement(root).getIntf());
  EXPECT_EQ(dst.getIntf(), edge->getDstElement(root).getIntf());
  EXPECT_EQ(b.getIntf(), edge->getSemanticModel(root).getIntf());
  EXPECT_TRUE(edge->isVisible(root).value());
  // The bridge has the edge as its container.
  EXPECT_EQ(edge.getIntf(), b->getGraphElement(root).getIntf());
  EXPECT_TRUE(listed(edge, root));

  // Counted: the model's list, the edge lists of both ends and the bridge's
  // container; the bridge by the list and the edge.
  TRAMEL::NSInterface::GraphEdgeIntf* edgeObject = edge.getIntf();
  TRAMEL::NSInterface::SemanticModelBridgeIntf* bridgeObject = b.getIntf();
  // Both handles are cleared so that the counts show the references held inside the model alone.
  // With the edge handle still in place, the edge would count 5 instead of 4.
  edge = TRAMEL::GraphEdge();
  b = TRAMEL::SemanticModelBridge();
  EXPECT_EQ(4, edgeObject->numRef());
  EXPECT_EQ(2, bridgeObject->numRef());
}

// One class is created with a chosen id and the visibility values differ, so a form that ignored
// its argument and used a fixed value would show up.
TEST_F(LongFormTest, ElementFormsSetBridgeAndVisibility) {
  TRAMEL::SemanticModelBridge b1 = bridge(), b2 = bridge(), b3 = bridge();
  TRAMEL::GraphElement element = TRAMEL::GraphElement::create(model, b1, NIMBA::Boolean(true));
  // The id comes right after the model and before the properties. It is wrapped in Integer, as the
  // bridge and the flag are passed in their own types.
  TRAMEL::GraphNode node = TRAMEL::GraphNode::createWithId(model, NIMBA::Integer(500), b2, NIMBA::Boolean(false));
  TRAMEL::TerminalNode terminal = TRAMEL::TerminalNode::create(model, b3, NIMBA::Boolean(true));
  EXPECT_EQ(b1.getIntf(), element->getSemanticModel(root).getIntf());
  EXPECT_EQ(b2.getIntf(), node->getSemanticModel(root).getIntf());
  EXPECT_EQ(b3.getIntf(), terminal->getSemanticModel(root).getIntf());
  EXPECT_EQ(element.getIntf(), b1->getGraphElement(root).getIntf());
  EXPECT_TRUE(element->isVisible(root).value());
  EXPECT_FALSE(node->isVisible(root).value());
  EXPECT_EQ(classObject(node), model->getObjectById(root, NIMBA::Integer(500)).getIntf());
}

TEST_F(LongFormTest, EmptyBridgeLeavesTheElementWithoutSemanticModel) {
  TRAMEL::GraphElement element = TRAMEL::GraphElement::create(model, TRAMEL::SemanticModelBridge(), true);
  ASSERT_TRUE(element.isValid());
  EXPECT_FALSE(element->hasSemanticModel(root));
  EXPECT_TRUE(element->isVisible(root).value());
  TRAMEL::GraphEdge edge = TRAMEL::GraphEdge::create(model, TRAMEL::GraphElement(), TRAMEL::GraphElement(),
                                                     TRAMEL::SemanticModelBridge(), false);
  ASSERT_TRUE(edge.isValid());
  EXPECT_FALSE(edge->hasSrcElement(root));
  EXPECT_FALSE(edge->hasDstElement(root));
}

// The owner link has two sides as well: the diagram names its bridge, and the bridge finds the
// diagram through getDiagram.
TEST_F(LongFormTest, DiagramTakesItsOwner) {
  TRAMEL::SemanticModelBridge owner = bridge();
  TRAMEL::Diagram diagram = TRAMEL::Diagram::create(model, owner, NIMBA::Boolean(true));
  EXPECT_EQ(owner.getIntf(), diagram->getOwner(root).getIntf());
  EXPECT_EQ(diagram.getIntf(), owner->getDiagram(root).getIntf());
  EXPECT_TRUE(diagram->isVisible(root).value());
  // Locked keeps its initial value.
  EXPECT_FALSE(diagram->getLocked(root).value());
}

// Bridges store the text as presentation and tags store it as name. The tag uses a UTF-16 literal
// with a character outside ASCII, which must come back unchanged.
TEST_F(LongFormTest, TextFormsSetTheirText) {
  TRAMEL::SemanticModelBridge plain = TRAMEL::SemanticModelBridge::create(model, NIMBA::String("plain"));
  TRAMEL::CoreSemanticModelBridge core =
      TRAMEL::CoreSemanticModelBridge::createWithId(model, NIMBA::Integer(77), NIMBA::String("core"));
  TRAMEL::ElementTag tag = TRAMEL::ElementTag::create(model, NIMBA::String(u"t\u00e4g"));
  EXPECT_EQ(NIMBA::String("plain"), plain->getPresentation(root));
  EXPECT_EQ(NIMBA::String("core"), core->getPresentation(root));
  EXPECT_EQ(NIMBA::String(u"t\u00e4g"), tag->getName(root));
  EXPECT_EQ(classObject(core), model->getObjectById(root, NIMBA::Integer(77)).getIntf());
}

// The factory's forms take a deviant where the handles' forms take a model. Source and destination
// are different objects of different classes, so swapped arguments would be noticed.
TEST_F(LongFormTest, FactoryLongFormsPassTheirValuesOn) {
  TRAMEL::Factory factory(TRAMEL::NSInterface::FactoryIntf::createNewFactory(model), root);
  TRAMEL::SemanticModelBridge b = factory->createSemanticModelBridge(root, NIMBA::String("b"));
  TRAMEL::GraphNode a = factory->createGraphNode(root, TRAMEL::SemanticModelBridge(), true);
  TRAMEL::GraphElement z = factory->createGraphElement(root, TRAMEL::SemanticModelBridge(), true);
  TRAMEL::GraphEdge edge = factory->createGraphEdge(root, a, z, b, false);
  EXPECT_EQ(a.getIntf(), edge->getSrcElement(root).getIntf());
  EXPECT_EQ(z.getIntf(), edge->getDstElement(root).getIntf());
  EXPECT_EQ(b.getIntf(), edge->getSemanticModel(root).getIntf());
  // The owner's handle is a temporary that ends with this statement. The bridge lives on through
  // the model's list and the diagram, so its text can be read on the next line.
  TRAMEL::Diagram diagram = factory->createDiagram(root, factory->createCoreSemanticModelBridge(root, "o"), true);
  EXPECT_EQ(NIMBA::String("o"), diagram->getOwner(root)->getPresentation(root));
  EXPECT_EQ(NIMBA::String("n"), factory->createElementTag(root, NIMBA::String("n"))->getName(root));
  EXPECT_TRUE(factory->createTerminalNode(root, TRAMEL::SemanticModelBridge(), true)->isVisible(root).value());
}

// The same node serves as both ends, since the call must fail before it looks at them. It is also
// the single object that remains in the list afterwards.
TEST_F(LongFormTest, NullModelIsRefusedBeforeAnIdIsDrawn) {
  TRAMEL::GraphNode src = TRAMEL::GraphNode::create(model);
  EXPECT_EQ(nullModelText(), thrownText([&] {
              TRAMEL::GraphEdge::create(NIMBA::Model(), src, src, TRAMEL::SemanticModelBridge(), true);
            }));
  EXPECT_EQ(nullModelText(),
            thrownText([&] { TRAMEL::ElementTag::createWithId(NIMBA::Model(), NIMBA::Integer(1), NIMBA::String()); }));
  EXPECT_EQ(1u, objects(root).size());
}

TEST_F(LongFormTest, CrossModelEndIsRefusedAndLeavesNoEdge) {
  NIMBA::Model other = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  TRAMEL::GraphNode foreign = TRAMEL::GraphNode::create(other);
  TRAMEL::GraphNode local = TRAMEL::GraphNode::create(model);
  TRAMEL::SemanticModelBridge b = bridge();
  const std::string text =
      thrownText([&] { TRAMEL::GraphEdge::create(model, local, foreign, b, NIMBA::Boolean(true)); });
  EXPECT_NE(std::string::npos, text.find("Cross-model bi-directional associations are currently disallowed!")) << text;
  // The source link made before the refusal is cut again and the edge has
  // left the model's objects.
  EXPECT_EQ(2u, objects(root).size());
  EXPECT_TRUE(listed(local, root));
  EXPECT_TRUE(listed(b, root));
  // Nothing holds on to the withdrawn edge: the source is held by its handle
  // and the list only, the bridge by those two as well.
  EXPECT_EQ(2, local->numRef());
  EXPECT_EQ(2, b->numRef());
  EXPECT_FALSE(b->hasGraphElement(root));
  other->destroyModel();
}

// The creation and the setting of both ends lie in one transaction, so a single undo takes the
// edge away and a single redo restores it with its ends.
TEST_F(LongFormTest, UndoRemovesTheEdgeWithItsLinks) {
  TRAMEL::GraphNode src = TRAMEL::GraphNode::create(model);
  TRAMEL::GraphNode dst = TRAMEL::GraphNode::create(model);
  TRAMEL::GraphEdge edge;
  {
    NIMBA::Transaction t(root);
    // The nodes were created before the transaction began, so the undo leaves them in place and
    // the redo can link to the same objects.
    edge = TRAMEL::GraphEdge::create(model, src, dst, TRAMEL::SemanticModelBridge(), true);
    t.commit();
  }
  NIMBA::Transaction::undo(root);
  EXPECT_FALSE(edge.isValid());
  EXPECT_FALSE(listed(edge, root));
  NIMBA::Transaction::redo(root);
  ASSERT_TRUE(edge.isValid());
  EXPECT_EQ(src.getIntf(), edge->getSrcElement(root).getIntf());
  EXPECT_EQ(dst.getIntf(), edge->getDstElement(root).getIntf());
}

}  // namespace
}  // namespace createtest
