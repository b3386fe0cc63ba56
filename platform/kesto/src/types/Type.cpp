#include "kesto/KESTO/Type.h"

#include <cstdint>
#include <cstdlib>
#include <typeinfo>

#include "kesto/KESTO/EnumType.h"
#include "kesto/KESTO/NumberText.h"
#include "kesto/KESTO/Utf.h"

namespace KESTO {

Type::~Type() {}

any Type::convertFromByteArray(const std::vector<std::uint8_t>& bytes, std::string& error) const {
  return convertFromString(std::string(bytes.begin(), bytes.end()), error);
}

std::vector<std::uint8_t> Type::convertToByteArray(const any& value) const {
  std::string text = convertToString(value);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

any Type::convertFromUString(const std::u16string& text, std::string& error) const {
  return convertFromString(utf16ToUtf8(text), error);
}

std::u16string Type::convertToUString(const any& value) const { return utf8ToUtf16(convertToString(value)); }

bool Type::isEqualTo(const Type& other) const { return typeid(*this) == typeid(other); }

// The order of `before` holds within one run but may differ in the next, so it must not be stored.
bool Type::isLessThan(const Type& other) const { return typeid(*this).before(typeid(other)); }

TypeInfo Type::CreateTypeInfo(Type* type) { return TypeInfo(std::shared_ptr<const Type>(type)); }

// A null pointer gives NONE. fKind is declared before fType, so `type` is tested before it is
// moved from.
TypeInfo::TypeInfo(std::shared_ptr<const Type> type) : fKind(type ? VALUE : NONE), fType(std::move(type)) {}

bool operator==(const TypeInfo& a, const TypeInfo& b) {
  if (a.fKind != b.fKind || a.fElementName != b.fElementName) return false;
  // Also settles iterators and sequences, where both pointers are null.
  if (a.fType == b.fType) return true;
  return a.fType && b.fType && a.fType->isEqualTo(*b.fType);
}

// Enumerations.

any EnumType::convertFromString(const std::string& text, std::string& error) const {
  error.clear();
  for (const auto& entry : fValueNames)
    if (entry.second == text) return toAny(entry.first);
  // A value without a name travels as its number.
  long long v = 0;
  if (parseInteger(text, v) && v >= INT32_MIN && v <= INT32_MAX) return toAny(static_cast<int>(v));
  error = "not a value of this enumeration: \"" + text + "\"";
  return any();
}

std::string EnumType::convertToString(const any& value) const {
  int v = toInt(value);
  auto it = fValueNames.find(v);
  return it != fValueNames.end() ? it->second : std::to_string(v);
}

any EnumType::convertFromByteArray(const std::vector<std::uint8_t>& bytes, std::string& error) const {
  error.clear();
  if (bytes.size() != 4) {
    error = "an enumeration value takes 4 bytes";
    return any();
  }
  // Low byte first: 01 02 00 00 gives 513. A value without a name is accepted here too.
  std::uint32_t v = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                    std::uint32_t(bytes[3]) << 24;
  return toAny(static_cast<int>(v));
}

std::vector<std::uint8_t> EnumType::convertToByteArray(const any& value) const {
  // Going through unsigned keeps negative values intact: -2 is written FE FF FF FF and reads back
  // as -2.
  std::uint32_t v = static_cast<std::uint32_t>(toInt(value));
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

any EnumType::defaultConstruct() const { return toAny(fValueNames.empty() ? 0 : fValueNames.begin()->first); }

bool EnumType::isEqualTo(const Type& other) const {
  if (typeid(*this) != typeid(other)) return false;
  return fValueNames == static_cast<const EnumType&>(other).fValueNames;
}

bool EnumType::isLessThan(const Type& other) const {
  // Different classes are ordered by type alone; the cast below is valid only once the classes
  // match.
  if (typeid(*this) != typeid(other)) return Type::isLessThan(other);
  return fValueNames < static_cast<const EnumType&>(other).fValueNames;
}

EnumType::~EnumType() {}

}  // namespace KESTO
