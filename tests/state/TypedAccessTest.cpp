// Typed attribute access in the root deviant: every case in which the root's
// record is not simply read or written in place answers as the state table's
// full lookups do.
#include "StateFixture.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/NSDeviant/GraphEdgeRecord.h"

namespace statetest {
namespace {

// A GraphEdge record of a class of its own: its accessors are called, not
// the record class's.
class DoublingEdgeRecord : public GraphEdgeDeviantImpl {
 public:
  Point getPosition(Deviant d) const override {
    Point p = GraphEdgeDeviantImpl::getPosition(d);
    return Point(2 * p.x, 2 * p.y);
  }
  void setPath(Deviant d, const diagram::Path& path) override {
    ++pathWrites;
    GraphEdgeDeviantImpl::setPath(d, path);
  }
  int pathWrites = 0;
};

class TypedAccessTest : public StateTest {};

TEST_F(TypedAccessTest, ARecordOfAnotherClassIsReadAndWrittenThroughItsOwnAccessors) {
  TRAMEL::GraphEdge e = edge(root);
  DoublingEdgeRecord* record = new DoublingEdgeRecord();
  record->GraphEdgeDeviantImpl::setPosition(root, Point(1, 2));
  e->internal_setDeviation(root, record);
  EXPECT_EQ(e->getPosition(root), Point(2, 4));
  e->setPosition(root, Point(2, 4));  // what the getter answers: unchanged
  EXPECT_EQ(record->GraphEdgeDeviantImpl::getPosition(root), Point(1, 2));
  diagram::Path path;
  path.push_back(Point(0, 1));
  e->setPath(root, path);
  e->setOnlyPath(root, path);
  EXPECT_EQ(record->pathWrites, 1);
  EXPECT_EQ(e->getPath(root), path);
}

// Each case leaves the root's record to the full lookups; the answers are
// theirs: a refusal leaves the value, a transaction saves the record first.
TEST_F(TypedAccessTest, TheRootsRecordOutsideTheSimpleCase) {
  TRAMEL::GraphNode n = make<TRAMEL::GraphNode>(root);
  n->setPosition(root, Point(1, 1));
  n->setIsVisible(root, true);

  {
    SCOPED_TRACE("read-only root");
    root.setReadOnly(true);
    n->setPosition(root, Point(1, 1));  // unchanged: no write, no refusal
    EXPECT_THROW(n->setPosition(root, Point(3, 3)), NIMBA::Exception);
    EXPECT_THROW(n->setIsVisible(root, false), NIMBA::Exception);
    EXPECT_EQ(n->getPosition(root), Point(1, 1));
    {
      NIMBA::DeviantAssertions::Suspended off;
      n->setPosition(root, Point(3, 3));  // the assertions off: written
    }
    root.setReadOnly(false);
    EXPECT_EQ(n->getPosition(root), Point(3, 3));
  }
  {
    SCOPED_TRACE("inside a transaction");
    {
      NIMBA::Transaction t(root);
      n->setPosition(root, Point(4, 4));
      n->setIsVisible(root, false);
      EXPECT_EQ(n->getPosition(root), Point(4, 4));
    }  // rolled back
    EXPECT_EQ(n->getPosition(root), Point(3, 3));
    EXPECT_TRUE(n->isVisible(root));
  }
  {
    SCOPED_TRACE("a deviant of another model reads the root");
    NIMBA::Model elsewhere = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    EXPECT_EQ(n->getPosition(elsewhere.getDeviant()), Point(3, 3));
    elsewhere->destroyModel();
  }
  {
    SCOPED_TRACE("destroyed in the root");
    n->destroy(root);
    EXPECT_NE(thrownText([&] { n->getPosition(root); }), "");
    EXPECT_NE(thrownText([&] { n->setPosition(root, Point(5, 5)); }), "");
  }
  {
    SCOPED_TRACE("model destroyed");
    TRAMEL::GraphNode m = make<TRAMEL::GraphNode>(root);
    model->destroyModel();
    EXPECT_NE(thrownText([&] { m->getPosition(root); }).find("object accessed after its model has been destroyed"),
              std::string::npos);
    EXPECT_NE(
        thrownText([&] { m->setIsVisible(root, true); }).find("object accessed after its model has been destroyed"),
        std::string::npos);
  }
}

// The root's in-place path follows every change of the deviant that decides
// it: each write inside a transaction that keeps undo is saved first, each
// write of a read-only root refused, whatever came before.
TEST_F(TypedAccessTest, TheInPlacePathFollowsEachChangeOfTheRoot) {
  TRAMEL::GraphNode n = make<TRAMEL::GraphNode>(root);
  n->setPosition(root, Point(1, 1));
  {
    SCOPED_TRACE("inner transaction committed, outer still open");
    root.beginTransaction();
    root.beginTransaction();
    root.commitTransaction();
    n->setPosition(root, Point(2, 2));
    root.rollbackTransaction();
    EXPECT_EQ(n->getPosition(root), Point(1, 1));
  }
  {
    SCOPED_TRACE("read-only set after a write, then cleared");
    n->setIsVisible(root, true);
    root.setReadOnly(true);
    EXPECT_THROW(n->setIsVisible(root, false), NIMBA::Exception);
    EXPECT_TRUE(n->isVisible(root));
    root.setReadOnly(false);
    n->setIsVisible(root, false);
    EXPECT_FALSE(n->isVisible(root));
  }
  {
    SCOPED_TRACE("undo switched off, then on inside the transaction");
    root.setHasUndoStack(false);
    root.beginTransaction();
    n->setPosition(root, Point(3, 3));  // nothing saved
    root.setHasUndoStack(true);
    n->setPosition(root, Point(4, 4));  // saved first
    root.rollbackTransaction();
    EXPECT_EQ(n->getPosition(root), Point(3, 3));
  }
  {
    SCOPED_TRACE("a transaction after a committed one");
    root.beginTransaction();
    n->setPosition(root, Point(5, 5));
    root.commitTransaction();
    n->setPosition(root, Point(6, 6));
    root.beginTransaction();
    n->setPosition(root, Point(7, 7));
    root.rollbackTransaction();
    EXPECT_EQ(n->getPosition(root), Point(6, 6));
  }
}

}  // namespace
}  // namespace statetest
