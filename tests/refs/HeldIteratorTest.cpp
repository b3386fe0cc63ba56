// An iterator kept while the list it walks goes (its object destroyed, its
// record replaced by a rollback or dropped with the undo history) fails with
// the system's exception instead of reading freed memory. This suite also
// runs under valgrind, which reports any such read.
#include <memory>

#include "RefsFixture.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"

namespace refstest {
namespace {

class HeldIteratorTest : public RefsTest {
 protected:
  void SetUp() override {
    RefsTest::SetUp();
    owner = node(root);
    part = node(root);
    part->setContainer(root, owner);
    t = tag(root);
    owner->getTags(root).push_back(t);
  }

  // Reading through a held iterator or moving it fails cleanly.
  template <class T>
  static void expectDead(const NIMBA::Iterator<T>& it) {
    EXPECT_THROW(*it, NIMBA::Exception);
    NIMBA::Iterator<T> moved = it;
    EXPECT_THROW(++moved, NIMBA::Exception);
  }

  TRAMEL::GraphNode owner, part;
  TRAMEL::ElementTag t;
};

TEST_F(HeldIteratorTest, FailsOnceItsObjectIsDestroyed) {
  NIMBA::Sequence<TRAMEL::DiagramElement> contained = owner->getContainedWithoutAssociation(root);
  NIMBA::Iterator<TRAMEL::DiagramElement> it = contained.begin();
  owner->destroy(root);
  expectDead(it);
}

TEST_F(HeldIteratorTest, FailsOnceARollbackReplacedTheRecord) {
  const Deviant d = other;
  NIMBA::Transaction tx(d);
  owner->setPosition(d, Point(1, 1));
  NIMBA::Sequence<TRAMEL::ElementTag> tags = owner->getTagsWithoutAssociation(d);
  NIMBA::Iterator<TRAMEL::ElementTag> it = tags.begin();
  tx.rollback();
  expectDead(it);
  // A new walk reads the restored list.
  EXPECT_EQ(members(owner->getTagsWithoutAssociation(d)),
            std::vector<TRAMEL::NSInterface::ElementTagIntf*>{t.getIntf()});
}

TEST_F(HeldIteratorTest, FailsOnceUndoneStatesAreDropped) {
  {
    NIMBA::Transaction tx(root);
    owner->setPosition(root, Point(2, 2));
    tx.commit();
  }
  NIMBA::Sequence<TRAMEL::ElementTag> tags = owner->getTagsWithoutAssociation(root);
  NIMBA::Iterator<TRAMEL::ElementTag> it = tags.begin();
  root.undo();
  root.clearUndoHistory();
  expectDead(it);
}

TEST_F(HeldIteratorTest, FailsOnceTheListIsCleared) {
  NIMBA::Sequence<TRAMEL::ElementTag> tags = owner->getTagsWithoutAssociation(root);
  NIMBA::Iterator<TRAMEL::ElementTag> it = tags.begin();
  owner->getTags(root).clear();
  expectDead(it);
}

// A containee view walks its contained list in place: an iterator of it kept
// while that list goes fails as the list's own iterator at the same element
// does, reading and stepping.
TEST_F(HeldIteratorTest, AContaineeIteratorFailsAsTheContainedListsOwnOnceTheListWent) {
  struct Case {
    const char* name;
    bool inTransaction;  // walked in the other deviant, inside a transaction
    std::function<void(const Deviant& root, const TRAMEL::GraphNode&, NIMBA::Transaction*)> end;
  };
  const Case cases[] = {
      {"object destroyed", false,
       [](const Deviant& r, const TRAMEL::GraphNode& o, NIMBA::Transaction*) { o->destroy(r); }},
      {"list cleared", false,
       [](const Deviant& r, const TRAMEL::GraphNode& o, NIMBA::Transaction*) { o->getContained(r).clear(); }},
      {"record rolled back", true,
       [](const Deviant&, const TRAMEL::GraphNode&, NIMBA::Transaction* tx) { tx->rollback(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRAMEL::GraphNode o = node(root), p = node(root);
    p->setContainer(root, o);
    const Deviant d = c.inTransaction ? other : root;
    std::unique_ptr<NIMBA::Transaction> tx(c.inTransaction ? new NIMBA::Transaction(d) : nullptr);
    if (tx) o->setPosition(d, Point(3, 3));
    NIMBA::Sequence<NIMBA::ClassObject> containees = o->getContaineeNIMBAsWithoutAssociation(d);
    NIMBA::Sequence<TRAMEL::DiagramElement> contained = o->getContainedWithoutAssociation(d);
    NIMBA::Iterator<NIMBA::ClassObject> combined = containees.begin();
    NIMBA::Iterator<TRAMEL::DiagramElement> own = contained.begin();
    ASSERT_EQ((*combined).getIntf(), static_cast<NIMBA::NSInterface::ObjectIntf*>(p.getIntf()));
    c.end(root, o, tx.get());
    const std::string read = thrownText([&] { *own; });
    EXPECT_NE(read, "");
    EXPECT_EQ(thrownText([&] { *combined; }), read);
    const std::string step = thrownText([&] { ++own; });
    EXPECT_NE(step, "");
    EXPECT_EQ(thrownText([&] { ++combined; }), step);
  }
}

}  // namespace
}  // namespace refstest
