// The counted pointer that every counted reference of the library uses:
// assignments count the new object before releasing the old one.
#include <gtest/gtest.h>

#include <utility>

#include "nimba/NIMBA/CountedPtr.h"

namespace {

// A counted node in a fixed pool: at count 0 it is marked dead and lets go
// of the node it holds; it is never freed, so a count taken on a dead node
// is seen instead of being undefined.
struct Node {
  int count = 0;
  bool dead = false;
  int countsOnDead = 0;
  NIMBA::CountedPtr<Node> next;

  void incRef() {
    if (dead) ++countsOnDead;
    ++count;
  }
  void decRef() {
    if (--count == 0) {
      dead = true;
      next = nullptr;
    }
  }
};

TEST(CountedPtr, SelfAssignmentKeepsTheOnlyCount) {
  Node a;
  NIMBA::CountedPtr<Node> p(&a);
  NIMBA::CountedPtr<Node>& alias = p;
  p = alias;
  EXPECT_EQ(a.count, 1);
  p = std::move(alias);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(p.get(), &a);
  p = p.get();
  EXPECT_EQ(a.count, 1);
  EXPECT_FALSE(a.dead);
}

// p holds a, and a holds b, b's only count. Assigning b to p releases a, which
// lets go of b: b survives only when it is counted first.
TEST(CountedPtr, AssigningAnObjectKeptAliveOnlyByTheOldOneIsSafe) {
  struct Case {
    const char* name;
    void (*assign)(NIMBA::CountedPtr<Node>& p);
  };
  const Case cases[] = {
      {"copy of the old one's member", [](NIMBA::CountedPtr<Node>& p) { p = p->next; }},
      {"raw pointer", [](NIMBA::CountedPtr<Node>& p) { p = p->next.get(); }},
      {"move of a copy", [](NIMBA::CountedPtr<Node>& p) { p = NIMBA::CountedPtr<Node>(p->next); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node a, b;
    {
      NIMBA::CountedPtr<Node> p(&a);
      a.next = &b;
      ASSERT_EQ(b.count, 1);
      c.assign(p);
      EXPECT_TRUE(a.dead);
      EXPECT_FALSE(b.dead);
      EXPECT_EQ(b.countsOnDead, 0);
      EXPECT_EQ(b.count, 1);
      EXPECT_EQ(p.get(), &b);
    }
    EXPECT_TRUE(b.dead);
    EXPECT_EQ(b.countsOnDead, 0);
  }
}

TEST(CountedPtr, MovesHandTheCountOver) {
  Node a, b;
  NIMBA::CountedPtr<Node> p(&a);
  NIMBA::CountedPtr<Node> q(std::move(p));
  EXPECT_EQ(p.get(), nullptr);
  EXPECT_EQ(q.get(), &a);
  EXPECT_EQ(a.count, 1);

  NIMBA::CountedPtr<Node> r(&b);
  r = std::move(q);
  EXPECT_EQ(q.get(), nullptr);
  EXPECT_EQ(r.get(), &a);
  EXPECT_EQ(a.count, 1);
  EXPECT_TRUE(b.dead);
}

}  // namespace
