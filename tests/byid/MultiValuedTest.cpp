// Many-valued properties by id: the accessor's own sequence, bound to the
// deviant given; every other id gives the empty result.
#include <vector>

#include "ByIdFixture.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/ElementTagImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"
#include "TRAMEL/NSImplementation/SemanticModelBridgeImpl.h"
#include "TRAMEL/NSImplementation/TestStubModelImpl.h"

namespace byidtest {
namespace {

class MultiValuedTest : public ByIdTest {
 protected:
  static bool emptyResult(const NIMBA::Sequence<NIMBA::Object>& s) { return s.isNull() && s.getDeviant() == Deviant(); }
  template <class T>
  static std::vector<ClassObjectIntf*> members(const NIMBA::Sequence<T>& s) {
    std::vector<ClassObjectIntf*> out;
    for (const T& h : s) out.push_back(classObject(h));
    return out;
  }
  static std::vector<ClassObjectIntf*> objectMembers(const NIMBA::Sequence<NIMBA::Object>& s) {
    std::vector<ClassObjectIntf*> out;
    for (const NIMBA::Object& o : s) out.push_back(NIMBA::visitorCast<ClassObjectIntf>(o.getIntf()));
    return out;
  }
};

// The tag is added in root and the property is read in the other deviant, so a result bound to the
// wrong deviant shows up.
TEST_F(MultiValuedTest, TagsAreTheAccessorsSequenceInTheDeviantGiven) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::ElementTag first = tag(root);
  dg->getTags(root).push_back(first);
  // The last argument must make no difference to the result for an ordinary object, so both of its
  // values run through the same checks.
  for (bool flag : {false, true}) {
    NIMBA::Sequence<NIMBA::Object> tags = BYID_RECORD(DiagramElement).fGetMultiValued(classObject(dg), other, 7, flag);
    ASSERT_FALSE(tags.isNull());
    EXPECT_EQ(other, tags.getDeviant());
    EXPECT_EQ(members(dg->getTags(other)), objectMembers(tags));
    // The raw form is compared with the accessor without association, the sequence form that
    // leaves the opposite end alone.
    NIMBA::Sequence<NIMBA::Object> raw =
        BYID_RECORD(DiagramElement).fGetOnlyMultiValued(classObject(dg), other, 7, flag);
    EXPECT_EQ(other, raw.getDeviant());
    EXPECT_EQ(members(dg->getTagsWithoutAssociation(other)), objectMembers(raw));
  }
}

// Given a state record, getMultiValued hands out the record's own list (its
// getTags), not a copy: NIMBA's raw views edit the list through it.
TEST_F(MultiValuedTest, OnAStateRecordTheResultIsTheRecordsOwnList) {
  TRAMEL::Diagram dg = diagram(root);
  NIMBA::NSInterface::ObjectIntf* state = dg.getIntf()->internal_getDeviation(root);
  ASSERT_NE(nullptr, state);
  ClassObjectIntf* record = NIMBA::visitorCast<ClassObjectIntf>(state);
  ASSERT_NE(nullptr, record);
  TRAMEL::NSInterface::DiagramElementIntf* asElement =
      NIMBA::visitorCast<TRAMEL::NSInterface::DiagramElementIntf>(record);
  NIMBA::Generic::SequenceIntf* own = asElement->getTags(root).getIntf();
  ASSERT_NE(nullptr, own);
  ASSERT_EQ(own, asElement->getTags(root).getIntf());
  NIMBA::Sequence<NIMBA::Object> result = BYID_RECORD(DiagramElement).fGetMultiValued(record, other, 7, false);
  EXPECT_EQ(own, result.getIntf());
  EXPECT_EQ(other, result.getDeviant());
}

TEST_F(MultiValuedTest, AddingThroughTheAssociationFormKeepsTheOppositeEndInStep) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::ElementTag linked = tag(root);
  TRAMEL::ElementTag alone = tag(root);
  // Adding through this sequence also enters the diagram among the tag's elements, which the next
  // check reads back from the tag's raw side.
  BYID_RECORD(DiagramElement).fGetMultiValued(classObject(dg), root, 7, false).push_back(asObject(linked));
  EXPECT_EQ(std::vector<ClassObjectIntf*>{classObject(dg)}, members(linked->getElementsWithoutAssociation(root)));
  // Adding through the raw form changes only the diagram's list, so this tag knows of no element
  // although the diagram lists it.
  BYID_RECORD(DiagramElement).fGetOnlyMultiValued(classObject(dg), root, 7, false).push_back(asObject(alone));
  EXPECT_TRUE(members(alone->getElementsWithoutAssociation(root)).empty());
  EXPECT_EQ((std::vector<ClassObjectIntf*>{classObject(linked), classObject(alone)}),
            members(dg->getTagsWithoutAssociation(root)));
}

// Builds one small graph: node a contains node b, the edge runs from a to b, and the tag is
// attached to a and owned by the diagram. Each case then reads one side of these links.
TEST_F(MultiValuedTest, EveryManyValuedIdReachesItsAccessor) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::GraphNode a = node(root);
  TRAMEL::GraphNode b = node(root);
  TRAMEL::GraphEdge link = edge(root);
  TRAMEL::ElementTag t = tag(root);
  link->setSrcElement(root, a);
  link->setDstElement(root, b);
  b->setContainer(root, a);
  t->getElements(root).push_back(a);
  dg->getOwnedTags(root).push_back(t);
  struct Case {
    const char* what;
    const NIMBA::IntrospectiveMethods* record;
    ClassObjectIntf* object;
    unsigned int id;
    // Order counts: the edge's anchors are expected as source first, then destination. An empty
    // list, as for the incoming edges of a, still stands for a served property.
    std::vector<ClassObjectIntf*> expected;
  } cases[] = {
      {"Diagram.ownedTag", &BYID_RECORD(Diagram), classObject(dg), 3, {classObject(t)}},
      {"ElementTag.element", &BYID_RECORD(ElementTag), classObject(t), 2, {classObject(a)}},
      {"GraphElement.contained", &BYID_RECORD(GraphElement), classObject(a), 1, {classObject(b)}},
      {"GraphElement.edge", &BYID_RECORD(GraphElement), classObject(a), 2, {classObject(link)}},
      {"GraphElement.outEdge", &BYID_RECORD(GraphElement), classObject(a), 3, {classObject(link)}},
      {"GraphElement.inEdge", &BYID_RECORD(GraphElement), classObject(a), 4, {}},
      {"GraphElement.inEdge of b", &BYID_RECORD(GraphElement), classObject(b), 4, {classObject(link)}},
      {"GraphEdge.anchorGraphElement", &BYID_RECORD(GraphEdge), classObject(link), 2, {classObject(a), classObject(b)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both getters must list the same members, since they differ in what a change through them
    // does and not in what they read. The links were made in root, so reading them here also
    // relies on the other deviant seeing root's state.
    for (auto fn : {c.record->fGetMultiValued, c.record->fGetOnlyMultiValued}) {
      NIMBA::Sequence<NIMBA::Object> s = fn(c.object, other, c.id, false);
      // This is what tells the empty incoming edges of a from the null result for an id that is
      // not served.
      ASSERT_FALSE(s.isNull());
      EXPECT_EQ(other, s.getDeviant());
      EXPECT_EQ(c.expected, objectMembers(s));
    }
  }
}

TEST_F(MultiValuedTest, OtherIdsGiveTheEmptyResultWithoutFailure) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  TRAMEL::TestStubModel s = stub(root);
  TRAMEL::GraphNode child = node(root);
  child->setContainer(root, n);
  for (auto fn : {&NIMBA::IntrospectiveMethods::fGetMultiValued, &NIMBA::IntrospectiveMethods::fGetOnlyMultiValued}) {
    EXPECT_TRUE(emptyResult((BYID_RECORD(DiagramElement).*fn)(classObject(n), root, 1, false)));  // single-valued
    EXPECT_TRUE(emptyResult((BYID_RECORD(DiagramElement).*fn)(classObject(n), root, 10, true)));  // no such id
    EXPECT_TRUE(emptyResult((BYID_RECORD(GraphElement).*fn)(classObject(n), root, 6, false)));
    EXPECT_TRUE(emptyResult((BYID_RECORD(GraphNode).*fn)(classObject(n), root, 1, false)));  // inherited id
    EXPECT_TRUE(emptyResult((BYID_RECORD(SemanticModelBridge).*fn)(classObject(b), root, 3, false)));
    EXPECT_TRUE(emptyResult((BYID_RECORD(TestStubModel).*fn)(classObject(s), root, 1, false)));
    // The declaring class's record serves the same id for the subclass object.
    EXPECT_EQ(std::vector<ClassObjectIntf*>{classObject(child)},
              objectMembers((BYID_RECORD(GraphElement).*fn)(classObject(n), root, 1, false)));
  }
}

}  // namespace
}  // namespace byidtest
