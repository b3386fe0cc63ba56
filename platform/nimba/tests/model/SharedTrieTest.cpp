// The structurally shared id table: random assignments against std::map,
// keys dense and sparse (negative ids are the largest keys), with every older
// copy still answering what it held when it was taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "../../src/kernel/model/SharedTrie.h"
#include "ExpectEntries.h"

namespace {

struct Entry {
  uint32_t slot;
  uint32_t serial;
};
typedef NIMBA::shared_trie::SharedTrie<Entry> Trie;

TEST(SharedTrieTest, CopiesKeepWhatTheyHeldWhileTheOriginalChanges) {
  std::mt19937 random(11);
  // Mostly small keys in order, as ids are handed out; some anywhere in the
  // 32 bits, which makes the trie grow to its full height.
  uint32_t next = 1;
  auto pick = [&]() -> uint32_t {
    switch (random() % 8) {
      case 0:
        return static_cast<uint32_t>(random());
      case 1:
        return UINT32_MAX - random() % 40;
      case 2:
        return random() % (next + 1);
      default:
        return next++;
    }
  };
  Trie live;
  std::map<uint32_t, uint32_t> expected;
  std::vector<uint32_t> probes = {0, 31, 32, 1023, 1024, UINT32_MAX};
  std::vector<std::pair<Trie, std::map<uint32_t, uint32_t> > > copies;
  for (uint32_t step = 0; step < 6000; ++step) {
    const uint32_t key = pick();
    probes.push_back(key + 1);
    EXPECT_EQ(expected.count(key) == 0, live.assign(key, Entry{step, key}));  // true: a new key
    expected[key] = step;
    if (step % 97 == 0) copies.emplace_back(live, expected);
    if (step % 500 == 0) expectSameEntries(expected, live, probes);
  }
  expectSameEntries(expected, live, probes);
  for (const auto& copy : copies) expectSameEntries(copy.second, copy.first, probes);

  // A copy changed in turn leaves the original as it was.
  Trie changed(copies[3].first);
  changed.assign(5, Entry{99, 5});
  changed.assign(UINT32_MAX, Entry{98, UINT32_MAX});
  EXPECT_EQ(99u, changed.find(5)->slot);
  expectSameEntries(copies[3].second, copies[3].first, probes);

  // Moved and swapped tables keep their contents.
  Trie moved(std::move(live));
  EXPECT_EQ(nullptr, live.find(1));
  expectSameEntries(expected, moved, probes);
  moved.swap(live);
  expectSameEntries(expected, live, probes);
}

TEST(SharedTrieTest, AnUnsharedTableChangesInPlace) {
  Trie trie;
  for (uint32_t key = 0; key < 100; ++key) trie.assign(key, Entry{key, key});
  const Entry* before = trie.find(40);
  trie.assign(40, Entry{7, 40});
  EXPECT_EQ(before, trie.find(40));  // the same leaf, changed in place
  Trie copy(trie);
  EXPECT_EQ(before, copy.find(40));  // a copy shares it
  trie.assign(41, Entry{8, 41});
  EXPECT_NE(before, trie.find(40));  // the changed table took its own leaf
  EXPECT_EQ(before, copy.find(40));
  EXPECT_EQ(41u, copy.find(41)->slot);
}

}  // namespace
