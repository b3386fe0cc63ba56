#pragma once
// Class indices of the value types in the KESTO and RUNE package records; a
// table holds them between a null first and a null last entry.
#include <cstdint>

namespace KESTO {
namespace TypeIndex {
enum : std::uint32_t { TextHAlign = 1, TextVAlign, InterpretMode, Color, Font, TableSize = Font + 2 };
}
}  // namespace KESTO

namespace RUNE {
namespace TypeIndex {
enum : std::uint32_t { DPoint = 1, Path, DRect, TableSize = DRect + 2 };
}
}  // namespace RUNE
