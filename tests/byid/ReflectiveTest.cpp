// NIMBA's reflective access by property name reaches the package's objects
// through the records of the properties' declaring classes.
#include <string>
#include <vector>

#include "ByIdFixture.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/ElementTagImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"
#include "TRAMEL/NSImplementation/SemanticModelBridgeImpl.h"

namespace byidtest {
namespace {

// Goes through the object's by-name methods and checks the effects with typed accessors, so a name
// led to the wrong record or id shows as a wrong value.
class ReflectiveTest : public ByIdTest {
 protected:
  // Short form for the property name arguments.
  static NIMBA::String name(const char* text) { return NIMBA::String(text); }
  // Casts the boxed elements to ClassObjectIntf pointers, in order, so that results can be
  // compared by object identity.
  static std::vector<ClassObjectIntf*> objectMembers(const NIMBA::Sequence<NIMBA::Object>& s) {
    std::vector<ClassObjectIntf*> out;
    for (const NIMBA::Object& o : s) out.push_back(NIMBA::visitorCast<ClassObjectIntf>(o.getIntf()));
    return out;
  }
};

// The sequence a reflective read answers lives while an iterator of it does;
// its end has no element to read.
TEST_F(ReflectiveTest, AnIteratorOfAReflectiveReadOutlivesItsHandle) {
  TRAMEL::GraphNode n = node(root);
  n->setPosition(root, Point(2, 3));
  NIMBA::Iterator<NIMBA::Object> it = classObject(n)->get(root, name("position")).begin();
  EXPECT_EQ(Point(2, 3), NIMBA::cast<Point>(*it));
  NIMBA::Iterator<NIMBA::Object> end = classObject(n)->get(root, name("position")).end();
  EXPECT_EQ(failureText("sequence index out of bounds",
                        "src/nimba/export/include/nimba/kernel/containers/sequence/GenericVectorSequence", 34),
            thrownText([&] { *end; }));
  ++it;
  EXPECT_NE("", thrownText([&] { *it; }));
}

// One edge is reached through two records: position and isVisible are DiagramElement's properties,
// path is the edge's own.
TEST_F(ReflectiveTest, AttributesByNameIncludingInheritedOnes) {
  TRAMEL::GraphEdge anEdge = edge(root);
  ClassObjectIntf* o = classObject(anEdge);
  // Written in the other deviant only; root must still show the default point afterwards.
  o->setOrAdd(other, name("position"), boxed("RUNE.DPoint", Point(4, 5)));
  EXPECT_EQ(Point(4, 5), anEdge->getPosition(other));
  EXPECT_EQ(Point(), anEdge->getPosition(root));
  EXPECT_EQ(Point(4, 5), NIMBA::cast<Point>(o->getOne(other, name("position"))));
  EXPECT_TRUE(o->has(other, name("position")));
  o->setOrAdd(root, name("isVisible"), NIMBA::Boolean(true));
  EXPECT_TRUE(anEdge->isVisible(root));
  diagram::Path path({Point(1, 1), Point(2, 2)});
  o->setOrAddOnly(root, name("path"), NIMBA::toObject(path));
  EXPECT_EQ(path, anEdge->getPath(root));
  // get returns a sequence even for a single-valued property, here with the path as its one
  // element.
  NIMBA::Sequence<NIMBA::Object> one = o->get(root, name("path"));
  ASSERT_EQ(1u, one.size());
  EXPECT_EQ(path, NIMBA::cast<diagram::Path>(one.front()));

  TRAMEL::ElementTag t = tag(root);
  classObject(t)->setOrAdd(root, name("name"), NIMBA::String("todo"));
  EXPECT_EQ(NIMBA::String("todo"), t->getName(root));
}

// Only the child's container is written, yet the parent's contained list has to follow, both when
// the reference is set and when it is removed.
TEST_F(ReflectiveTest, ReferencesByNameKeepBothEndsInStep) {
  TRAMEL::GraphNode parent = node(root);
  TRAMEL::GraphNode child = node(root);
  ClassObjectIntf* c = classObject(child);
  EXPECT_FALSE(c->has(root, name("container")));
  c->setOrAdd(root, name("container"), asObject(parent));
  EXPECT_TRUE(c->has(root, name("container")));
  EXPECT_TRUE(same(parent, child->getContainer(root)));
  EXPECT_EQ(std::vector<ClassObjectIntf*>{c}, objectMembers(classObject(parent)->get(root, name("contained"))));
  // The two-sided removal: the child loses its container and the parent's list becomes empty.
  c->removeOne(root, name("container"));
  EXPECT_FALSE(child->hasContainer(root));
  EXPECT_TRUE(objectMembers(classObject(parent)->get(root, name("contained"))).empty());

  // The diagram answers semanticModel with its owner.
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::SemanticModelBridge owner = bridge(root);
  // Sets only owner. The diagram then has to return the same bridge under the name semanticModel,
  // and the bridge has to point back to the diagram.
  classObject(dg)->setOrAdd(root, name("owner"), asObject(owner));
  EXPECT_EQ(classObject(owner),
            NIMBA::visitorCast<ClassObjectIntf>(classObject(dg)->getOne(root, name("semanticModel")).getIntf()));
  EXPECT_TRUE(same(dg, owner->getDiagram(root)));
}

TEST_F(ReflectiveTest, ManyValuedPropertiesByName) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::ElementTag linked = tag(root);
  TRAMEL::ElementTag alone = tag(root);
  classObject(n)->setOrAdd(root, name("tag"), asObject(linked));
  classObject(n)->setOrAddOnly(root, name("tag"), asObject(alone));
  EXPECT_EQ((std::vector<ClassObjectIntf*>{classObject(linked), classObject(alone)}),
            objectMembers(classObject(n)->get(root, name("tag"))));
  EXPECT_EQ(std::vector<ClassObjectIntf*>{classObject(n)},
            objectMembers(classObject(linked)->get(root, name("element"))));
  EXPECT_TRUE(objectMembers(classObject(alone)->get(root, name("element"))).empty());
  classObject(n)->remove(root, name("tag"), asObject(linked));
  EXPECT_EQ(std::vector<ClassObjectIntf*>{classObject(alone)}, objectMembers(classObject(n)->get(root, name("tag"))));
  EXPECT_TRUE(objectMembers(classObject(linked)->get(root, name("element"))).empty());
}

// The out-edges and in-edges read by name answer, refuse and change what the
// accessor's view does, the same steps on the same edges giving the same
// transcript; a loop's positions, the generic iterators made of them and an
// erase at one of those are the one sequence's.
TEST_F(ReflectiveTest, EdgeEndsByNameAnswerAsTheAccessorsView) {
  for (const bool out : {true, false}) {
    SCOPED_TRACE(out ? "outEdge" : "inEdge");
    const auto transcript = [&](bool byName) {
      TRAMEL::GraphNode a = node(root);
      TRAMEL::GraphNode b = node(root);
      TRAMEL::GraphEdge there = edge(root), back = edge(root), loop = edge(root), spare = edge(root);
      there->setSrcElement(root, a);
      there->setDstElement(root, b);
      back->setSrcElement(root, b);
      back->setDstElement(root, a);
      loop->setSrcElement(root, a);
      loop->setDstElement(root, a);
      const TRAMEL::GraphEdge edges[] = {there, back, loop, spare};
      NIMBA::Sequence<NIMBA::Object> s =
          byName ? classObject(a)->get(root, name(out ? "outEdge" : "inEdge"))
                 : NIMBA::Sequence<NIMBA::Object>((out ? a->getOutEdges(root) : a->getInEdges(root)).getIntf(), root);
      std::vector<std::string> said;
      const auto index = [&](const NIMBA::Object& o) {
        for (int i = 0; i < 4; ++i)
          if (NIMBA::visitorCast<ClassObjectIntf>(o.getIntf()) == classObject(edges[i])) return std::to_string(i);
        return std::string("?");
      };
      const auto members = [&] {
        std::string text = "[";
        for (const NIMBA::Object& o : s) text += index(o);
        return text + "] size " + std::to_string(s.size()) + (s.empty() ? " empty" : "");
      };
      said.push_back(members());
      said.push_back(index(s.front()) + index(s.back()) + index(s.at(0)));
      said.push_back(thrownText([&] { s.at(2); }));
      for (const TRAMEL::GraphEdge& e : edges) said.push_back(s.contains(asObject(e)) ? "in" : "out");
      NIMBA::Iterator<NIMBA::Object> it = s.begin();
      NIMBA::Iterator<NIMBA::Object> copy = it;
      said.push_back(index(*it) + (it == copy ? " same" : " other") + (it != s.end() ? " before end" : " at end"));
      ++it;
      NIMBA::Generic::IteratorIntf* generic = it.getIntf();
      said.push_back(index(*it) + (it == s.end() ? " at end" : " before end"));
      NIMBA::Generic::SmartPtr<NIMBA::Generic::IteratorIntf> after(s.getIntf()->generic_erase(root, generic));
      said.push_back(members() + " edge list " + std::to_string(a->getEdges(root).size()));
      said.push_back(thrownText([&] { *s.end(); }));
      s.push_back(asObject(spare));
      said.push_back(members() +
                     (same(a, out ? spare->getSrcElement(root) : spare->getDstElement(root)) ? " linked" : ""));
      said.push_back(thrownText([&] { s.push_back(NIMBA::Object()); }));
      s.clear();
      said.push_back(members() + " edge list " + std::to_string(a->getEdges(root).size()));
      return said;
    };
    EXPECT_EQ(transcript(false), transcript(true));
  }
}

// Failures raised below the by-name call must arrive with their own type and text, without being
// swallowed or wrapped.
TEST_F(ReflectiveTest, TheRecordsRefusalsReachTheCaller) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::GraphNode m = node(root);
  // diagram is read-only: its record does not set it.
  EXPECT_TRUE(failsAt(thrownText([&] { classObject(n)->setOrAdd(root, name("diagram"), asObject(m)); }),
                      "TRAMEL.DiagramElement::setSingleValued on illegal property with id 9", "DiagramElement"));
  // A value of another type: KESTO's failure, and the size is kept.
  n->setSize(root, diagram::DPoint(3, 4));
  // The value is a string where a point is expected. The cast fails before anything is stored, so
  // the size set just above is still (3, 4).
  EXPECT_THROW(classObject(n)->setOrAdd(root, name("size"), NIMBA::String("big")), KESTO::bad_any_cast);
  EXPECT_EQ(diagram::DPoint(3, 4), n->getSize(root));
  // The name is found and the call gets as far as the font accessor, whose own exception comes
  // through.
  EXPECT_THROW(classObject(n)->getOne(root, name("font")), NIMBA::UnImplementedException);
}

}  // namespace
}  // namespace byidtest
