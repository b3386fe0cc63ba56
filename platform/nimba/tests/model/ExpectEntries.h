#pragma once
// The check the id containers' random tests share: every expected key is
// found with its value (the step that bound it, in `slot`) and its own key
// (in `serial`), and every probe not expected is absent.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

template <class Key, class Table>
void expectSameEntries(const std::map<Key, uint32_t>& expected, const Table& table, const std::vector<Key>& probes) {
  for (const auto& entry : expected) {
    const auto* found = table.find(entry.first);
    ASSERT_NE(nullptr, found) << "key " << entry.first;
    EXPECT_EQ(entry.second, found->slot);
    EXPECT_EQ(static_cast<uint32_t>(entry.first), found->serial);
  }
  for (Key key : probes) {
    if (expected.count(key) == 0) {
      EXPECT_EQ(nullptr, table.find(key)) << "key " << key;
    }
  }
}
