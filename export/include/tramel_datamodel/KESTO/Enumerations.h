#pragma once
// The three enumeration value types the package registers for KESTO, their
// value names, and KESTO::SpecificGeneratedEnumType<E>, the type description
// that recognises, reads and makes generic values of E.
#include <boost/unordered_map.hpp>
#include <cstdint>

#include "TRAMEL/Export.h"
#include "kesto/KESTO/EnumType.h"
#include "kesto/KESTO/StringID.h"

namespace KESTO {

enum TextHAlign : std::int32_t { LEFT_TEXT = 0, H_CENTER_TEXT = 1, RIGHT_TEXT = 2 };
enum TextVAlign : std::int32_t {
  BASELINE_TEXT = 0,
  TOP_TEXT = 1,
  V_CENTER_TEXT = 2,
  BOTTOM_TEXT = 3,
  BOTTOM_BASELINE_TEXT = 4
};
enum InterpretMode : std::int32_t { INTERPRET_OFF = 0, INTERPRET_TEX = 1, INTERPRET_RICH = 2, INTERPRET_MATHML = 3 };

// The value-name map of an enumeration: value to interned name, filled once
// on first use. Defined for the three enumerations above.
template <class E>
TRAMEL_EXPORT const boost::unordered_map<int, StringID>& enumValueNames();
template <>
TRAMEL_EXPORT const boost::unordered_map<int, StringID>& enumValueNames<TextHAlign>();
template <>
TRAMEL_EXPORT const boost::unordered_map<int, StringID>& enumValueNames<TextVAlign>();
template <>
TRAMEL_EXPORT const boost::unordered_map<int, StringID>& enumValueNames<InterpretMode>();

// The plain name of an enumeration ("TextHAlign").
template <class E>
const char* enumTypeName();
template <>
inline const char* enumTypeName<TextHAlign>() {
  return "TextHAlign";
}
template <>
inline const char* enumTypeName<TextVAlign>() {
  return "TextVAlign";
}
template <>
inline const char* enumTypeName<InterpretMode>() {
  return "InterpretMode";
}

// The type description of enumeration E: the value-to-name map of E's value
// names; values travel as KESTO::any holding an E.
template <class E>
class SpecificGeneratedEnumType : public EnumType {
 public:
  SpecificGeneratedEnumType() {
    const boost::unordered_map<int, StringID> names = enumValueNames<E>();
    for (const auto& entry : names) fValueNames.emplace(entry.first, entry.second.str());
  }
  SpecificGeneratedEnumType(const SpecificGeneratedEnumType&) = default;
  ~SpecificGeneratedEnumType() override {}

  // Holds an E by value (not through a pointer); types of the same name count,
  // as the type identities of two libraries may differ.
  bool holdsValue(const any& value) const override { return holdsExactly<E>(value); }
  Type* clone() const override { return new SpecificGeneratedEnumType(*this); }
  const char* typeName() const override { return enumTypeName<E>(); }

  // Throws bad_any_cast when the value holds no E.
  int toInt(const any& value) const override {
    if (!holdsValue(value)) throw bad_any_cast();
    return static_cast<int>(any_cast<E>(value));
  }
  // Any value, named or not.
  any toAny(int value) const override { return any(static_cast<E>(value)); }
};

}  // namespace KESTO
