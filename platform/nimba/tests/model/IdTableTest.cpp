// A model's id table: ids handed out in order, ids scattered over the
// integers and negative ids, mixed and rebound, against std::map, with every
// older copy still answering what it held when it was taken and counting
// each id once (also one that moved from the tree into the trie).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "../../src/kernel/model/IdTable.h"
#include "ExpectEntries.h"

namespace {

using NIMBA::IdEntry;
using NIMBA::IdTable;

TEST(IdTableTest, DenseScatteredAndNegativeIdsKeepTheirEntriesInEveryCopy) {
  std::mt19937 random(5);
  int32_t next = 1;
  std::vector<int32_t> bound;
  auto pick = [&]() -> int32_t {
    switch (random() % 10) {
      case 0:
        return static_cast<int32_t>(random());  // anywhere, negative ones too
      case 1:
        return -static_cast<int32_t>(random() % 50);
      case 2:  // a jump ahead, after which ids go on in order
        next += static_cast<int32_t>(random() % 200000);
        return next++;
      case 3:
        return bound.empty() ? next++ : bound[random() % bound.size()];  // rebinding
      default:
        return next++;
    }
  };
  IdTable live;
  std::map<int32_t, uint32_t> expected;
  std::vector<int32_t> probes = {0, -1, 1, 32767, 32768, INT32_MAX, INT32_MIN};
  std::vector<std::pair<IdTable, std::map<int32_t, uint32_t> > > copies;
  for (uint32_t step = 0; step < 8000; ++step) {
    const int32_t id = pick();
    bound.push_back(id);
    probes.push_back(id + 1);
    live.assign(id, IdEntry{step, static_cast<uint32_t>(id)});
    expected[id] = step;
    if (step % 101 == 0) copies.emplace_back(live, expected);
  }
  expectSameEntries(expected, live, probes);
  EXPECT_EQ(expected.size(), live.size());
  for (const auto& copy : copies) {
    expectSameEntries(copy.second, copy.first, probes);
    EXPECT_EQ(copy.second.size(), copy.first.size());
  }

  // A copy changed in turn leaves the original as it was.
  IdTable changed(copies[5].first);
  for (int32_t id : {1, -3, INT32_MAX, next + 5}) changed.assign(id, IdEntry{99, static_cast<uint32_t>(id)});
  EXPECT_EQ(99u, changed.find(-3)->slot);
  EXPECT_EQ(99u, changed.find(INT32_MAX)->slot);
  expectSameEntries(copies[5].second, copies[5].first, probes);
}

}  // namespace
