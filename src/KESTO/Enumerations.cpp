// The value names of the three KESTO enumerations.
#include "KESTO/Enumerations.h"

namespace KESTO {
namespace {

// Values are consecutive from 0: names[i] is the name of value i.
template <size_t N>
boost::unordered_map<int, StringID> valueNames(const char* const (&names)[N]) {
  // N is deduced from the array, so the keys follow the list's length: three names give keys 0, 1
  // and 2.
  boost::unordered_map<int, StringID> map;
  for (size_t i = 0; i < N; ++i) map.emplace(static_cast<int>(i), StringID(names[i]));
  return map;
}

}  // namespace

template <>
const boost::unordered_map<int, StringID>& enumValueNames<TextHAlign>() {
  // The order must match the enumeration's values: H_CENTER_TEXT gets 1, and a name inserted
  // before it would move it to 2.
  static const char* const kNames[] = {"LEFT_TEXT", "H_CENTER_TEXT", "RIGHT_TEXT"};
  // Filled on the first call and then kept, so the returned reference stays valid after the call;
  // the language makes this first initialisation thread-safe.
  static const boost::unordered_map<int, StringID> map = valueNames(kNames);
  return map;
}

template <>
const boost::unordered_map<int, StringID>& enumValueNames<TextVAlign>() {
  // BOTTOM_BASELINE_TEXT stands fifth and so has key 4.
  static const char* const kNames[] = {"BASELINE_TEXT", "TOP_TEXT", "V_CENTER_TEXT", "BOTTOM_TEXT",
                                       "BOTTOM_BASELINE_TEXT"};
  static const boost::unordered_map<int, StringID> map = valueNames(kNames);
  return map;
}

template <>
const boost::unordered_map<int, StringID>& enumValueNames<InterpretMode>() {
  static const char* const kNames[] = {"INTERPRET_OFF", "INTERPRET_TEX", "INTERPRET_RICH", "INTERPRET_MATHML"};
  static const boost::unordered_map<int, StringID> map = valueNames(kNames);
  return map;
}

}  // namespace KESTO
