// The deviant's table of per-object states: random stores, replacements and
// removals against std::unordered_map, with keys packed closely (as objects
// are) so that long probe runs wrap around the table's end and removals
// shift entries back across it.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "nimba/kernel/deviant/StateMap.h"

namespace {

using NIMBA::StateMap;
typedef StateMap::Key Key;
typedef StateMap::Value Value;

Key keyAt(size_t i) { return reinterpret_cast<Key>(static_cast<uintptr_t>(0x10000 + 16 * i)); }
Value valueOf(int v) { return reinterpret_cast<Value>(static_cast<uintptr_t>(v)); }

void expectSame(const std::unordered_map<Key, Value>& expected, const StateMap& map, size_t keys) {
  ASSERT_EQ(expected.size(), map.size());
  for (size_t i = 0; i < keys; ++i) {
    auto at = expected.find(keyAt(i));
    EXPECT_EQ(at == expected.end() ? nullptr : at->second, map.find(keyAt(i))) << "key " << i;
  }
  size_t seen = 0;
  map.forEach([&](Key k, Value v) {
    ++seen;
    auto at = expected.find(k);
    ASSERT_NE(expected.end(), at);
    EXPECT_EQ(at->second, v);
  });
  EXPECT_EQ(expected.size(), seen);
}

TEST(StateMapTest, RandomChangesAnswerAsAHashMap) {
  for (size_t keys : {5u, 40u, 700u}) {
    std::mt19937 random(static_cast<unsigned>(keys));
    std::unordered_map<Key, Value> expected;
    StateMap map;
    for (int step = 1; step <= 20000; ++step) {
      Key k = keyAt(random() % keys);
      if (random() % 3 == 0) {
        auto at = expected.find(k);
        Value had = at == expected.end() ? nullptr : at->second;
        if (at != expected.end()) expected.erase(at);
        ASSERT_EQ(had, map.take(k));
      } else {
        expected[k] = valueOf(step);
        map.set(k, valueOf(step));
      }
      if (step % 1000 == 0) expectSame(expected, map, keys);
    }
    expectSame(expected, map, keys);
    map.clear();
    expectSame({}, map, keys);
    map.set(keyAt(1), valueOf(7));
    EXPECT_EQ(valueOf(7), map.find(keyAt(1)));
    map.release();
    expectSame({}, map, keys);
    EXPECT_EQ(nullptr, map.take(keyAt(1)));
  }
}

}  // namespace
