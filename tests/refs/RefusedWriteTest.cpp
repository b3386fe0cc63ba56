// A refused call writes nothing: no deviant gets a record of its own for any
// object the call touched (it keeps following the root), no transaction saves
// an undo copy, and every link reads as before.
#include "LinkSnapshot.h"
#include "RefsFixture.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphNode.h"

namespace refstest {
namespace {

// outer > a > child, a free node, a tag on a, an edge out of a; all made in
// the root and linked there.
class RefusedWriteTest : public RefsTest {
 protected:
  void SetUp() override {
    RefsTest::SetUp();
    outer = node(root);
    a = node(root);
    child = node(root);
    free = node(root);
    t = tag(root);
    e = edge(root);
    a->setContainer(root, outer);
    child->setContainer(root, a);
    a->getTags(root).push_back(t);
    e->setSrcElement(root, a);
    links.add("outer", outer).add("a", a).add("child", child).add("free", free).add("tag", t).add("edge", e);
  }

  // Whether d holds a record of its own for any object of the world.
  bool anyOwnRecord(const Deviant& d) const {
    for (NIMBA::NSInterface::ClassObjectIntf* o : {key(outer), key(a), key(child), key(free), key(t), key(e)})
      if (Deviant::isRecord(d.getStateOfObject(o))) return true;
    return false;
  }

  // The refused calls of the list views in d: every one must throw.
  typedef std::function<void(const Deviant&)> Call;
  struct Refused {
    const char* name;
    Call call;
  };
  std::vector<Refused> refusedCalls() {
    auto n = [](const TRAMEL::GraphNode& h, const Deviant& d) { return TRAMEL::GraphNode(h.getIntf(), d); };
    return {
        {"contained push_back of itself", [=](const Deviant& d) { n(a, d)->getContained(d).push_back(n(a, d)); }},
        {"contained push_front of its container",
         [=](const Deviant& d) { n(a, d)->getContained(d).push_front(n(outer, d)); }},
        {"contained insert of its container",
         [=](const Deviant& d) { n(child, d)->getContained(d).insert(0, n(outer, d)); }},
        {"contained insert past the end", [=](const Deviant& d) { n(a, d)->getContained(d).insert(2, n(free, d)); }},
        {"contained set to its container", [=](const Deviant& d) { n(a, d)->getContained(d).set(0, n(outer, d)); }},
        {"contained set past the end", [=](const Deviant& d) { n(a, d)->getContained(d).set(1, n(free, d)); }},
        {"raw contained insert past the end",
         [=](const Deviant& d) { n(a, d)->getContainedWithoutAssociation(d).insert(2, n(free, d)); }},
        {"raw contained set past the end",
         [=](const Deviant& d) { n(a, d)->getContainedWithoutAssociation(d).set(1, n(free, d)); }},
        {"raw contained erase past the end",
         [=](const Deviant& d) { n(a, d)->getContainedWithoutAssociation(d).erase(1); }},
        {"raw contained pop_back of an empty list",
         [=](const Deviant& d) { n(free, d)->getContainedWithoutAssociation(d).pop_back(); }},
        {"tags insert past the end",
         [=](const Deviant& d) { n(free, d)->getTags(d).insert(1, TRAMEL::ElementTag(t.getIntf(), d)); }},
        {"tag elements insert past the end",
         [=](const Deviant& d) { TRAMEL::ElementTag(t.getIntf(), d)->getElements(d).insert(2, n(free, d)); }},
        {"out-edges insert past the end",
         [=](const Deviant& d) { n(free, d)->getOutEdges(d).insert(1, TRAMEL::GraphEdge(e.getIntf(), d)); }},
        {"contained by name of its container",
         [=](const Deviant& d) {
           key(a)->setOrAdd(d, NIMBA::String("contained"),
                            NIMBA::Object(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(outer.getIntf()), d));
         }},
    };
  }

  TRAMEL::GraphNode outer, a, child, free;
  TRAMEL::ElementTag t;
  TRAMEL::GraphEdge e;
  tramel_test::LinkSnapshot links;
};

// The reported fault: a refused push left the deviant a copy of its own, so
// that it no longer saw the root's later writes.
TEST_F(RefusedWriteTest, ARefusedListAddLeavesTheDeviantFollowingTheRoot) {
  Deviant d = model->createDeviant();
  TRAMEL::GraphNode ad(a.getIntf(), d);
  EXPECT_THROW(ad->getContained(d).push_back(ad), NIMBA::Exception);
  a->setPosition(root, Point(1, 1));
  EXPECT_EQ(Point(1, 1), a->getPosition(d));
}

TEST_F(RefusedWriteTest, NoRefusedListEditGivesTheDeviantARecordOfItsOwn) {
  for (const Refused& r : refusedCalls()) {
    SCOPED_TRACE(r.name);
    Deviant d = model->createDeviant();
    const std::string before = links.in(d);
    EXPECT_THROW(r.call(d), NIMBA::Exception);
    EXPECT_FALSE(anyOwnRecord(d));
    EXPECT_EQ(before, links.in(d));
  }
}

TEST_F(RefusedWriteTest, NoRefusedListEditLeavesAnUndoStep) {
  for (const Refused& r : refusedCalls()) {
    SCOPED_TRACE(r.name);
    const std::string before = links.in(root);
    {
      NIMBA::Transaction tx(root);
      EXPECT_THROW(r.call(root), NIMBA::Exception);
      tx.commit();
    }
    EXPECT_FALSE(root.canUndo());
    EXPECT_EQ(before, links.in(root));
    while (root.canUndo()) root.undo();  // the next call starts clean
  }
}

// A whole list assigned from a list with an element of another model is
// refused before the list is cleared: the owner and its elements keep their
// links at both ends.
TEST_F(RefusedWriteTest, AnAssignmentWithAnElementOfAnotherModelLeavesTheListAsItWas) {
  NIMBA::Model second = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  const Deviant r = second.getDeviant();
  TRAMEL::GraphNode host = TRAMEL::GraphNode::create(second);
  TRAMEL::GraphNode guest = TRAMEL::GraphNode::create(second);
  TRAMEL::ElementTag foreignTag = TRAMEL::ElementTag::create(second);
  host->getTags(r).push_back(foreignTag);
  guest->setContainer(r, host);
  const struct {
    const char* name;
    std::function<void()> call;
  } assignments[] = {
      {"tags", [&] { a->getTags(root).assign(host->getTags(r)); }},
      {"raw tags", [&] { a->getTagsWithoutAssociation(root).assign(host->getTagsWithoutAssociation(r)); }},
      {"tag elements", [&] { t->getElements(root).assign(foreignTag->getElements(r)); }},
      {"contained", [&] { a->getContained(root).assign(host->getContained(r)); }},
      {"raw contained",
       [&] { a->getContainedWithoutAssociation(root).assign(host->getContainedWithoutAssociation(r)); }},
  };
  for (const auto& assignment : assignments) {
    SCOPED_TRACE(assignment.name);
    const std::string before = links.in(root);
    EXPECT_NE(std::string::npos, thrownText(assignment.call).find(NIMBA::kCrossModelText));
    EXPECT_EQ(before, links.in(root));
  }
  second->destroyModel();
}

// The model's object list takes no object of another model, by any entry;
// the other model's object outlives this model's destruction unharmed.
TEST_F(RefusedWriteTest, TheObjectListRefusesAnObjectOfAnotherModel) {
  NIMBA::Model second = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  TRAMEL::GraphNode foreign = TRAMEL::GraphNode::create(second);
  const NIMBA::ClassObject f(key(foreign), root);
  const struct {
    const char* name;
    std::function<void()> call;
  } entries[] = {
      {"appendObject", [&] { model->appendObject(root, f); }},
      {"push_back", [&] { model->getObjects(root).push_back(f); }},
      {"push_front", [&] { model->getObjects(root).push_front(f); }},
      {"insert", [&] { model->getObjects(root).insert(0, f); }},
      {"set", [&] { model->getObjects(root).set(0, f); }},
      {"packages push_back", [&] { model->getPackages(root).push_back(f); }},
  };
  const std::vector<NIMBA::ClassObject> before = NIMBA::toVector(model->getObjects(root));
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_NE(std::string::npos, thrownText(entry.call).find("cannot add an object of another model"));
    EXPECT_FALSE(model->containsObject(root, key(foreign)));
  }
  EXPECT_EQ(before.size(), model->getObjects(root).size());
  model->destroyModel();
  EXPECT_TRUE(foreign.isValid());
  foreign->setPosition(second.getDeviant(), Point(2, 2));
  second->destroyModel();
}

// An index at or past the end of the containee view is reported as such,
// whatever the element given (a node, which a diagram's last part, its owned
// tags, does not take).
TEST_F(RefusedWriteTest, TheContaineeViewReportsAnIndexPastItsEnd) {
  TRAMEL::Diagram top = diagram(root);
  links.add("diagram", top);
  NIMBA::Sequence<NIMBA::ClassObject> containees = top->getContaineeNIMBAs(root);
  const int size = static_cast<int>(containees.size());
  for (int index : {size, size + 1}) {
    SCOPED_TRACE(index);
    const std::string before = links.in(root);
    EXPECT_NE(std::string::npos, thrownText([&] {
                                   containees.set(index, NIMBA::ClassObject(key(free), root));
                                 }).find(NIMBA::kIndexOutOfBoundsText));
    EXPECT_EQ(before, links.in(root));
  }
}

}  // namespace
}  // namespace refstest
