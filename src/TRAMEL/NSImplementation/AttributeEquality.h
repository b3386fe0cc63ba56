#pragma once
// The exact comparison of attribute values that every setter makes before it
// writes (the generated accessors, the objects' own attribute rules).
#include <cstddef>

#include "kesto/diagram/Point.h"
#include "nimba/NIMBA/String.h"

namespace TRAMEL {
namespace NSImplementation {
namespace accessors {

// ---------------------------------------------------------------- equality

// Exact comparisons of attribute values: no tolerance, no normalisation.
inline bool sameAttribute(const NIMBA::Boolean& a, const NIMBA::Boolean& b) { return a.value() == b.value(); }
// UTF-16 code units and length; a cached narrow form takes no part.
inline bool sameAttribute(const NIMBA::String& a, const NIMBA::String& b) { return a.text() == b.text(); }
// IEEE: a NaN coordinate never compares equal, +0.0 equals -0.0.
inline bool sameAttribute(const diagram::DPoint& a, const diagram::DPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool sameAttribute(const diagram::Path& a, const diagram::Path& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!sameAttribute(a.points()[i], b.points()[i])) return false;
  return true;
}

}  // namespace accessors
}  // namespace NSImplementation
}  // namespace TRAMEL
