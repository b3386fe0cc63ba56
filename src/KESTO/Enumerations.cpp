// The value names of the three KESTO enumerations.
#include "KESTO/Enumerations.h"

namespace KESTO {
namespace {

// Values are consecutive from 0: names[i] is the name of value i.
template <size_t N>
const boost::unordered_map<int, StringID>& valueNames(boost::unordered_map<int, StringID>& map, bool& filled,
                                                      const char* const (&names)[N]) {
  if (!filled) {
    filled = true;
    for (size_t i = 0; i < N; ++i) map.emplace(static_cast<int>(i), StringID(names[i]));
  }
  return map;
}

}  // namespace

#define KESTO_ENUM_VALUE_NAMES_(E, ...)                                    \
  template <>                                                              \
  const boost::unordered_map<int, StringID>& enumValueNames<E>() {         \
    static const char* const kNames[] = {__VA_ARGS__};                     \
    static boost::unordered_map<int, StringID> map;                        \
    static bool filled = false;                                            \
    return valueNames(map, filled, kNames);                                \
  }

KESTO_ENUM_VALUE_NAMES_(TextHAlign, "LEFT_TEXT", "H_CENTER_TEXT", "RIGHT_TEXT")
KESTO_ENUM_VALUE_NAMES_(TextVAlign, "BASELINE_TEXT", "TOP_TEXT", "V_CENTER_TEXT", "BOTTOM_TEXT",
                        "BOTTOM_BASELINE_TEXT")
KESTO_ENUM_VALUE_NAMES_(InterpretMode, "INTERPRET_OFF", "INTERPRET_TEX", "INTERPRET_RICH", "INTERPRET_MATHML")

#undef KESTO_ENUM_VALUE_NAMES_

}  // namespace KESTO
