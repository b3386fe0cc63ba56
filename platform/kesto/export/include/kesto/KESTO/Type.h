#pragma once
// KESTO's value-type descriptions: what a value type can do with generic
// values (KESTO::any) - read and write text and bytes, make a default value,
// recognise its own values.
#include <cstdint>
#include <string>
#include <vector>

#include "kesto/KESTO/Export.h"
#include "kesto/KESTO/TypeInfo.h"
#include "kesto/KESTO/any.h"

namespace KESTO {

// A value type. Conversions report a refused input through `error` (left
// empty on success) and then answer an empty any.
class KESTO_EXPORT Type {
 public:
  Type() {}
  Type(const Type&) = default;
  Type& operator=(const Type&) = default;

  virtual any convertFromString(const std::string& text, std::string& error) const = 0;
  virtual std::string convertToString(const any& value) const = 0;
  // Bytes are the UTF-8 text form unless a type has a form of its own.
  virtual any convertFromByteArray(const std::vector<std::uint8_t>& bytes, std::string& error) const;
  virtual std::vector<std::uint8_t> convertToByteArray(const any& value) const;
  virtual any convertFromUString(const std::u16string& text, std::string& error) const;
  virtual std::u16string convertToUString(const any& value) const;
  virtual any defaultConstruct() const = 0;
  virtual bool holdsValue(const any& value) const = 0;
  // Same kind of type with the same description.
  virtual bool isEqualTo(const Type& other) const;
  virtual bool isLessThan(const Type& other) const;
  virtual Type* clone() const = 0;
  virtual ~Type();
  // A short name of the type ("DPoint", "Font", ...), for messages.
  virtual const char* typeName() const = 0;

  // Takes over `type` (deleted with the last description sharing it).
  static TypeInfo CreateTypeInfo(Type* type);
};

// The held value is exactly T, held by value (or a type of the same name, as
// the type identities of two libraries may differ).
template <class T>
bool holdsExactly(const any& value) {
  if (value.empty() || value.getContent()->pointerLevel() != 0) return false;
  const std::type_info& held = value.type();
  if (held == typeid(T)) return true;
  const char* a = held.name();
  const char* b = typeid(T).name();
  if (*a == '*') ++a;
  if (*b == '*') ++b;
  return std::string(a) == b;
}

// A value type given by traits: Traits::Value (default-constructible and
// copyable), Traits::name(), Traits::format(value) and
// Traits::parse(text, value) answering false for text it cannot read.
template <class Traits>
class TraitsValueType : public Type {
 public:
  typedef typename Traits::Value Value;

  any convertFromString(const std::string& text, std::string& error) const override {
    error.clear();
    Value v;
    if (!Traits::parse(text, v)) {
      error = std::string("not a ") + Traits::name() + " value: \"" + text + "\"";
      return any();
    }
    return any(v);
  }
  std::string convertToString(const any& value) const override { return Traits::format(any_cast<Value>(value)); }
  any defaultConstruct() const override { return any(Value()); }
  bool holdsValue(const any& value) const override { return holdsExactly<Value>(value); }
  Type* clone() const override { return new TraitsValueType(*this); }
  const char* typeName() const override { return Traits::name(); }
};

// An RGB colour with alpha, each channel 0..255.
struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

// An axis-parallel rectangle: origin and extent.
struct DRect {
  double x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const DRect& p, const DRect& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
  }
  friend bool operator!=(const DRect& p, const DRect& q) { return !(p == q); }
};

// Creators of the descriptions of KESTO's value types.
// Colour text: "#rrggbb", or "#rrggbbaa" when alpha is kept.
struct KESTO_EXPORT ColorType {
  static TypeInfo Create(bool withAlpha);
};
// Point text: "x,y".
struct KESTO_EXPORT DPointType {
  static TypeInfo Create();
};
// Rectangle text: "x,y,width,height".
struct KESTO_EXPORT DRectType {
  static TypeInfo Create();
};
// Font text: "family,size[,bold][,italic]".
struct KESTO_EXPORT FontType {
  static TypeInfo Create();
};
// Path text: points "x,y" separated by ";"; the empty text is the empty path.
struct KESTO_EXPORT PathType {
  static TypeInfo Create();
};

}  // namespace KESTO
