// Single-valued properties read and written by id: each id reaches its typed
// accessor on the object, in the deviant given, with the value boxed.
#include <cmath>
#include <cstring>

#include "ByIdFixture.h"
#include "TRAMEL/NSMetaRegistry/AccessById.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/ElementTagImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"
#include "TRAMEL/NSImplementation/SemanticModelBridgeImpl.h"

namespace byidtest {
namespace {

using TRAMEL::NSImplementation::byid::Unbox;

// Writes by id and reads with the typed accessor, then reads by id as well, so that an error
// shared by the by-id getter and setter cannot hide itself.
class SingleValuedTest : public ByIdTest {
 protected:
  // Takes a const object pointer because reading by id does not need a modifiable object.
  static NIMBA::Object get(const NIMBA::IntrospectiveMethods& r, const ClassObjectIntf* o, Deviant d, unsigned id) {
    return r.fGetSingleValued(o, d, id);
  }
  // Name of the type a boxed value carries. It is checked beside the value, because the box must
  // name the property's type as well as hold the right content.
  static std::string typeName(const NIMBA::Object& o) { return NIMBA::objectTo<NIMBA::ValueObject>(o).getTypeName(); }
};

TEST_F(SingleValuedTest, AttributesRoundTripThroughTheirAccessorsInTheDeviantGiven) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::ElementTag t = tag(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  TRAMEL::GraphEdge e = edge(root);
  ClassObjectIntf* no = classObject(n);
  const NIMBA::IntrospectiveMethods& de = BYID_RECORD(DiagramElement);

  n->setIsVisible(root, NIMBA::Boolean(true));
  de.fSetSingleValued(no, other, 1, NIMBA::Boolean(false));
  EXPECT_FALSE(n->isVisible(other));
  EXPECT_TRUE(n->isVisible(root));
  EXPECT_FALSE(NIMBA::objectTo<NIMBA::Boolean>(get(de, no, other, 1)));
  EXPECT_TRUE(NIMBA::objectTo<NIMBA::Boolean>(get(de, no, root, 1)));

  de.fSetSingleValued(no, other, 2, boxed("RUNE.DPoint", Point(3, 4)));
  de.fSetOnlySingleValued(no, other, 6, boxed("RUNE.DPoint", Point(10, 20)));
  EXPECT_EQ(Point(3, 4), n->getPosition(other));
  EXPECT_EQ(Point(10, 20), n->getSize(other));
  EXPECT_EQ(Point(), n->getPosition(root));
  NIMBA::Object position = get(de, no, other, 2);
  EXPECT_EQ("RUNE.DPoint", typeName(position));
  EXPECT_EQ(Point(3, 4), NIMBA::cast<Point>(position));
  EXPECT_EQ(Point(10, 20), NIMBA::cast<Point>(get(de, no, other, 6)));

  BYID_RECORD(Diagram).fSetSingleValued(classObject(dg), root, 1, NIMBA::Boolean(true));
  EXPECT_TRUE(dg->getLocked(root));
  EXPECT_TRUE(NIMBA::objectTo<NIMBA::Boolean>(get(BYID_RECORD(Diagram), classObject(dg), root, 1)));

  BYID_RECORD(ElementTag).fSetSingleValued(classObject(t), root, 1, NIMBA::String("urgent"));
  EXPECT_EQ(NIMBA::String("urgent"), t->getName(root));
  EXPECT_EQ(NIMBA::String("urgent"),
            NIMBA::objectTo<NIMBA::String>(get(BYID_RECORD(ElementTag), classObject(t), root, 1)));

  BYID_RECORD(SemanticModelBridge).fSetSingleValued(classObject(b), root, 1, NIMBA::String("uml"));
  EXPECT_EQ(NIMBA::String("uml"), b->getPresentation(root));
  EXPECT_EQ(NIMBA::String("uml"),
            NIMBA::objectTo<NIMBA::String>(get(BYID_RECORD(SemanticModelBridge), classObject(b), root, 1)));

  diagram::Path path({Point(0, 0), Point(1, 2), Point(-3, 4)});
  BYID_RECORD(GraphEdge).fSetSingleValued(classObject(e), root, 1, NIMBA::toObject(path));
  EXPECT_EQ(path, e->getPath(root));
  NIMBA::Object boxedPath = get(BYID_RECORD(GraphEdge), classObject(e), root, 1);
  EXPECT_EQ("RUNE.Path", typeName(boxedPath));
  EXPECT_EQ(path, NIMBA::cast<diagram::Path>(boxedPath));
  diagram::Path other2({Point(9, 9)});
  BYID_RECORD(GraphEdge).fSetOnlySingleValued(classObject(e), root, 1, NIMBA::toObject(other2));
  EXPECT_EQ(other2, e->getPath(root));
}

// A removal that has no meaning for a required attribute is accepted silently; it neither throws
// nor resets the value. The attributes therefore get known values first, such as the point (1, 1),
// which a reset to the default point would change.
TEST_F(SingleValuedTest, RemovingARequiredAttributeChangesNothing) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::ElementTag t = tag(root);
  n->setPosition(root, Point(1, 1));
  n->setIsVisible(root, NIMBA::Boolean(false));
  e->setPath(root, diagram::Path({Point(5, 5)}));
  t->setName(root, NIMBA::String("kept"));
  // Only the two-sided removal is tried on isVisible and on the tag's name. Their records refuse
  // removeOnly for id 1 with the illegal property failure, while position and path accept it.
  BYID_RECORD(DiagramElement).fRemoveSingleValued(classObject(n), root, 1);
  BYID_RECORD(DiagramElement).fRemoveSingleValued(classObject(n), root, 2);
  BYID_RECORD(DiagramElement).fRemoveOnlySingleValued(classObject(n), root, 2);
  BYID_RECORD(GraphEdge).fRemoveOnlySingleValued(classObject(e), root, 1);
  BYID_RECORD(ElementTag).fRemoveSingleValued(classObject(t), root, 1);
  EXPECT_EQ(Point(1, 1), n->getPosition(root));
  EXPECT_FALSE(n->isVisible(root));
  EXPECT_EQ(diagram::Path({Point(5, 5)}), e->getPath(root));
  EXPECT_EQ(NIMBA::String("kept"), t->getName(root));
}

// Derived points go through the derived accessors: the by-id call and the
// typed call on a twin object end in the same state.
TEST_F(SingleValuedTest, DerivedPointsUseTheDerivedAccessors) {
  for (unsigned int id : {3u, 4u, 5u}) {
    SCOPED_TRACE(id);
    TRAMEL::GraphNode parent = node(root);
    parent->setPosition(root, Point(100, 200));
    TRAMEL::GraphNode byId = node(root);
    TRAMEL::GraphNode typed = node(root);
    for (const TRAMEL::GraphNode& n : {byId, typed}) {
      n->setOnlyContainer(root, parent);
      n->setSize(root, Point(10, 6));
    }
    bool only = id == 4;
    const Point target(7, 9);
    (only ? BYID_RECORD(DiagramElement).fSetOnlySingleValued : BYID_RECORD(DiagramElement).fSetSingleValued)(
        classObject(byId), root, id, boxed("RUNE.DPoint", target));
    if (id == 3) typed->setAbsPosition(root, target);
    if (id == 4) typed->setOnlyCenter(root, target);
    if (id == 5) typed->setAbsCenter(root, target);
    EXPECT_EQ(typed->getPosition(root), byId->getPosition(root));
    EXPECT_NE(Point(), byId->getPosition(root));
    Point read = NIMBA::cast<Point>(get(BYID_RECORD(DiagramElement), classObject(byId), root, id));
    EXPECT_EQ(id == 3   ? typed->getAbsPosition(root)
              : id == 4 ? typed->getCenter(root)
                        : typed->getAbsCenter(root),
              read);
  }
}

// The typed call supplies the expected text and the by-id call must produce the same, so the
// record adds nothing to the accessor's failure.
TEST_F(SingleValuedTest, TheAccessorsRefusalsPassThroughUnchanged) {
  TRAMEL::GraphNode n = node(root);
  ClassObjectIntf* no = classObject(n);
  const std::string font = unimplementedText([&] { n->getFont(root); });
  // Confirms that the reference text really is the accessor's message; otherwise two equal but
  // unrelated texts would satisfy the comparisons.
  ASSERT_NE(std::string::npos, font.find("The GraphElement.font derived property is not yet implemented!"));
  EXPECT_EQ(font, unimplementedText([&] { BYID_RECORD(GraphElement).fGetSingleValued(no, root, 5); }));
  // A properly typed font, so that the setters get past unboxing and the failure is the accessor's
  // own.
  NIMBA::Object aFont = boxed("KESTO.Font", KESTO::Font("Sans", 10));
  EXPECT_EQ(unimplementedText([&] { n->setFont(root, KESTO::Font("Sans", 10)); }),
            unimplementedText([&] { BYID_RECORD(GraphElement).fSetSingleValued(no, root, 5, aFont); }));
  EXPECT_EQ(unimplementedText([&] { n->setOnlyFont(root, KESTO::Font("Sans", 10)); }),
            unimplementedText([&] { BYID_RECORD(GraphElement).fSetOnlySingleValued(no, root, 5, aFont); }));

  // Removing the diagram by id reaches the accessor, which then refuses. Setting it by id, in
  // contrast, is refused by the record itself with the illegal property message.
  const std::string diagramText = unimplementedText([&] { n->removeDiagram(root); });
  ASSERT_NE(std::string::npos, diagramText.find("The DiagramElement.diagram derived property is not yet implemented!"));
  EXPECT_EQ(diagramText, unimplementedText([&] { BYID_RECORD(DiagramElement).fRemoveSingleValued(no, root, 9); }));
  EXPECT_EQ(unimplementedText([&] { n->removeOnlyDiagram(root); }),
            unimplementedText([&] { BYID_RECORD(DiagramElement).fRemoveOnlySingleValued(no, root, 9); }));
}

TEST_F(SingleValuedTest, ReferencesAreBoxedAsTheReferencedObjectInTheHandlesDeviant) {
  TRAMEL::GraphNode parent = node(root);
  TRAMEL::GraphNode child = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  child->setOnlyContainer(root, parent);
  // The container was set in root and is read in the other deviant, so the box must carry the
  // deviant of the call and not the one used for writing.
  NIMBA::Object container = get(BYID_RECORD(DiagramElement), classObject(child), other, 8);
  TRAMEL::GraphElement typed = child->getContainer(other);
  // Both pointers are brought to the same interface before comparing, since the handle and the box
  // expose different interfaces of the object.
  EXPECT_EQ(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(parent.getIntf()), container.getIntf());
  EXPECT_EQ(typed.getDeviant(), container.getDeviant());
  EXPECT_EQ(other, container.getDeviant());

  // Absent: a null object, no failure.
  NIMBA::Object none = get(BYID_RECORD(SemanticModelBridge), classObject(b), other, 2);
  EXPECT_EQ(nullptr, none.getIntf());
  // Even a null reference carries a deviant, and the box must keep the one that the typed
  // accessor's null handle has.
  EXPECT_EQ(b->getDiagram(other).getDeviant(), none.getDeviant());
  EXPECT_EQ(nullptr, get(BYID_RECORD(DiagramElement), classObject(parent), root, 8).getIntf());
  EXPECT_EQ(nullptr, get(BYID_RECORD(DiagramElement), classObject(parent), root, 9).getIntf());
}

// The record of the declaring class is called with an object of a subclass. The record chooses the
// accessor, but the object's own override has to decide the result.
TEST_F(SingleValuedTest, InheritedPropertiesAreServedByTheDeclaringClassAndHonourOverrides) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::SemanticModelBridge nodeBridge = bridge(root);
  TRAMEL::SemanticModelBridge owner = bridge(root);
  n->setOnlySemanticModel(root, nodeBridge);
  // Only the owner is set on the diagram, never a semantic model. GraphElement's id 6 and
  // Diagram's id 2 must then both return this bridge.
  dg->setOnlyOwner(root, owner);
  EXPECT_EQ(classObject(nodeBridge),
            NIMBA::visitorCast<ClassObjectIntf>(get(BYID_RECORD(GraphElement), classObject(n), root, 6).getIntf()));
  // A diagram's semantic model is its owner.
  EXPECT_EQ(classObject(owner),
            NIMBA::visitorCast<ClassObjectIntf>(get(BYID_RECORD(GraphElement), classObject(dg), root, 6).getIntf()));
  EXPECT_EQ(classObject(owner),
            NIMBA::visitorCast<ClassObjectIntf>(get(BYID_RECORD(Diagram), classObject(dg), root, 2).getIntf()));
  // Diagram's own id 1 is locked, not GraphElement's contained.
  EXPECT_FALSE(NIMBA::objectTo<NIMBA::Boolean>(get(BYID_RECORD(Diagram), classObject(dg), root, 1)));
}

// Each form is tried on a separate bridge and node, so that an effect on the opposite end can be
// traced to one call.
TEST_F(SingleValuedTest, SetKeepsTheOppositeEndInStepAndSetOnlyDoesNot) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge viaSet = bridge(root);
  TRAMEL::SemanticModelBridge viaSetOnly = bridge(root);
  BYID_RECORD(SemanticModelBridge).fSetSingleValued(classObject(viaSet), root, 3, asObject(n));
  EXPECT_TRUE(same(n, viaSet->getGraphElement(root)));
  EXPECT_TRUE(same(viaSet, n->getSemanticModel(root)));

  TRAMEL::GraphNode m = node(root);
  BYID_RECORD(SemanticModelBridge).fSetOnlySingleValued(classObject(viaSetOnly), root, 3, asObject(m));
  EXPECT_TRUE(same(m, viaSetOnly->getGraphElement(root)));
  // The bridge points to m, but m has no semantic model: the one-sided setter wrote the bridge's
  // end alone.
  EXPECT_FALSE(m->getSemanticModel(root).isValid());

  // remove clears both ends, removeOnly this end.
  BYID_RECORD(SemanticModelBridge).fRemoveSingleValued(classObject(viaSet), root, 3);
  EXPECT_FALSE(viaSet->hasGraphElement(root));
  EXPECT_FALSE(n->getSemanticModel(root).isValid());
  // Writes the end of m that was still missing, so both ends are now set through two one-sided
  // calls. The removal that follows clears m's end again and must leave the bridge pointing to m.
  BYID_RECORD(GraphElement).fSetOnlySingleValued(classObject(m), root, 6, asObject(viaSetOnly));
  BYID_RECORD(GraphElement).fRemoveOnlySingleValued(classObject(m), root, 6);
  EXPECT_FALSE(m->getSemanticModel(root).isValid());
  EXPECT_TRUE(same(m, viaSetOnly->getGraphElement(root)));

  // Edge ends and the diagram's owner.
  TRAMEL::GraphEdge e = edge(root);
  // Ids 3 and 4 are the source and the destination. Two different nodes are used, so swapped ids
  // would be noticed.
  BYID_RECORD(GraphEdge).fSetOnlySingleValued(classObject(e), root, 3, asObject(n));
  BYID_RECORD(GraphEdge).fSetOnlySingleValued(classObject(e), root, 4, asObject(m));
  EXPECT_TRUE(same(n, e->getSrcElement(root)));
  EXPECT_TRUE(same(m, e->getDstElement(root)));
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::SemanticModelBridge owner = bridge(root);
  // The two-sided setter, so the bridge must afterwards name this diagram without a call of its
  // own.
  BYID_RECORD(Diagram).fSetSingleValued(classObject(dg), root, 2, asObject(owner));
  EXPECT_TRUE(same(owner, dg->getOwner(root)));
  EXPECT_TRUE(same(dg, owner->getDiagram(root)));
}

}  // namespace
}  // namespace byidtest
