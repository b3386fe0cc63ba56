// A containment chain far deeper than the call stack could hold one frame
// per level for: built, read, moved, destroyed and dropped with its model on
// the default stack, each walk in steps proportional to the depth.
#include <gtest/gtest.h>

#include <vector>

#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Transaction.h"
#include "ModelFixture.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"

namespace depthtest {
namespace {

using TRAMEL::GraphNode;
using Point = diagram::PointTemplate<double>;

#if defined(__SANITIZE_ADDRESS__)
#define TRAMEL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAMEL_TEST_SANITIZED 1
#endif
#endif

// The sanitized build runs a tenth of the depth: its frames are several
// times larger, so a walk that recursed per level would still overflow the
// stack long before this.
#ifdef TRAMEL_TEST_SANITIZED
constexpr int kDepth = 100000;
#else
constexpr int kDepth = 1000000;
#endif

class DeepChainTest : public tramel_test::ModelTest {
 protected:
  // kDepth nodes, each at (1, 0) in the next; a Diagram on top. Built from
  // the bottom up, so each link's cycle check starts at a container that has
  // none yet.
  void SetUp() override {
    ModelTest::SetUp();
    deepest = make<GraphNode>(root);
    deepest->setPosition(root, Point(1, 0));
    TRAMEL::GraphElement below = TRAMEL::castToGraphElement(deepest);
    const int depth = chainDepth();
    for (int level = 1; level < depth - 1; ++level) {
      GraphNode node = make<GraphNode>(root);
      node->setPosition(root, Point(1, 0));
      below->setContainer(root, TRAMEL::castToGraphElement(node));
      below = TRAMEL::castToGraphElement(node);
      if (level == depth - 3) nearTop = node;
    }
    top = make<TRAMEL::Diagram>(root);
    top->setPosition(root, Point(1, 0));
    below->setContainer(root, TRAMEL::castToGraphElement(top));
  }

  virtual int chainDepth() const { return kDepth; }

  GraphNode deepest, nearTop;
  TRAMEL::Diagram top;
};

// A transaction records every object it changes for undo, which costs far
// more per object than the walk; a tenth of the depth is still some times
// deeper than a recursion per level could go.
class DeepChainTransactionTest : public DeepChainTest {
 protected:
  int chainDepth() const override { return kDepth / 10; }
};

TEST_F(DeepChainTest, DerivedGeometryAndTheEnclosingDiagramClimbTheWholeChain) {
  EXPECT_EQ(Point(kDepth, 0), deepest->getAbsPosition(root));
  deepest->setSize(root, Point(2, 4));
  EXPECT_EQ(Point(kDepth + 1, 2), deepest->getAbsCenter(root));
  deepest->setAbsPosition(root, Point(kDepth + 5, 3));
  EXPECT_EQ(Point(6, 3), deepest->getPosition(root));
  EXPECT_EQ(top, deepest->getDiagram(root));
  EXPECT_TRUE(deepest->hasDiagram(root));
}

TEST_F(DeepChainTest, MovingIntoTheChainChecksItForACycle) {
  // The top under the deepest node would close a ring: refused, nothing changed.
  EXPECT_THROW(top->setContainer(root, TRAMEL::castToGraphElement(deepest)), NIMBA::Exception);
  EXPECT_FALSE(top->hasContainer(root));
  // The deepest node moved next to the top: the check walks the whole chain.
  deepest->setContainer(root, TRAMEL::castToGraphElement(nearTop));
  EXPECT_EQ(TRAMEL::castToGraphElement(nearTop), deepest->getContainer(root));
  EXPECT_EQ(Point(4, 0), deepest->getAbsPosition(root));
}

TEST_F(DeepChainTest, DestroyingTheTopDestroysTheChainThenTheModelIsDropped) {
  top->destroy(root);
  EXPECT_FALSE(top.isValid());
  EXPECT_FALSE(nearTop.isValid());
  EXPECT_FALSE(deepest.isValid());
  EXPECT_TRUE(model->getObjectsWithoutAssociation(root).empty());
  deepest = GraphNode();
  nearTop = GraphNode();
  top = TRAMEL::Diagram();
  model->destroyModel();
}

TEST_F(DeepChainTest, DestroyingInADeviantLeavesTheRootChainWhole) {
  NIMBA::Deviant other = model->createDeviant();
  top->destroy(other);
  EXPECT_FALSE(deepest->deviant_isValid(other));
  EXPECT_TRUE(deepest.isValid());
  EXPECT_EQ(Point(kDepth, 0), deepest->getAbsPosition(root));
}

TEST_F(DeepChainTransactionTest, UndoAndRedoOfTheDestroyTakeTheWholeChain) {
  {
    NIMBA::Transaction t(model);
    top->destroy(root);
    t.commit();
  }
  EXPECT_FALSE(deepest.isValid());
  root.undo();
  EXPECT_TRUE(deepest.isValid());
  EXPECT_EQ(Point(chainDepth(), 0), deepest->getAbsPosition(root));
  root.redo();
  EXPECT_FALSE(deepest.isValid());
  EXPECT_FALSE(top.isValid());
}

// The model goes with the chain still in it, the handles released first or
// last.
TEST_F(DeepChainTest, ATeardownOfTheModelLetsTheChainGo) {
  deepest = GraphNode();
  nearTop = GraphNode();
  model->destroyModel();
  EXPECT_FALSE(top.isValid());
}

TEST_F(DeepChainTest, DroppingTheLastHandlesAfterTheModelLetsTheChainGo) {
  model->destroyModel();
  top = TRAMEL::Diagram();
  nearTop = GraphNode();
  deepest = GraphNode();
}

}  // namespace
}  // namespace depthtest
