#pragma once
// The baselines' objects: plain structs holding std::vectors of pointers, the
// way a hand-written diagram model would keep them.
#include <vector>

#include "kesto/diagram/Point.h"

namespace bench {

struct PlainNode;
struct PlainEdge {
  PlainNode* src = nullptr;
  PlainNode* dst = nullptr;
};
struct PlainTag {
  std::vector<PlainNode*> elements;
};
struct PlainNode {
  diagram::PointTemplate<double> position;
  diagram::PointTemplate<double> size;
  PlainNode* container = nullptr;
  std::vector<PlainNode*> contained;
  std::vector<PlainTag*> tags;
  std::vector<PlainEdge*> edges;
};

}  // namespace bench
