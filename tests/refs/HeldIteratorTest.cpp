// An iterator kept while the list it walks goes (its object destroyed, its
// record replaced by a rollback or dropped with the undo history) fails with
// the system's exception instead of reading freed memory. This suite also
// runs under valgrind, which reports any such read.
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

}  // namespace
}  // namespace refstest
