// The many-valued ends: both ends in step through the association views, one
// end through the raw ones, per deviant, undoable, with exact counts.
#include "LinkSnapshot.h"
#include "ManyFixture.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/ElementTagImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphElementImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"

namespace manytest {
namespace {

using NIMBA::GenericAssociationSequence;

// Links are made and cut through the association views and checked through the raw views of both
// ends. A raw view reads its own list alone, so an upkeep step that was left out shows up here.
TEST_F(ManyTest, TagsAndElementsKeepBothEndsInStep) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::ElementTag t1 = tag(root), t2 = tag(root);

  // One link is made from the node's side and one from the tag's side. Both land in the node's
  // list in call order, t1 and then t2.
  n->getTags(root).push_back(t1);
  t2->getElements(root).push_back(n);
  EXPECT_EQ(members(n->getTagsWithoutAssociation(root)), expected(t1, t2));
  EXPECT_EQ(members(t1->getElementsWithoutAssociation(root)), expected(n));
  EXPECT_EQ(members(t2->getElementsWithoutAssociation(root)), expected(n));

  // remove returns the number of elements taken out. The call runs on the node's view, yet t2's
  // list must be empty afterwards.
  EXPECT_EQ(n->getTags(root).remove(t2), 1u);
  EXPECT_EQ(members(n->getTagsWithoutAssociation(root)), expected(t1));
  EXPECT_TRUE(t2->getElementsWithoutAssociation(root).empty());
  // Clearing works from the other side: emptying t1's list must also take t1 out of the node's
  // list, which held nothing else by now.
  t1->getElements(root).clear();
  EXPECT_TRUE(n->getTagsWithoutAssociation(root).empty());
  EXPECT_TRUE(t1->getElementsWithoutAssociation(root).empty());
}

// Half links are built on purpose here, a state the association views do not leave behind. A raw
// edit writes the list it was asked for and leaves the opposite property as it was.
TEST_F(ManyTest, RawViewsTouchOneEndOnly) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::ElementTag t = tag(root);
  TRAMEL::GraphElement g = element(root);

  // Both kinds of opposite end are covered: a many-valued one (a tag's elements) and a
  // single-valued one (an element's container). Neither may change.
  n->getTagsWithoutAssociation(root).push_back(t);
  g->getContainedWithoutAssociation(root).push_back(n);
  EXPECT_EQ(members(n->getTagsWithoutAssociation(root)), expected(t));
  EXPECT_TRUE(t->getElementsWithoutAssociation(root).empty());
  EXPECT_EQ(members(g->getContainedWithoutAssociation(root)), expected(n));
  EXPECT_TRUE(n->getContainer(root).isNull());

  // The missing half is added by hand, then the first half is removed raw. The tag's list must
  // still name the node.
  t->getElementsWithoutAssociation(root).push_back(n);
  n->getTagsWithoutAssociation(root).remove(t);
  EXPECT_EQ(members(t->getElementsWithoutAssociation(root)), expected(n));
}

// A container is single-valued, so adding an element to a second container is a move: the first
// container's list has to lose it in the same call.
TEST_F(ManyTest, ContainedElementsTakeTheirContainerAndMoveBetweenContainers) {
  TRAMEL::GraphElement a = element(root), b = element(root);
  TRAMEL::GraphNode n = node(root);

  // After the second push_back three places must agree: n names b, b's list holds n, and a's list
  // is empty.
  a->getContained(root).push_back(n);
  EXPECT_EQ(n->getContainer(root).getIntf(), a.getIntf());
  b->getContained(root).push_back(n);
  EXPECT_EQ(n->getContainer(root).getIntf(), b.getIntf());
  EXPECT_TRUE(a->getContainedWithoutAssociation(root).empty());
  EXPECT_EQ(members(b->getContainedWithoutAssociation(root)), expected(n));

  // Removing from a container that does not hold it changes nothing.
  EXPECT_EQ(a->getContained(root).remove(n), 0u);
  // The refused removal returned 0 and must not have cleared the container, which names b and not
  // a.
  EXPECT_EQ(n->getContainer(root).getIntf(), b.getIntf());
  EXPECT_EQ(b->getContained(root).remove(n), 1u);
  EXPECT_TRUE(n->getContainer(root).isNull());
  EXPECT_TRUE(b->getContainedWithoutAssociation(root).empty());
}

// Every insertion into a list view, with or without upkeep of the opposite
// end, given an object of another model: the refusal of links across models,
// and both models as they were.
TEST_F(ManyTest, ListViewsRefuseObjectsOfAnotherModelBeforeAnyChange) {
  NIMBA::Model farModel = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  const Deviant far = farModel.getDeviant();
  TRAMEL::GraphNode n = node(root), a = node(root), farNode = node(far);
  TRAMEL::ElementTag t = tag(root), farTag = tag(far);
  TRAMEL::GraphElement g = element(root);
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::GraphEdge e = edge(root), farEdge = edge(far);
  TRAMEL::GraphNode held = node(root);
  TRAMEL::ElementTag heldTag = tag(root);
  TRAMEL::GraphEdge heldEdge = edge(root);
  n->getTags(root).push_back(heldTag);
  t->getElements(root).push_back(held);
  g->getContained(root).push_back(held);
  dg->getOwnedTags(root).push_back(heldTag);
  heldEdge->setSrcElement(root, a);
  heldEdge->setDstElement(root, a);
  e->setSrcElement(root, a);
  farNode->getTags(far).push_back(farTag);
  farEdge->setSrcElement(far, farNode);

  tramel_test::LinkSnapshot here, there;
  here.add("n", n).add("a", a).add("t", t).add("g", g).add("dg", dg).add("e", e).add("held", held);
  here.add("heldTag", heldTag).add("heldEdge", heldEdge);
  there.add("farNode", farNode).add("farTag", farTag).add("farEdge", farEdge);
  const ClassObject farObject(tramel_test::classObject(farNode), far);
  const Object farTagObject(tramel_test::classObject(farTag), far);

  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"tags push_back", [&] { n->getTags(root).push_back(farTag); }},
      {"tags push_front", [&] { n->getTags(root).push_front(farTag); }},
      {"tags insert", [&] { n->getTags(root).insert(1, farTag); }},
      {"tags set", [&] { n->getTags(root).set(0, farTag); }},
      {"tags by name", [&] { tramel_test::classObject(n)->setOrAdd(root, NIMBA::String("tag"), farTagObject); }},
      {"elements push_back", [&] { t->getElements(root).push_back(farNode); }},
      {"elements insert", [&] { t->getElements(root).insert(0, farNode); }},
      {"elements set", [&] { t->getElements(root).set(0, farNode); }},
      {"contained push_back", [&] { g->getContained(root).push_back(farNode); }},
      {"contained push_front", [&] { g->getContained(root).push_front(farNode); }},
      {"contained set", [&] { g->getContained(root).set(0, farNode); }},
      {"containees push_back", [&] { g->getContaineeNIMBAs(root).push_back(farObject); }},
      {"owned tags push_back", [&] { dg->getOwnedTags(root).push_back(farTag); }},
      {"owned tags set", [&] { dg->getOwnedTags(root).set(0, farTag); }},
      {"out-edges push_back", [&] { a->getOutEdges(root).push_back(farEdge); }},
      {"out-edges set", [&] { a->getOutEdges(root).set(0, farEdge); }},
      {"in-edges insert", [&] { a->getInEdges(root).insert(0, farEdge); }},
      {"anchors push_back", [&] { e->getAnchorGraphElements(root).push_back(farNode); }},
      {"raw tags push_back", [&] { n->getTagsWithoutAssociation(root).push_back(farTag); }},
      {"raw elements set", [&] { t->getElementsWithoutAssociation(root).set(0, farNode); }},
      {"raw contained insert", [&] { g->getContainedWithoutAssociation(root).insert(0, farNode); }},
      {"raw owned tags push_front", [&] { dg->getOwnedTagsWithoutAssociation(root).push_front(farTag); }},
      {"raw out-edges push_back", [&] { a->getOutEdgesWithoutAssociation(root).push_back(farEdge); }},
      {"raw edges push_back", [&] { a->getEdgesWithoutAssociation(root).push_back(farEdge); }},
      {"raw tags by name",
       [&] { tramel_test::classObject(n)->setOrAddOnly(root, NIMBA::String("tag"), farTagObject); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = here.in(root), farBefore = there.in(far);
    const std::string text = thrownText(c.call);
    EXPECT_EQ(0u, text.find("Assertion failed: Cross-model bi-directional associations are currently disallowed! at "))
        << text;
    EXPECT_EQ(before, here.in(root));
    EXPECT_EQ(farBefore, there.in(far));
  }
  farModel->destroyModel();
}

// The opposite end of ownedTag is the general NIMBA container of the tag, so that is the property
// read here.
TEST_F(ManyTest, OwnedTagsTakeTheDiagramAsNimbaContainer) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::ElementTag t = tag(root);
  dg->getOwnedTags(root).push_back(t);
  // The cast brings the diagram to the interface type that getContainerNIMBA answers with, so that
  // two pointers of the same type are compared.
  EXPECT_EQ(t->getContainerNIMBA(root).getIntf(), static_cast<ClassObjectIntf*>(dg.getIntf()));
  dg->getOwnedTags(root).remove(t);
  EXPECT_TRUE(t->getContainerNIMBA(root).isNull());
  EXPECT_TRUE(dg->getOwnedTagsWithoutAssociation(root).empty());
}

// Each association view is told its opposite end and whether that end is
// single-valued, read from the end's description.
TEST_F(ManyTest, AssociationViewsNameTheirOppositeEnds) {
  TRAMEL::GraphElement g = element(root);
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::ElementTag t = tag(root);
  // One row holds what an association view should report: the record and id that together name the
  // opposite property, whether that property holds a single value, and the object that owns the
  // view.
  struct Row {
    const char* end;
    NIMBA::Generic::SequenceIntf* view;
    const NIMBA::IntrospectiveMethods* record;
    unsigned id;
    bool single;
    ClassObjectIntf* owner;
  };
  // The sequences stay in local variables because the rows keep bare pointers to their views. A
  // view taken from a temporary would be released before the loop reads it.
  Sequence<TRAMEL::ElementTag> tags = g->getTags(root), owned = dg->getOwnedTags(root);
  Sequence<TRAMEL::DiagramElement> elements = t->getElements(root), contained = g->getContained(root);
  Sequence<TRAMEL::GraphEdge> edges = g->getEdges(root), out = g->getOutEdges(root), in = g->getInEdges(root);
  // An id has a meaning only together with its record: 2 and 3 both occur twice in this table,
  // each time with a different record.
  const Row rows[] = {
      {"tag", tags.getIntf(), &I::ElementTagIntf::sIntrospectiveMethods, 2, false, g.getIntf()},
      {"ownedTag", owned.getIntf(), &ClassObjectIntf::sIntrospectiveMethods, 3, true, dg.getIntf()},
      {"element", elements.getIntf(), &I::DiagramElementIntf::sIntrospectiveMethods, 7, false, t.getIntf()},
      {"contained", contained.getIntf(), &I::DiagramElementIntf::sIntrospectiveMethods, 8, true, g.getIntf()},
      {"edge", edges.getIntf(), &I::GraphEdgeIntf::sIntrospectiveMethods, 2, false, g.getIntf()},
      {"outEdge", out.getIntf(), &I::GraphEdgeIntf::sIntrospectiveMethods, 3, true, g.getIntf()},
      {"inEdge", in.getIntf(), &I::GraphEdgeIntf::sIntrospectiveMethods, 4, true, g.getIntf()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.end);
    // The cast gives null for a view of another kind. ASSERT_NE then ends the test before the
    // pointer is used.
    const GenericAssociationSequence* view = NIMBA::visitorCast<GenericAssociationSequence>(row.view);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getOppositeRecord(), row.record);
    EXPECT_EQ(view->getOppositeId(), row.id);
    EXPECT_EQ(view->isOppositeSingleValued(), row.single);
    EXPECT_EQ(view->getOwner().getIntf(), static_cast<NIMBA::NSInterface::ObjectIntf*>(row.owner));
  }
  // Two calls build two views over the same list.
  EXPECT_NE(g->getTags(root).getIntf(), g->getTags(root).getIntf());
}

TEST_F(ManyTest, DuplicatesAreIgnoredAndCountsStayExact) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::ElementTag t = tag(root);
  int tagRefs = t->numRef(), nodeRefs = n->numRef();
  {
    Sequence<TRAMEL::ElementTag> tags = n->getTags(root);
    // The handle describes its view and holds the object; once an edit makes
    // the view, the association view holds its owner, its raw view the object
    // (and the tag's list now holds the node).
    EXPECT_EQ(n->numRef(), nodeRefs + 1);
    tags.push_back(t);
    EXPECT_EQ(n->numRef(), nodeRefs + 3);
    tags.push_back(t);
    n->getTagsWithoutAssociation(root).push_back(t);
    EXPECT_EQ(tags.size(), 1u);
    EXPECT_EQ(t->getElementsWithoutAssociation(root).size(), 1u);
  }
  // One count each way: the node's list holds the tag, the tag's list the node.
  EXPECT_EQ(t->numRef(), tagRefs + 1);
  EXPECT_EQ(n->numRef(), nodeRefs + 1);
  n->getTags(root).remove(t);
  EXPECT_EQ(t->numRef(), tagRefs);
  EXPECT_EQ(n->numRef(), nodeRefs);
}

// Both views are taken while the list is empty and are not renewed, so what they show later comes
// from reading the list itself and not from a copy.
TEST_F(ManyTest, ViewsFollowTheLiveListInOrder) {
  TRAMEL::GraphElement g = element(root);
  TRAMEL::GraphNode a = node(root), b = node(root), c = node(root);
  Sequence<TRAMEL::DiagramElement> view = g->getContained(root);
  Sequence<TRAMEL::DiagramElement> raw = g->getContainedWithoutAssociation(root);
  EXPECT_TRUE(view.empty());
  raw.push_back(b);
  view.push_back(c);
  // b and c are in the list already, so inserting at index 0 gives a, b, c. The association view
  // must show this although the raw view made the change.
  raw.insert(0, a);
  EXPECT_EQ(members(view), expected(a, b, c));
  EXPECT_EQ(members(raw), expected(a, b, c));
  EXPECT_EQ(view.at(1).getIntf(), static_cast<I::DiagramElementIntf*>(b.getIntf()));
  view.erase(1);
  EXPECT_EQ(members(raw), expected(a, c));
}

// Edits by index and by iterator have to do the same upkeep as push_back and remove: whoever
// leaves the list loses its container, whoever enters gains it.
TEST_F(ManyTest, IndexAndPositionEditsKeepTheOppositeEnd) {
  TRAMEL::GraphElement g = element(root);
  TRAMEL::GraphNode a = node(root), b = node(root), c = node(root);
  auto containerOf = [&](const TRAMEL::GraphNode& n) { return n->getContainer(root).getIntf(); };
  Sequence<TRAMEL::DiagramElement> view = g->getContained(root);
  view.push_back(a);
  view.insert(0, b);
  // The list is b, a at this point. Setting index 1 replaces a, so a must lose its container and c
  // must name g.
  view.set(1, c);  // c takes a's place
  EXPECT_EQ(members(view), expected(b, c));
  EXPECT_EQ(containerOf(a), nullptr);
  EXPECT_EQ(containerOf(c), g.getIntf());

  // The same through the generic interface, where positions are iterators. The smart pointers own
  // the iterators that the calls return.
  NIMBA::Generic::SequenceIntf* s = view.getIntf();
  NIMBA::Generic::SmartPtr<NIMBA::Generic::IteratorIntf> first(s->generic_begin(root));
  NIMBA::Generic::SmartPtr<NIMBA::Generic::IteratorIntf> next(s->generic_erase(root, first.get()));
  EXPECT_EQ(members(view), expected(c));
  EXPECT_EQ(containerOf(b), nullptr);
  // Erasing at the first position returns an iterator on the element that followed, which is c,
  // the only one left.
  EXPECT_EQ(next->generic_deref(root).object(), static_cast<NIMBA::ReferenceCountingIntf*>(c.getIntf()));

  // Through the raw view the same edits leave the containers alone.
  g->getContainedWithoutAssociation(root).pop_back();
  // The raw pop_back emptied the list, but c still names g: half of the link is left, as intended
  // for a raw edit.
  EXPECT_EQ(containerOf(c), g.getIntf());
  EXPECT_TRUE(view.empty());
}

TEST_F(ManyTest, EachDeviantKeepsItsOwnList) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::ElementTag t = tag(root);
  // This is the same object bound to the second deviant. The interface pointer identifies the
  // object, and the deviant selects whose lists are read and written.
  TRAMEL::GraphNode nOther(n.getIntf(), other);
  // The link is written in the second deviant only. Both ends must show it there, and both lists
  // must stay empty in the root.
  nOther->getTags(other).push_back(t);
  EXPECT_EQ(members(n->getTagsWithoutAssociation(other)), expected(t));
  EXPECT_EQ(members(t->getElementsWithoutAssociation(other)), expected(n));
  EXPECT_TRUE(n->getTagsWithoutAssociation(root).empty());
  EXPECT_TRUE(t->getElementsWithoutAssociation(root).empty());
  // A view built in the root deviant reads the root's list.
  Sequence<TRAMEL::ElementTag> rootView = n->getTags(root);
  EXPECT_TRUE(rootView.empty());
}

// One transaction touches the lists of three objects, and a single undo has to bring all of them
// back together.
TEST_F(ManyTest, UndoRestoresTheListsOfBothEnds) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::ElementTag t1 = tag(root), t2 = tag(root);
  // This link is made before the transaction begins, so it is part of the state the undo returns
  // to.
  n->getTags(root).push_back(t1);
  {
    NIMBA::Transaction tx(root);
    n->getTags(root).push_back(t2);
    n->getTags(root).remove(t1);
    tx.commit();
  }
  EXPECT_EQ(members(n->getTagsWithoutAssociation(root)), expected(t2));
  // The assertion ends the test here when there is nothing to undo, instead of calling undo on an
  // empty stack.
  ASSERT_TRUE(NIMBA::Transaction::canUndo(root));
  // Both edits of the transaction go back in one step: t1 returns to the node's list, and t2 is
  // gone from both ends.
  NIMBA::Transaction::undo(root);
  EXPECT_EQ(members(n->getTagsWithoutAssociation(root)), expected(t1));
  EXPECT_EQ(members(t1->getElementsWithoutAssociation(root)), expected(n));
  EXPECT_TRUE(t2->getElementsWithoutAssociation(root).empty());
  // A rolled-back edit leaves nothing either.
  {
    // This transaction leaves its block without a commit, so its end rolls the edit back.
    NIMBA::Transaction tx(root);
    n->getTags(root).push_back(t2);
  }
  EXPECT_EQ(members(n->getTagsWithoutAssociation(root)), expected(t1));
  EXPECT_TRUE(t2->getElementsWithoutAssociation(root).empty());
}

}  // namespace
}  // namespace manytest
