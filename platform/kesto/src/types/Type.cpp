#include "kesto/KESTO/Type.h"

#include <cstdint>
#include <cstdlib>
#include <typeinfo>

#include "kesto/KESTO/EnumType.h"

namespace KESTO {
namespace {

std::u16string toUtf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string toUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace

Type::~Type() {}

any Type::convertFromByteArray(const std::vector<std::uint8_t>& bytes, std::string& error) const {
  return convertFromString(std::string(bytes.begin(), bytes.end()), error);
}

std::vector<std::uint8_t> Type::convertToByteArray(const any& value) const {
  std::string text = convertToString(value);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

any Type::convertFromUString(const std::u16string& text, std::string& error) const {
  return convertFromString(toUtf8(text), error);
}

std::u16string Type::convertToUString(const any& value) const { return toUtf16(convertToString(value)); }

bool Type::isEqualTo(const Type& other) const { return typeid(*this) == typeid(other); }

bool Type::isLessThan(const Type& other) const { return typeid(*this).before(typeid(other)); }

TypeInfo Type::CreateTypeInfo(Type* type) { return TypeInfo(std::shared_ptr<const Type>(type)); }

TypeInfo::TypeInfo(std::shared_ptr<const Type> type) : fKind(type ? VALUE : NONE), fType(std::move(type)) {}

bool operator==(const TypeInfo& a, const TypeInfo& b) {
  if (a.fKind != b.fKind || a.fElementName != b.fElementName) return false;
  if (a.fType == b.fType) return true;
  return a.fType && b.fType && a.fType->isEqualTo(*b.fType);
}

// Enumerations.

any EnumType::convertFromString(const std::string& text, std::string& error) const {
  error.clear();
  for (const auto& entry : fValueNames)
    if (entry.second == text) return toAny(entry.first);
  // A value without a name travels as its number.
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && end && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX) return toAny(static_cast<int>(v));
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
  std::uint32_t v = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                    std::uint32_t(bytes[3]) << 24;
  return toAny(static_cast<int>(v));
}

std::vector<std::uint8_t> EnumType::convertToByteArray(const any& value) const {
  std::uint32_t v = static_cast<std::uint32_t>(toInt(value));
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

any EnumType::defaultConstruct() const { return toAny(fValueNames.empty() ? 0 : fValueNames.begin()->first); }

bool EnumType::isEqualTo(const Type& other) const {
  if (typeid(*this) != typeid(other)) return false;
  return fValueNames == static_cast<const EnumType&>(other).fValueNames;
}

bool EnumType::isLessThan(const Type& other) const {
  if (typeid(*this) != typeid(other)) return Type::isLessThan(other);
  return fValueNames < static_cast<const EnumType&>(other).fValueNames;
}

EnumType::~EnumType() {}

}  // namespace KESTO
