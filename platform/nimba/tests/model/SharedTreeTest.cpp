// The structurally shared map under the model's object list and id table:
// random changes against std::map, with every older copy still checked
// against what it held when it was taken, and every value hold given back.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "../../src/kernel/model/SharedTree.h"
#include "CountedHold.h"

namespace {

typedef NIMBA::shared_tree::SharedTree<int, int, CountedHold> Tree;

template <class Tree>
void expectSame(const std::map<int, int>& expected, const Tree& tree) {
  ASSERT_EQ(expected.size(), tree.size());
  EXPECT_EQ(expected.empty() ? nullptr : tree.at(tree.size() - 1), tree.rightmost());
  if (!expected.empty()) {  // the last key is kept through every change
    EXPECT_FALSE(tree.allBelow(expected.rbegin()->first));
    EXPECT_TRUE(tree.allBelow(expected.rbegin()->first + 1));
  }
  size_t index = 0;
  for (const auto& entry : expected) {
    const typename Tree::Node* at = tree.at(index);
    ASSERT_NE(nullptr, at);
    EXPECT_EQ(entry.first, at->key);
    EXPECT_EQ(entry.second, at->value);
    EXPECT_EQ(index, tree.rank(entry.first));
    const typename Tree::Node* found = tree.find(entry.first);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(entry.second, found->value);
    ++index;
  }
}

template <class Tree>
void copiesKeepWhatTheyHeld() {
  std::mt19937 random(7);
  {
    Tree live;
    std::map<int, int> expected;
    std::vector<std::pair<Tree, std::map<int, int> > > copies;
    for (int step = 0; step < 4000; ++step) {
      const int key = static_cast<int>(random() % 300);
      switch (random() % 4) {
        case 0:
        case 1: {
          const bool fresh = expected.count(key) == 0;
          EXPECT_EQ(fresh, live.insert(key, step));
          if (fresh) expected[key] = step;
          break;
        }
        case 2:
          live.assign(key, step);
          expected[key] = step;
          break;
        case 3:
          EXPECT_EQ(expected.erase(key) == 1, live.erase(key));
          break;
      }
      if (step % 97 == 0) copies.emplace_back(live, expected);
      if (step % 211 == 0 && !copies.empty()) copies.erase(copies.begin() + random() % copies.size());
    }
    expectSame(expected, live);
    for (const auto& copy : copies) expectSame(copy.second, copy.first);
    EXPECT_EQ(nullptr, live.find(1000));
    EXPECT_EQ(nullptr, live.at(live.size()));
  }
  // Every tree gone: every hold given back.
  for (const auto& hold : CountedHold::holds()) EXPECT_EQ(0, hold.second) << "value " << hold.first;
}

TEST(SharedTreeTest, CopiesKeepWhatTheyHeldWhileTheOriginalChanges) { copiesKeepWhatTheyHeld<Tree>(); }

TEST(SharedTreeTest, ChangesToAnUnsharedTreeCopyNothing) {
  Tree tree;
  for (int i = 0; i < 100; ++i) tree.insert(i, i);
  const Tree::Node* root = tree.root();
  tree.assign(50, 8);
  EXPECT_EQ(root, tree.root());  // changed in place
  Tree copy(tree);
  EXPECT_EQ(root, copy.root());
  copy.assign(50, 9);
  EXPECT_NE(root, copy.root());  // the shared path was copied
  EXPECT_EQ(root, tree.root());
  EXPECT_EQ(8, tree.find(50)->value);
  EXPECT_EQ(9, copy.find(50)->value);
}

}  // namespace
