// Containment stays a tree: no path that sets a container (typed, by id, by
// name, through the contained lists) makes an element its own ancestor.
#include "LinkSnapshot.h"
#include "RefsFixture.h"
#include "nimba/NIMBA/ValueObject.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"

namespace refstest {
namespace {

namespace I = TRAMEL::NSInterface;

NIMBA::Object asObject(const TRAMEL::GraphNode& h) {
  return NIMBA::Object(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(h.getIntf()), h.getDeviant());
}

// top > child > grandchild > leaf, linked in the second deviant only.
class ContainmentCycleTest : public RefsTest {
 protected:
  void SetUp() override {
    RefsTest::SetUp();
    top = node(root);
    child = node(root);
    grandchild = node(root);
    leaf = node(root);
    child->setContainer(other, top);
    grandchild->setContainer(other, child);
    leaf->setContainer(other, grandchild);
    links.add("top", top).add("child", child).add("grandchild", grandchild).add("leaf", leaf);
  }

  TRAMEL::GraphNode top, child, grandchild, leaf;
  tramel_test::LinkSnapshot links;
};

// Every path that would make `target` the container of top.
TEST_F(ContainmentCycleTest, EveryPathRefusesToMakeAnElementItsOwnAncestor) {
  const Deviant d = other;
  typedef std::function<void(const TRAMEL::GraphNode&)> Path;
  const NIMBA::IntrospectiveMethods& record = I::DiagramElementIntf::sIntrospectiveMethods;
  const struct {
    const char* name;
    Path link;
  } paths[] = {
      {"setContainer", [&](const TRAMEL::GraphNode& t) { top->setContainer(d, t); }},
      {"setOnlyContainer", [&](const TRAMEL::GraphNode& t) { top->setOnlyContainer(d, t); }},
      {"set by id", [&](const TRAMEL::GraphNode& t) { record.fSetSingleValued(key(top), d, 8, asObject(t)); }},
      {"setOnly by id", [&](const TRAMEL::GraphNode& t) { record.fSetOnlySingleValued(key(top), d, 8, asObject(t)); }},
      {"set by name",
       [&](const TRAMEL::GraphNode& t) { key(top)->setOrAdd(d, NIMBA::String("container"), asObject(t)); }},
      {"setOnly by name",
       [&](const TRAMEL::GraphNode& t) { key(top)->setOrAddOnly(d, NIMBA::String("container"), asObject(t)); }},
      {"NIMBA container",
       [&](const TRAMEL::GraphNode& t) { top->setOnlyContainerNIMBA(d, NIMBA::ClassObject(key(t), d)); }},
      {"contained push_back", [&](const TRAMEL::GraphNode& t) { t->getContained(d).push_back(top); }},
      {"contained push_front", [&](const TRAMEL::GraphNode& t) { t->getContained(d).push_front(top); }},
      {"contained insert", [&](const TRAMEL::GraphNode& t) { t->getContained(d).insert(1, top); }},
      {"contained set", [&](const TRAMEL::GraphNode& t) { t->getContained(d).set(0, top); }},
      {"contained by name",
       [&](const TRAMEL::GraphNode& t) { key(t)->setOrAdd(d, NIMBA::String("contained"), asObject(top)); }},
      {"containees push_back",
       [&](const TRAMEL::GraphNode& t) { t->getContaineeNIMBAs(d).push_back(NIMBA::ClassObject(key(top), d)); }},
  };
  const struct {
    const char* name;
    TRAMEL::GraphNode target;
  } targets[] = {{"itself", top}, {"its child", child}, {"its grandchild", grandchild}};
  for (const auto& path : paths) {
    for (const auto& target : targets) {
      SCOPED_TRACE(std::string(path.name) + " to " + target.name);
      const std::string before = links.in(d), rootBefore = links.in(root);
      const std::string text = thrownText([&] { path.link(TRAMEL::GraphNode(target.target.getIntf(), d)); });
      EXPECT_NE(std::string::npos, text.find("cannot be contained in itself")) << text;
      EXPECT_EQ(before, links.in(d));
      EXPECT_EQ(rootBefore, links.in(root));
    }
  }
}

// The test is made in the deviant of the call: in the root the four are not
// nested, so any of them may take another.
TEST_F(ContainmentCycleTest, TheTreeOfTheDeviantOfTheCallDecides) {
  top->setContainer(root, leaf);
  EXPECT_EQ(members(leaf->getContainedWithoutAssociation(root)), std::vector<I::DiagramElementIntf*>{top.getIntf()});
  // Moving an element up its own branch is no cycle.
  leaf->setContainer(other, top);
  EXPECT_EQ(leaf->getContainer(other), TRAMEL::GraphElement(top));
  EXPECT_TRUE(grandchild->getContainedWithoutAssociation(other).empty());
}

// Two elements that would contain each other: the second link is refused, so
// destroying either ends normally.
TEST_F(ContainmentCycleTest, DestroyingAfterARefusedMutualContainmentEnds) {
  TRAMEL::GraphNode a = node(root), b = node(root);
  b->setContainer(root, a);
  EXPECT_THROW(a->setContainer(root, b), NIMBA::Exception);
  EXPECT_THROW(a->setContainer(root, a), NIMBA::Exception);
  EXPECT_FALSE(a->hasContainer(root));
  EXPECT_TRUE(a->getContainedWithoutAssociation(root).contains(b));
  a->destroy(root);
  EXPECT_FALSE(a.isValid());
  EXPECT_FALSE(b.isValid());
}

// A deviant that reads a's state from the root sees a root write to a at
// once: a link there that closes a ring in that deviant is refused too. A
// deviant with its own record of a, or a root write inside a transaction
// (the deviants then keep the state from before it), closes none.
TEST_F(ContainmentCycleTest, ARootLinkClosesNoRingInADeviantThatReadsTheRoot) {
  TRAMEL::GraphNode a = node(root), b = node(root);
  const Deviant d = model->createDeviant();
  b->setOnlyContainer(d, TRAMEL::GraphNode(a.getIntf(), d));
  tramel_test::LinkSnapshot pair;
  pair.add("a", a).add("b", b);
  const std::string rootBefore = pair.in(root), before = pair.in(d);
  const struct {
    const char* name;
    std::function<void()> link;
  } paths[] = {
      {"setContainer", [&] { a->setContainer(root, b); }},
      {"setOnlyContainer", [&] { a->setOnlyContainer(root, b); }},
      {"contained push_back", [&] { b->getContained(root).push_back(a); }},
      {"NIMBA container", [&] { a->setContainerNIMBA(root, NIMBA::ClassObject(key(b), root)); }},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    EXPECT_NE(std::string::npos, thrownText(path.link).find("cannot be contained in itself"));
    EXPECT_EQ(rootBefore, pair.in(root));
    EXPECT_EQ(before, pair.in(d));
  }
  {
    NIMBA::Transaction t(root);
    a->setContainer(root, b);
    t.commit();
  }
  EXPECT_TRUE(a->getContainer(d).isNull());
  a->removeContainer(root);

  a->setPosition(d, Point(1, 1));  // d's own record of a
  a->setContainer(root, b);
  EXPECT_TRUE(a->getContainer(d).isNull());
  EXPECT_EQ(b->getContainer(d), TRAMEL::GraphElement(a));
}

// Only a deviant that reads the chain above the new container otherwise than
// the root (its own state of an object on it, here the second one up) can see
// a ring the root does not; deviants holding nothing of the chain, or only
// other objects, read the root's and do not hide it or add one.
TEST_F(ContainmentCycleTest, ARootLinkIsCheckedWhereADeviantReadsTheChainAboveOtherwise) {
  TRAMEL::GraphNode a = node(root), b = node(root), c = node(root), unrelated = node(root);
  b->setContainer(root, c);
  const Deviant quiet = model->createDeviant();
  const Deviant busy = model->createDeviant();
  unrelated->setPosition(busy, Point(1, 1));
  const Deviant d = model->createDeviant();
  c->setOnlyContainer(d, TRAMEL::GraphNode(a.getIntf(), d));  // in d: b in c in a
  const Deviant later = model->createDeviant();
  EXPECT_NE(std::string::npos, thrownText([&] { a->setContainer(root, b); }).find("cannot be contained in itself"));
  EXPECT_TRUE(a->getContainer(root).isNull());
  EXPECT_TRUE(a->getContainer(quiet).isNull());
  model->removeDeviant(d);
  a->setContainer(root, b);
  for (const Deviant& each : {root, quiet, busy, later}) EXPECT_EQ(a->getContainer(each), TRAMEL::GraphElement(b));
  // A ring the root's own chain closes is refused whoever reads it.
  EXPECT_NE(std::string::npos, thrownText([&] { c->setContainer(root, a); }).find("cannot be contained in itself"));
}

// A root without undo information writes in place inside a transaction too:
// a deviant that reads a from the root sees the link at once, unless the
// transaction saved a's state before undo was switched off (the deviant then
// reads that saved state, and the link closes no ring there).
TEST_F(ContainmentCycleTest, ARootLinkWithoutUndoClosesARingOnlyWhereItIsSeen) {
  TRAMEL::GraphNode a = node(root), b = node(root);
  const Deviant d = model->createDeviant();
  b->setOnlyContainer(d, TRAMEL::GraphNode(a.getIntf(), d));
  {
    NIMBA::Transaction t(root);
    root.setHasUndoStack(false);
    EXPECT_NE(std::string::npos, thrownText([&] { a->setContainer(root, b); }).find("cannot be contained in itself"));
    EXPECT_TRUE(a->getContainer(root).isNull());
    root.setHasUndoStack(true);
    t.commit();
  }
  {
    NIMBA::Transaction t(root);
    a->setPosition(root, Point(1, 1));  // a's state saved: d reads it from now on
    root.setHasUndoStack(false);
    a->setContainer(root, b);
    EXPECT_EQ(a->getContainer(root), TRAMEL::GraphElement(b));
    EXPECT_TRUE(a->getContainer(d).isNull());
    t.commit();
  }
  EXPECT_TRUE(a->getContainer(d).isNull());  // handed the state from before the transaction
  EXPECT_EQ(b->getContainer(d), TRAMEL::GraphElement(a));
}

// A ring check spares only an element that has never been anyone's container
// in any deviant. Containment written at one end only (the other end's list
// stays empty), in a deviant, through a step later undone, deep in a long
// chain: each still makes the element one, and the ring is refused.
TEST_F(ContainmentCycleTest, AContainerOfAnyKindStillClosesNoRing) {
  const struct {
    const char* name;
    std::function<void(const TRAMEL::GraphNode& inner, const TRAMEL::GraphNode& outer)> nest;
  } ways[] = {
      {"setContainer", [&](const TRAMEL::GraphNode& i, const TRAMEL::GraphNode& o) { i->setContainer(root, o); }},
      {"setOnlyContainer",
       [&](const TRAMEL::GraphNode& i, const TRAMEL::GraphNode& o) { i->setOnlyContainer(root, o); }},
      {"NIMBA container",
       [&](const TRAMEL::GraphNode& i, const TRAMEL::GraphNode& o) {
         i->setOnlyContainerNIMBA(root, NIMBA::ClassObject(key(o), root));
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<TRAMEL::GraphNode> chain;
    for (int i = 0; i < 200; ++i) chain.push_back(node(root));
    for (size_t i = 1; i < chain.size(); ++i) way.nest(chain[i], chain[i - 1]);
    for (size_t at : {size_t(0), size_t(100), size_t(198)})
      EXPECT_NE(std::string::npos,
                thrownText([&] { chain[at]->setContainer(root, chain.back()); }).find("cannot be contained in itself"))
          << at;
    EXPECT_FALSE(chain.front()->hasContainer(root));
  }
  // Named as container only in an undone step and in another deviant.
  TRAMEL::GraphNode a = node(root), b = node(root);
  {
    NIMBA::Transaction t(root);
    b->setContainer(root, a);
    t.commit();
  }
  root.undo();
  b->setContainer(root, a);
  EXPECT_NE(std::string::npos, thrownText([&] { a->setContainer(root, b); }).find("cannot be contained in itself"));
  TRAMEL::GraphNode c = node(root), e = node(root);
  e->setOnlyContainer(other, TRAMEL::GraphNode(c.getIntf(), other));
  EXPECT_NE(std::string::npos, thrownText([&] { c->setContainer(other, e); }).find("cannot be contained in itself"));
  // An element that contains nothing still cannot contain itself.
  TRAMEL::GraphNode lone = node(root);
  EXPECT_NE(std::string::npos,
            thrownText([&] { lone->setContainer(root, lone); }).find("cannot be contained in itself"));
}

}  // namespace
}  // namespace refstest
