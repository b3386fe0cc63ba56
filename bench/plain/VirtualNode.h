#pragma once
// A plain C++ node read through virtual getters defined in another
// translation unit, so that the optimiser cannot see through the call: what
// a typed get through any interface costs at the least.
#include "kesto/diagram/Point.h"

namespace bench {

struct VirtualNode {
  typedef diagram::PointTemplate<double> Point;
  virtual ~VirtualNode();
  virtual Point getPosition() const;
  virtual bool isVisible() const;
  Point position;
  bool visible = false;
};

VirtualNode* makeVirtualNode();

}  // namespace bench
