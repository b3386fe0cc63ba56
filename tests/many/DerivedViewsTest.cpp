// The derived views: out-edges and in-edges filtered from the edge list,
// the anchors of an edge, and the containee views.
#include "ManyFixture.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/ElementTagImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"
#include "TRAMEL/NSImplementation/SemanticModelBridgeImpl.h"
#include "TRAMEL/NSImplementation/TerminalNodeImpl.h"

namespace manytest {
namespace {

namespace views = TRAMEL::NSImplementation::views;

TEST_F(ManyTest, EdgeViewsFilterTheEdgeListByIdentityOfTheEnd) {
  TRAMEL::GraphNode a = node(root), b = node(root);
  TRAMEL::GraphEdge loop = edge(root), ab = edge(root), ba = edge(root), loose = edge(root);
  loop->setSrcElement(root, a);
  loop->setDstElement(root, a);
  ab->setSrcElement(root, a);
  ab->setDstElement(root, b);
  ba->setSrcElement(root, b);
  ba->setDstElement(root, a);
  // An edge without a source in a's edge list is in none of a's out-edges.
  a->getEdgesWithoutAssociation(root).push_back(loose);

  EXPECT_EQ(members(a->getEdgesWithoutAssociation(root)), expected(loop, ab, ba, loose));
  EXPECT_EQ(members(a->getOutEdgesWithoutAssociation(root)), expected(loop, ab));
  EXPECT_EQ(members(a->getInEdgesWithoutAssociation(root)), expected(loop, ba));
  EXPECT_EQ(members(b->getOutEdges(root)), expected(ba));
  EXPECT_EQ(members(b->getInEdges(root)), expected(ab));
  EXPECT_EQ(a->getOutEdgesWithoutAssociation(root).size(), 2u);
  EXPECT_TRUE(a->getOutEdgesWithoutAssociation(root).contains(ab));
  EXPECT_FALSE(a->getOutEdgesWithoutAssociation(root).contains(ba));

  // The end's handle may carry any deviant: only the object counts.
  TRAMEL::GraphNode aOther(a.getIntf(), other);
  EXPECT_EQ(members(aOther->getOutEdgesWithoutAssociation(other)), expected(loop, ab));
}

// contains, size and at of the edge views answer what a walk of the view
// shows, in the root (where an edge's stored end is read directly) and in a
// deviant that has changed the edges (where the accessors answer), for every
// kind of element: shown, in the list for its other end, not in the list,
// absent in the deviant, and no edge at all (through the reflective view).
TEST_F(ManyTest, EdgeViewQueriesAnswerWhatTheViewShows) {
  TRAMEL::GraphNode a = node(root), b = node(root);
  TRAMEL::GraphEdge loop = edge(root), ab = edge(root), ba = edge(root), apart = edge(root);
  TRAMEL::GraphEdge gone = make<TRAMEL::GraphEdge>(root);
  loop->setSrcElement(root, a);
  loop->setDstElement(root, a);
  ab->setSrcElement(root, a);
  ab->setDstElement(root, b);
  ba->setSrcElement(root, b);
  ba->setDstElement(root, a);
  gone->setSrcElement(root, a);
  gone->setDstElement(root, b);
  Deviant draft = other;
  gone->destroy(draft);         // still a's out-edge in the root only
  ab->setSrcElement(draft, b);  // in the draft b -> b

  struct Case {
    Deviant d;
    std::vector<TRAMEL::GraphEdge> out, in;
  };
  for (const Case& c : {Case{root, {loop, ab, gone}, {loop, ba}}, Case{draft, {loop}, {loop, ba}}}) {
    for (bool outgoing : {true, false}) {
      Sequence<TRAMEL::GraphEdge> view =
          outgoing ? a->getOutEdgesWithoutAssociation(c.d) : a->getInEdgesWithoutAssociation(c.d);
      const std::vector<TRAMEL::GraphEdge>& shown = outgoing ? c.out : c.in;
      SCOPED_TRACE(std::string(outgoing ? "out" : "in") + " in deviant " + std::to_string(c.d.getDeviantId()));
      EXPECT_EQ(view.size(), shown.size());
      for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(view.at(int(i)).getIntf(), shown[i].getIntf());
      int index = 0;
      for (const TRAMEL::GraphEdge& e : {loop, ab, ba, apart, gone}) {
        const bool held = std::any_of(shown.begin(), shown.end(),
                                      [&](const TRAMEL::GraphEdge& s) { return s.getIntf() == e.getIntf(); });
        EXPECT_EQ(view.contains(TRAMEL::GraphEdge(e.getIntf(), c.d)), held) << "edge " << index++;
      }
      Sequence<NIMBA::Object> objects(view.getIntf(), c.d);
      EXPECT_FALSE(objects.contains(NIMBA::Object(b.getIntf(), c.d)));
    }
  }
}

TEST_F(ManyTest, EdgesAddedThroughEdgeViewsLandInTheEdgeListOnce) {
  TRAMEL::GraphNode a = node(root);
  TRAMEL::GraphEdge loop = edge(root);
  a->getOutEdges(root).push_back(loop);
  a->getInEdges(root).push_back(loop);
  EXPECT_EQ(loop->getSrcElement(root).getIntf(), static_cast<I::GraphElementIntf*>(a.getIntf()));
  EXPECT_EQ(loop->getDstElement(root).getIntf(), static_cast<I::GraphElementIntf*>(a.getIntf()));
  EXPECT_EQ(members(a->getEdgesWithoutAssociation(root)), expected(loop));
  EXPECT_EQ(members(a->getOutEdges(root)), expected(loop));
  EXPECT_EQ(members(a->getInEdges(root)), expected(loop));

  // Removing through the out-edge view clears the source.
  EXPECT_EQ(a->getOutEdges(root).remove(loop), 1u);
  EXPECT_TRUE(loop->getSrcElement(root).isNull());
}

// An edge from an element to itself stays in the element's edge list while
// either end still names the element.
TEST_F(ManyTest, MovingOneEndOfALoopKeepsItInTheEdgeList) {
  TRAMEL::GraphNode a = node(root), b = node(root);
  TRAMEL::GraphEdge loop = edge(root);
  loop->setSrcElement(root, a);
  loop->setDstElement(root, a);
  loop->setSrcElement(root, b);
  EXPECT_EQ(members(a->getEdgesWithoutAssociation(root)), expected(loop));
  EXPECT_EQ(members(a->getInEdgesWithoutAssociation(root)), expected(loop));
  EXPECT_TRUE(a->getOutEdgesWithoutAssociation(root).empty());
  EXPECT_EQ(members(b->getOutEdgesWithoutAssociation(root)), expected(loop));
  loop->removeDstElement(root);
  EXPECT_TRUE(a->getEdgesWithoutAssociation(root).empty());
}

// However its ends were set, one end at a time or both and then through a
// view, a loop edge ends up in its element's edge list once, and no call
// throws.
TEST_F(ManyTest, ALoopIsInTheEdgeListOnceWhateverOrderItsEndsWereSetIn) {
  typedef std::function<void(const TRAMEL::GraphNode&, const TRAMEL::GraphEdge&)> Step;
  const Step onlySrc = [&](const TRAMEL::GraphNode& a, const TRAMEL::GraphEdge& e) { e->setOnlySrcElement(root, a); };
  const Step onlyDst = [&](const TRAMEL::GraphNode& a, const TRAMEL::GraphEdge& e) { e->setOnlyDstElement(root, a); };
  const Step src = [&](const TRAMEL::GraphNode& a, const TRAMEL::GraphEdge& e) { e->setSrcElement(root, a); };
  const Step dst = [&](const TRAMEL::GraphNode& a, const TRAMEL::GraphEdge& e) { e->setDstElement(root, a); };
  const Step rawOut = [&](const TRAMEL::GraphNode& a, const TRAMEL::GraphEdge& e) {
    a->getOutEdgesWithoutAssociation(root).push_back(e);
  };
  const Step rawIn = [&](const TRAMEL::GraphNode& a, const TRAMEL::GraphEdge& e) {
    a->getInEdgesWithoutAssociation(root).insert(0, e);
  };
  const Step out = [&](const TRAMEL::GraphNode& a, const TRAMEL::GraphEdge& e) { a->getOutEdges(root).push_back(e); };
  const Step in = [&](const TRAMEL::GraphNode& a, const TRAMEL::GraphEdge& e) { a->getInEdges(root).push_front(e); };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } orders[] = {
      {"setOnlySrc, setDst", {onlySrc, dst}},
      {"setOnlyDst, setSrc", {onlyDst, src}},
      {"setOnlySrc, setOnlyDst, raw out-edges", {onlySrc, onlyDst, rawOut}},
      {"setOnlySrc, setOnlyDst, raw in-edges", {onlySrc, onlyDst, rawIn}},
      {"setOnlySrc, setOnlyDst, both raw views", {onlySrc, onlyDst, rawOut, rawIn}},
      {"setOnlySrc, setOnlyDst, out-edges", {onlySrc, onlyDst, out}},
      {"setOnlyDst, out-edges", {onlyDst, out}},
      {"setOnlySrc, in-edges", {onlySrc, in}},
      {"setSrc, setDst, in-edges", {src, dst, in}},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    TRAMEL::GraphNode a = node(root);
    TRAMEL::GraphEdge loop = edge(root);
    for (const Step& step : order.steps) EXPECT_EQ("", thrownText([&] { step(a, loop); }));
    EXPECT_EQ(members(a->getEdgesWithoutAssociation(root)), expected(loop));
    EXPECT_EQ(members(a->getOutEdgesWithoutAssociation(root)), expected(loop));
    EXPECT_EQ(members(a->getInEdgesWithoutAssociation(root)), expected(loop));
    EXPECT_EQ(loop->getSrcElement(root).getIntf(), static_cast<I::GraphElementIntf*>(a.getIntf()));
    EXPECT_EQ(loop->getDstElement(root).getIntf(), static_cast<I::GraphElementIntf*>(a.getIntf()));
  }
}

// Setting at an index of an edge view an edge the edge list holds already
// for its other end: the association view moves the source, the raw view
// changes nothing; neither throws.
TEST_F(ManyTest, SettingAnEdgeHeldForItsOtherEndIntoAnEdgeView) {
  TRAMEL::GraphNode a = node(root), b = node(root), c = node(root);
  TRAMEL::GraphEdge ab = edge(root), ca = edge(root);
  ab->setSrcElement(root, a);
  ab->setDstElement(root, b);
  ca->setSrcElement(root, c);
  ca->setDstElement(root, a);

  EXPECT_EQ("", thrownText([&] { a->getOutEdgesWithoutAssociation(root).set(0, ca); }));
  EXPECT_EQ(members(a->getEdgesWithoutAssociation(root)), expected(ab, ca));
  EXPECT_EQ(members(a->getOutEdgesWithoutAssociation(root)), expected(ab));

  EXPECT_EQ("", thrownText([&] { a->getOutEdges(root).set(0, ca); }));
  EXPECT_EQ(members(a->getEdgesWithoutAssociation(root)), expected(ca));
  EXPECT_EQ(members(a->getOutEdgesWithoutAssociation(root)), expected(ca));
  EXPECT_EQ(members(a->getInEdgesWithoutAssociation(root)), expected(ca));
  EXPECT_TRUE(ab->getSrcElement(root).isNull());
  EXPECT_TRUE(c->getEdgesWithoutAssociation(root).empty());
  EXPECT_EQ(members(b->getInEdgesWithoutAssociation(root)), expected(ab));
}

TEST_F(ManyTest, ViewsOfEmptyEndsAreEmpty) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphNode n = node(root);
  EXPECT_TRUE(e->getAnchorGraphElementsWithoutAssociation(root).empty());
  EXPECT_TRUE(e->getAnchorGraphElements(root).empty());
  EXPECT_TRUE(n->getOutEdges(root).empty());
  EXPECT_TRUE(n->getContaineeNIMBAsWithoutAssociation(root).empty());
  EXPECT_TRUE(n->getContaineeNIMBAs(root).empty());
  // The classes without composite ends answer with NIMBA's (empty) views.
  EXPECT_TRUE(tag(root)->getContaineeNIMBAs(root).empty());
  EXPECT_TRUE(bridge(root)->getContaineeNIMBAsWithoutAssociation(root).empty());
}

TEST_F(ManyTest, AnchorsAreTheSourceThenTheDestination) {
  TRAMEL::GraphNode a = node(root), b = node(root);
  TRAMEL::GraphEdge e = edge(root);
  e->setDstElement(root, b);
  EXPECT_EQ(members(e->getAnchorGraphElementsWithoutAssociation(root)), expected(b));
  e->setSrcElement(root, a);
  EXPECT_EQ(members(e->getAnchorGraphElementsWithoutAssociation(root)), expected(a, b));
  EXPECT_EQ(members(e->getAnchorGraphElements(root)), expected(a, b));
  EXPECT_EQ(e->getAnchorGraphElements(root).at(1).getIntf(), static_cast<I::GraphElementIntf*>(b.getIntf()));

  // The element's own edge list plays no part.
  a->getEdgesWithoutAssociation(root).clear();
  EXPECT_EQ(members(e->getAnchorGraphElementsWithoutAssociation(root)), expected(a, b));

  // Removing an anchor through the association view clears that end and
  // takes the edge out of the element's in-edges.
  EXPECT_EQ(e->getAnchorGraphElements(root).remove(b), 1u);
  EXPECT_TRUE(e->getDstElement(root).isNull());
  EXPECT_TRUE(b->getInEdgesWithoutAssociation(root).empty());
  EXPECT_EQ(members(e->getAnchorGraphElementsWithoutAssociation(root)), expected(a));
}

TEST_F(ManyTest, DiagramContaineesAreContainedThenOwnerThenOwnedTags) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::GraphNode n1 = node(root), n2 = node(root);
  TRAMEL::SemanticModelBridge owner = bridge(root);
  TRAMEL::ElementTag t = tag(root);
  dg->getOwnedTagsWithoutAssociation(root).push_back(t);
  dg->getContainedWithoutAssociation(root).push_back(n1);
  // Without stereotypes or contained elements the owner comes first.
  dg->setOwner(root, owner);
  dg->getContainedWithoutAssociation(root).clear();
  EXPECT_EQ(members(dg->getContaineeNIMBAsWithoutAssociation(root)), expected(owner, t));
  dg->getContainedWithoutAssociation(root).push_back(n1);
  dg->getContainedWithoutAssociation(root).push_back(n2);
  EXPECT_EQ(members(dg->getContaineeNIMBAsWithoutAssociation(root)), expected(n1, n2, owner, t));
  EXPECT_EQ(members(dg->getContaineeNIMBAs(root)), expected(n1, n2, owner, t));
  EXPECT_EQ(dg->getContaineeNIMBAs(root).size(), 4u);
  EXPECT_EQ(dg->getContaineeNIMBAs(root).getDeviant(), root);

  // Removing the owner through the association view clears both bridge ends.
  EXPECT_EQ(dg->getContaineeNIMBAs(root).remove(ClassObject(owner.getIntf(), root)), 1u);
  EXPECT_TRUE(dg->getOwner(root).isNull());
  EXPECT_TRUE(owner->getDiagram(root).isNull());
  EXPECT_TRUE(owner->getGraphElement(root).isNull());
  EXPECT_EQ(members(dg->getContaineeNIMBAsWithoutAssociation(root)), expected(n1, n2, t));
}

TEST_F(ManyTest, GraphElementContaineesAreContainedThenSemanticModel) {
  TRAMEL::GraphNode g = node(root);
  TRAMEL::TerminalNode inner = terminal(root);
  TRAMEL::SemanticModelBridge model = bridge(root);
  g->setSemanticModel(root, model);
  g->getContained(root).push_back(inner);
  EXPECT_EQ(members(g->getContaineeNIMBAsWithoutAssociation(root)), expected(inner, model));
  EXPECT_EQ(members(g->getContaineeNIMBAs(root)), expected(inner, model));

  // The containee view edits the parts with their upkeep.
  EXPECT_EQ(g->getContaineeNIMBAs(root).remove(ClassObject(inner.getIntf(), root)), 1u);
  EXPECT_TRUE(inner->getContainer(root).isNull());
  EXPECT_EQ(g->getContaineeNIMBAs(root).remove(ClassObject(model.getIntf(), root)), 1u);
  EXPECT_TRUE(g->getSemanticModel(root).isNull());
  EXPECT_TRUE(model->getGraphElement(root).isNull());
  EXPECT_TRUE(g->getContaineeNIMBAs(root).empty());

  // An element added goes to the first part that takes it, with its upkeep.
  g->getContaineeNIMBAs(root).push_back(ClassObject(inner.getIntf(), root));
  EXPECT_EQ(inner->getContainer(root).getIntf(), static_cast<I::GraphElementIntf*>(g.getIntf()));
  EXPECT_EQ(members(g->getContainedWithoutAssociation(root)), expected(inner));
}

// A containee view's loops read its parts where they are and its other
// calls go to the parts' views, made at the first of them. Its positions are
// one walk whichever came first: a loop that asks the size at every step
// ends, a position taken before the parts' views were made equals one taken
// after, a copy on the single end steps on alone, and erase and insert at a
// loop's position find it.
TEST_F(ManyTest, ContaineePositionsAreOneWalkBeforeAndAfterTheViewsAreMade) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::GraphNode n1 = node(root), n2 = node(root);
  TRAMEL::SemanticModelBridge owner = bridge(root);
  TRAMEL::ElementTag t = tag(root);
  dg->getContained(root).push_back(n1);
  dg->getContained(root).push_back(n2);
  dg->setOwner(root, owner);
  dg->getOwnedTagsWithoutAssociation(root).push_back(t);
  typedef NIMBA::Iterator<ClassObject> Position;
  for (bool association : {true, false}) {
    SCOPED_TRACE(association ? "with association" : "without association");
    auto view = [&] {
      return association ? dg->getContaineeNIMBAs(root) : dg->getContaineeNIMBAsWithoutAssociation(root);
    };
    Sequence<ClassObject> counted = view();
    std::vector<const void*> seen;
    for (Position at = counted.begin(); at != counted.end(); ++at) {
      EXPECT_EQ(counted.size(), 4u);
      seen.push_back(static_cast<const NIMBA::ReferenceCountingIntf*>((*at).getIntf()));
    }
    EXPECT_EQ(seen, expected(n1, n2, owner, t));

    Sequence<ClassObject> kept = view();
    Position before = kept.begin();
    ++before;
    EXPECT_EQ(kept.at(3).getIntf(), static_cast<ClassObjectIntf*>(t.getIntf()));  // makes the parts' views
    Position after = kept.begin();
    ++after;
    EXPECT_TRUE(before == after);
    ++before;
    EXPECT_EQ((*before).getIntf(), static_cast<ClassObjectIntf*>(owner.getIntf()));
    Position copy = before;
    ++copy;
    EXPECT_EQ((*before).getIntf(), static_cast<ClassObjectIntf*>(owner.getIntf()));
    EXPECT_EQ((*copy).getIntf(), static_cast<ClassObjectIntf*>(t.getIntf()));
    EXPECT_FALSE(copy == before);
    ++copy;
    EXPECT_TRUE(copy == kept.end());
    EXPECT_FALSE(before == kept.end());
  }

  // Erase at the second position, then insert the element at the first.
  Sequence<ClassObject> s = dg->getContaineeNIMBAs(root);
  Position second = s.begin();
  ++second;
  NIMBA::Generic::SmartPtr<NIMBA::Generic::IteratorIntf> next(s.getIntf()->generic_erase(root, second.getIntf()));
  EXPECT_TRUE(n2->getContainer(root).isNull());
  EXPECT_EQ(members(s), expected(n1, owner, t));
  Position first = s.begin();
  const NIMBA::Generic::Ref element(n2.getIntf(), root, &NIMBA::Generic::manageObjectRef, nullptr);
  NIMBA::Generic::SmartPtr<NIMBA::Generic::IteratorIntf> put(
      s.getIntf()->generic_insert(root, first.getIntf(), element));
  EXPECT_EQ(members(dg->getContainedWithoutAssociation(root)), expected(n2, n1));
  EXPECT_EQ(n2->getContainer(root).getIntf(), static_cast<I::GraphElementIntf*>(dg.getIntf()));
}

// A containee view is refused where its object is absent, when it is taken
// and when a kept one is read (a loop as any other call), with the failure
// of the parts' views.
TEST_F(ManyTest, ContaineeViewsAreRefusedWhereTheirObjectIsAbsent) {
  TRAMEL::GraphNode g = make<TRAMEL::GraphNode>(root);
  TRAMEL::GraphNode inner = make<TRAMEL::GraphNode>(root);
  g->getContained(root).push_back(inner);
  Sequence<ClassObject> keptLoop = g->getContaineeNIMBAs(other);
  Sequence<ClassObject> keptSize = g->getContaineeNIMBAsWithoutAssociation(other);
  Sequence<Object> keptByName = g->get(other, NIMBA::String("containeeNIMBA"));
  EXPECT_EQ(members(keptLoop), expected(inner));
  g->destroy(other);
  const std::string gone = thrownText([&] { g->getContainedWithoutAssociation(other).begin(); });
  ASSERT_NE(gone, "");
  EXPECT_EQ(thrownText([&] { g->getContaineeNIMBAs(other); }), gone);
  EXPECT_EQ(thrownText([&] { g->get(other, NIMBA::String("containeeNIMBA")); }), gone);
  EXPECT_EQ(thrownText([&] { keptLoop.begin(); }), gone);
  EXPECT_EQ(thrownText([&] { keptSize.size(); }), gone);
  EXPECT_EQ(thrownText([&] { keptByName.begin(); }), gone);
  EXPECT_EQ(members(g->getContaineeNIMBAs(root)), expected(inner));
}

TEST_F(ManyTest, ContaineeViewsReleaseWhatTheyHold) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::ElementTag t = tag(root);
  TRAMEL::SemanticModelBridge owner = bridge(root);
  dg->getOwnedTags(root).push_back(t);
  dg->setOwner(root, owner);
  int diagramRefs = dg->numRef(), tagRefs = t->numRef(), ownerRefs = owner->numRef();
  {
    Sequence<ClassObject> all = dg->getContaineeNIMBAs(root);
    EXPECT_EQ(all.size(), 2u);
    for (ClassObject c : all) EXPECT_FALSE(c.isNull());
  }
  {
    Sequence<TRAMEL::GraphEdge> out = dg->getOutEdgesWithoutAssociation(root);
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(dg->numRef(), diagramRefs);
  EXPECT_EQ(t->numRef(), tagRefs);
  EXPECT_EQ(owner->numRef(), ownerRefs);
}

// The edge lists refuse anything else, so the filters meet no other element
// there; given one, they refuse it as a null edge.
TEST_F(ManyTest, EdgeFiltersRefuseAnElementThatIsNoEdge) {
  TRAMEL::GraphNode a = node(root), intruder = node(root);
  views::EdgeFilterClosure context{TRAMEL::ImmutableGraphElement(a.getIntf(), root)};
  NIMBA::Generic::Ref element = NIMBA::SequenceElement<TRAMEL::GraphNode>::toRef(intruder);
  for (const auto* filter : {&views::outEdgeFilter, &views::inEdgeFilter}) {
    std::string text = thrownText([&] { filter->toView(&context, element); });
    EXPECT_EQ(text, failureText("Cannot access NULL ref. Use isValid() before calling methods",
                                "export/include/tramel_datamodel/TRAMEL/GraphEdge_h", 95));
    EXPECT_EQ(filter->flag, 0u);
  }
}

TEST_F(ManyTest, APartWithoutASequenceIsRefused) {
  Sequence<TRAMEL::ElementTag> none;
  Sequence<TRAMEL::DiagramElement> some = NIMBA::MakeSequence<TRAMEL::DiagramElement>(root);
  std::string text = thrownText([&] { NIMBA::makeCombinedSequence(some, none); });
  EXPECT_EQ(text, failureText("Cannot access NULL sequence. Use MakeSequence to create sequences.See "
                              "testSequenceCreation in nimba/kernel/unittest/sequence_tests.",
                              "src/nimba/export/include/nimba/kernel/containers/sequence/SequenceRef", 108));
}

}  // namespace
}  // namespace manytest
