// The structurally shared map of leaves under the model's object list: random
// changes against std::map, tall enough to split and merge inner nodes, with
// every older copy still checked against what it held when it was taken, and
// every value hold given back.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "../../src/kernel/model/SharedBlockTree.h"
#include "CountedHold.h"

namespace {

typedef NIMBA::shared_tree::SharedBlockTree<uint64_t, int, CountedHold> Tree;

void expectAllHoldsGivenBack() {
  for (const auto& hold : CountedHold::holds()) EXPECT_EQ(0, hold.second) << "value " << hold.first;
}

// The leaves in order, each read through the position of its first entry.
std::vector<Tree::Block> blocksOf(const Tree& tree) {
  std::vector<Tree::Block> blocks;
  for (size_t i = 0; i < tree.size();) {
    const Tree::Block b = Tree::blockAt(tree.root(), i);
    EXPECT_EQ(i, b.first);
    EXPECT_GT(b.used, 0u);
    blocks.push_back(b);
    i += b.used;
  }
  return blocks;
}

void expectSame(const std::map<uint64_t, int>& expected, const Tree& tree) {
  ASSERT_EQ(expected.size(), tree.size());
  EXPECT_EQ(expected.empty() ? nullptr : tree.at(tree.size() - 1), tree.rightmost());
  if (!expected.empty()) {  // the last key is kept through every change
    EXPECT_FALSE(tree.allBelow(expected.rbegin()->first));
    EXPECT_TRUE(tree.allBelow(expected.rbegin()->first + 1));
    EXPECT_EQ(tree.size(), tree.rank(expected.rbegin()->first + 1));
  }
  size_t index = 0;
  for (const auto& entry : expected) {
    const Tree::Entry* at = tree.at(index);
    ASSERT_NE(nullptr, at);
    EXPECT_EQ(entry.first, at->key);
    EXPECT_EQ(entry.second, at->value);
    EXPECT_EQ(index, tree.rank(entry.first));
    const Tree::Entry* found = tree.find(entry.first);
    ASSERT_EQ(at, found);
    if (expected.count(entry.first + 1) == 0) {
      EXPECT_EQ(nullptr, tree.find(entry.first + 1));
    }
    ++index;
  }
  EXPECT_EQ(nullptr, tree.at(tree.size()));
  size_t read = 0;
  for (const Tree::Block& b : blocksOf(tree)) read += b.used;
  EXPECT_EQ(tree.size(), read);
}

TEST(SharedBlockTreeTest, CopiesKeepWhatTheyHeldWhileTheOriginalChanges) {
  std::mt19937 random(7);
  {
    Tree live;
    std::map<uint64_t, int> expected;
    std::vector<std::pair<Tree, std::map<uint64_t, int> > > copies;
    uint64_t next = 5000;  // appends run past the keys drawn at random
    for (int step = 0; step < 30000; ++step) {
      const uint64_t key = random() % 5000;
      // Phases that grow the tree (three levels), then shrink it again.
      const bool growing = step < 20000;
      switch (random() % 6) {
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
          if (growing) {
            live.insertAbsent(next, step);
            expected[next++] = step;
            break;
          }
          // fall through
        case 4:
        case 5:
          if (!growing && !expected.empty()) {
            auto victim = expected.lower_bound(key * (next / 5000 + 1));
            if (victim == expected.end()) --victim;
            live.erasePresent(victim->first);
            expected.erase(victim);
          } else {
            EXPECT_EQ(expected.erase(key) == 1, live.erase(key));
          }
          break;
      }
      if (step % 997 == 0) copies.emplace_back(live, expected);
      if (step % 2113 == 0 && !copies.empty()) copies.erase(copies.begin() + random() % copies.size());
    }
    expectSame(expected, live);
    for (const auto& copy : copies) expectSame(copy.second, copy.first);
    while (!expected.empty()) {
      live.erasePresent(expected.begin()->first);
      expected.erase(expected.begin());
    }
    expectSame(expected, live);
    EXPECT_TRUE(live.empty());
    for (const auto& copy : copies) expectSame(copy.second, copy.first);
  }
  expectAllHoldsGivenBack();
}

TEST(SharedBlockTreeTest, AppendingFillsEveryLeafBeforeTheNext) {
  {
    Tree tree;
    for (int i = 0; i < 5000; ++i) tree.insertAbsent(uint64_t(i) * 3 + 1, i);
    const std::vector<Tree::Block> blocks = blocksOf(tree);
    ASSERT_EQ((5000 + Tree::kWidth - 1) / Tree::kWidth, blocks.size());
    for (size_t i = 0; i + 1 < blocks.size(); ++i) EXPECT_EQ(Tree::kWidth, blocks[i].used) << "leaf " << i;
    EXPECT_EQ(4u, tree.rank(12));
    EXPECT_EQ(5000u, tree.rank(UINT64_MAX));
  }
  expectAllHoldsGivenBack();
}

TEST(SharedBlockTreeTest, LeavesEmptiedMostlyAreMergedWithTheirNeighbours) {
  {
    Tree tree;
    const int n = 3200;
    for (int i = 0; i < n; ++i) tree.insertAbsent(uint64_t(i), i);
    for (int i = 0; i < n; ++i)
      if (i % 32 != 0) tree.erasePresent(uint64_t(i));
    ASSERT_EQ(100u, tree.size());
    // Without merging each of the 100 leaves would keep one entry.
    EXPECT_LE(blocksOf(tree).size(), 100u / 8);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(i * 32, tree.at(i)->value);
  }
  expectAllHoldsGivenBack();
}

TEST(SharedBlockTreeTest, ChangesToAnUnsharedTreeCopyNothing) {
  Tree tree;
  for (int i = 0; i < 2000; ++i) tree.insert(uint64_t(i), i);
  const Tree::Node* root = tree.root();
  const Tree::Entry* entry = tree.find(50);
  tree.assign(50, 8);
  EXPECT_EQ(root, tree.root());  // changed in place
  EXPECT_EQ(entry, tree.find(50));
  Tree copy(tree);
  EXPECT_EQ(root, copy.root());
  copy.assign(50, 9);
  EXPECT_NE(root, copy.root());  // the shared path was copied
  EXPECT_EQ(root, tree.root());
  EXPECT_EQ(8, tree.find(50)->value);
  EXPECT_EQ(9, copy.find(50)->value);
  copy.erasePresent(1999);
  copy.insertAbsent(5000, 1);
  EXPECT_EQ(1999, tree.rightmost()->value);
  EXPECT_EQ(5000u, copy.rightmost()->key);
}

}  // namespace
