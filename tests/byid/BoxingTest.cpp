// Values boxed by the get operations and unboxed by the set operations, and
// what a set does with an object of the wrong kind: it refuses, and changes
// nothing.
#include <cmath>
#include <cstring>

#include "ByIdFixture.h"
#include "LinkSnapshot.h"
#include "TRAMEL/NSMetaRegistry/AccessById.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/CoreSemanticModelBridgeImpl.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/ElementTagImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"
#include "TRAMEL/NSImplementation/SemanticModelBridgeImpl.h"

namespace byidtest {
namespace {

namespace byid = TRAMEL::NSImplementation::byid;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class BoxingTest : public ByIdTest {};

// Tests the two directions apart: the value set by id is read back with the typed getter, which
// covers unboxing, and then by id, which covers boxing. Id 2 of DiagramElement is the position.
TEST_F(BoxingTest, PointsKeepEveryBitThroughBoxingAndUnboxing) {
  TRAMEL::GraphNode n = node(root);
  const Point odd(std::nan("7"), -0.0);
  BYID_RECORD(DiagramElement).fSetSingleValued(classObject(n), root, 2, boxed("RUNE.DPoint", odd));
  EXPECT_TRUE(sameBits(odd.x, n->getPosition(root).x));
  EXPECT_TRUE(sameBits(odd.y, n->getPosition(root).y));
  Point read = NIMBA::cast<Point>(BYID_RECORD(DiagramElement).fGetSingleValued(classObject(n), root, 2));
  EXPECT_TRUE(sameBits(odd.x, read.x));
  EXPECT_TRUE(sameBits(odd.y, read.y));
}

TEST_F(BoxingTest, EmptyPathsAndFontsBoxAsTheirValueTypes) {
  TRAMEL::GraphEdge anEdge = edge(root);
  // Starts with one point, so the size of 0 below proves that the set took effect and is not just
  // the initial value.
  anEdge->setPath(root, diagram::Path({Point(1, 1)}));
  BYID_RECORD(GraphEdge).fSetSingleValued(classObject(anEdge), root, 1, NIMBA::toObject(diagram::Path()));
  EXPECT_EQ(0u, anEdge->getPath(root).size());
  NIMBA::ValueObject v =
      NIMBA::objectTo<NIMBA::ValueObject>(BYID_RECORD(GraphEdge).fGetSingleValued(classObject(anEdge), root, 1));
  // An empty path must still come back as a boxed value and not as a null object. The assertion
  // ends the test here, since the lines below use v.
  ASSERT_FALSE(v.isNull());
  EXPECT_EQ("RUNE.Path", v.getTypeName());
  KESTO::any a = v.getAny();
  // Checked before the any_cast below, which would throw if another type were held.
  ASSERT_TRUE(KESTO::holdsExactly<diagram::Path>(a));
  EXPECT_EQ(0u, KESTO::any_cast<diagram::Path>(a).size());

  const KESTO::Font font("Serif", 11.5, true, false);
  NIMBA::Object boxedFont = byid::box(font);
  EXPECT_EQ("KESTO.Font", NIMBA::objectTo<NIMBA::ValueObject>(boxedFont).getTypeName());
  EXPECT_EQ(font, NIMBA::cast<KESTO::Font>(boxedFont));
  // Unboxing to another type throws; the font is not converted.
  EXPECT_THROW(NIMBA::cast<Point>(boxedFont), KESTO::bad_any_cast);
}

// Each wrong value given to position, by set and by setOnly: the refusal, and
// the position as it was.
TEST_F(BoxingTest, APointFromAnythingButABoxedPointIsRefusedAndChangesNothing) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::GraphNode someNode = node(root);
  n->setPosition(root, Point(1, 2));
  // Marks a refusal raised while unboxing something that is no boxed value at all, such as a null
  // object or a node. A boxed value of the wrong type throws bad_any_cast instead.
  const std::string internalAssertion = "Internal assertion without a message detected! Please fix me asap";
  for (auto set : {BYID_RECORD(DiagramElement).fSetSingleValued, BYID_RECORD(DiagramElement).fSetOnlySingleValued}) {
    std::string text = thrownText([&] { set(classObject(n), other, 2, NIMBA::Object()); });
    // The text is searched and not compared whole, because only the message and the source file
    // are fixed here.
    EXPECT_NE(std::string::npos, text.find(internalAssertion)) << text;
    EXPECT_NE(std::string::npos, text.find("src/nimba/export/include/nimba/kernel/util/NIMBACast:")) << text;
    text = thrownText([&] { set(classObject(n), other, 2, asObject(someNode)); });
    EXPECT_NE(std::string::npos, text.find(internalAssertion)) << text;
    EXPECT_THROW(set(classObject(n), other, 2, boxed("KESTO.Font", KESTO::Font("Sans", 9))), KESTO::bad_any_cast);
    // A string is not parsed into a point, even when it looks like one.
    EXPECT_THROW(set(classObject(n), other, 2, NIMBA::String("1,2")), KESTO::bad_any_cast);
    EXPECT_THROW(set(classObject(n), other, 2, NIMBA::toObject(diagram::Path({Point(3, 3)}))), KESTO::bad_any_cast);
    // The sets were aimed at the second deviant, so a partial write would show there; the root is
    // checked to prove that nothing reached it either.
    EXPECT_EQ(Point(1, 2), n->getPosition(other));
    EXPECT_EQ(Point(1, 2), n->getPosition(root));
  }
  // A wrong value for the path is refused alike.
  TRAMEL::GraphEdge anEdge = edge(root);
  // The mirror case: a boxed point offered to the path, id 1 of GraphEdge.
  EXPECT_THROW(BYID_RECORD(GraphEdge).fSetSingleValued(classObject(anEdge), root, 1, boxed("RUNE.DPoint", Point(1, 1))),
               KESTO::bad_any_cast);
}

TEST_F(BoxingTest, ReferencesOfAnotherClassUnboxToAnEmptyHandle) {
  TRAMEL::ElementTag t = tag(root);
  TRAMEL::GraphEdge anEdge = edge(root);
  TRAMEL::GraphElement fromTag = byid::Unbox<TRAMEL::GraphElement>::from(
      NIMBA::Object(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(t.getIntf()), other));
  // The handle constructors make every empty handle with the null deviant.
  EXPECT_TRUE(fromTag.isNull());
  EXPECT_TRUE(fromTag.getDeviant().isNull());
  TRAMEL::GraphElement fromNull = byid::Unbox<TRAMEL::GraphElement>::from(NIMBA::Object(nullptr, other));
  EXPECT_TRUE(fromNull.isNull());
  EXPECT_TRUE(fromNull.getDeviant().isNull());
  // A subclass object is the same object as a GraphElement.
  TRAMEL::GraphElement fromEdge = byid::Unbox<TRAMEL::GraphElement>::from(asObject(anEdge));
  EXPECT_TRUE(same(anEdge, fromEdge));
  EXPECT_TRUE(byid::Unbox<TRAMEL::Diagram>::from(asObject(anEdge)).isNull());
  TRAMEL::Diagram dg = diagram(root);
  EXPECT_TRUE(same(dg, byid::Unbox<TRAMEL::Diagram>::from(asObject(dg))));
  TRAMEL::CoreSemanticModelBridge cb = coreBridge(root);
  EXPECT_TRUE(same(cb, byid::Unbox<TRAMEL::SemanticModelBridge>::from(asObject(cb))));
}

// A reference end given an object of another class, through every
// reflective setter: the refusal, and every link as it was. A null object
// still empties the end.
TEST_F(BoxingTest, SettingAReferenceToAnObjectOfAnotherClassIsRefusedAndChangesNothing) {
  TRAMEL::GraphNode parent = node(root), n = node(root);
  TRAMEL::GraphEdge anEdge = edge(root);
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::SemanticModelBridge owner = bridge(root), model = bridge(root);
  TRAMEL::ElementTag t = tag(root);
  // Links are set before the refusals are tried, so that a setter which cleared the old value
  // before rejecting the new one would be caught by the snapshot comparison.
  n->setContainer(root, parent);
  anEdge->setSrcElement(root, n);
  anEdge->setDstElement(root, parent);
  n->setSemanticModel(root, model);
  dg->setOwner(root, owner);
  tramel_test::LinkSnapshot links;
  links.add("parent", parent).add("n", n).add("edge", anEdge).add("diagram", dg).add("owner", owner);
  links.add("model", model).add("tag", t);

  // One row for each reference end. className is the class that declares the property and reports
  // the failure, not the class of the object: container on the GraphNode n fails as
  // DiagramElement. Each wrong object is a valid model object, so its class is the sole ground for
  // refusal.
  const struct {
    const char* property;
    const char* className;
    const NIMBA::IntrospectiveMethods& record;
    unsigned int id;
    ClassObjectIntf* object;
    NIMBA::Object wrong;
  } ends[] = {
      {"srcElement", "GraphEdge", BYID_RECORD(GraphEdge), 3, classObject(anEdge), asObject(t)},
      {"dstElement", "GraphEdge", BYID_RECORD(GraphEdge), 4, classObject(anEdge), asObject(model)},
      {"container", "DiagramElement", BYID_RECORD(DiagramElement), 8, classObject(n), asObject(t)},
      {"semanticModel", "GraphElement", BYID_RECORD(GraphElement), 6, classObject(n), asObject(parent)},
      {"owner", "Diagram", BYID_RECORD(Diagram), 2, classObject(dg), asObject(t)},
      {"diagram", "SemanticModelBridge", BYID_RECORD(SemanticModelBridge), 2, classObject(owner), asObject(parent)},
      {"graphElement", "SemanticModelBridge", BYID_RECORD(SemanticModelBridge), 3, classObject(model), asObject(t)},
  };
  for (const auto& end : ends) {
    const NIMBA::String name(end.property);
    // The lambdas capture end and name by reference, so they may run only within this pass of the
    // outer loop. Seven ends by four paths make 28 refusals.
    const struct {
      const char* path;
      std::function<void()> set;
    } paths[] = {
        {"set by id", [&] { end.record.fSetSingleValued(end.object, root, end.id, end.wrong); }},
        {"setOnly by id", [&] { end.record.fSetOnlySingleValued(end.object, root, end.id, end.wrong); }},
        {"set by name", [&] { end.object->setOrAdd(root, name, end.wrong); }},
        {"setOnly by name", [&] { end.object->setOrAddOnly(root, name, end.wrong); }},
    };
    for (const auto& path : paths) {
      SCOPED_TRACE(std::string(end.property) + ", " + path.path);
      // Taken anew for each path, so that a change is blamed on the setter that made it.
      const std::string before = links.in(root);
      // failsAt compares the entire text, so the message, the class name and the reported position
      // must all match.
      EXPECT_TRUE(failsAt(thrownText(path.set), "illegal value: an object of another class", end.className));
      EXPECT_EQ(before, links.in(root));
    }
  }

  // The null object empties the end, at both ends.
  BYID_RECORD(DiagramElement).fSetSingleValued(classObject(n), root, 8, NIMBA::Object(nullptr, root));
  // The container was parent, so parent's contained list has to become empty as well; a null that
  // cleared one end would fail on the next line.
  EXPECT_FALSE(n->hasContainer(root));
  EXPECT_TRUE(parent->getContainedWithoutAssociation(root).empty());
  // The same rule by name: n was the source, so it must also lose the edge from its outgoing
  // edges.
  classObject(anEdge)->setOrAdd(root, NIMBA::String("srcElement"), NIMBA::Object(nullptr, root));
  EXPECT_FALSE(anEdge->hasSrcElement(root));
  EXPECT_TRUE(n->getOutEdgesWithoutAssociation(root).empty());

  // An edge is a graph element: it becomes the container.
  BYID_RECORD(DiagramElement).fSetOnlySingleValued(classObject(n), root, 8, asObject(anEdge));
  // Shows that the class check accepts subclasses of the declared type. Only n's side is read, as
  // setOnly was used to write it.
  EXPECT_TRUE(same(anEdge, n->getContainer(root)));
}

}  // namespace
}  // namespace byidtest
