#pragma once
// A value policy for the shared trees' tests that counts the holds of each
// value, so that a node copied or freed too often (or too seldom) shows.
#include <map>

struct CountedHold {
  static std::map<int, int>& holds() {
    static std::map<int, int> h;
    return h;
  }
  static void retain(const int& v) { ++holds()[v]; }
  static void release(const int& v) noexcept { --holds()[v]; }
};
