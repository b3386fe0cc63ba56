// The descriptions of KESTO's plain value types. One template serves all:
// each value type gives its name, its text form and its reading.
#include <cmath>
#include <cstdio>

#include "kesto/KESTO/Font.h"
#include "kesto/KESTO/NumberText.h"
#include "kesto/KESTO/Type.h"
#include "kesto/diagram/Point.h"

namespace KESTO {
namespace {

// Splits at `sep`; an empty text gives one empty field.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    // The result has one field more than the text has separators, so "1," gives "1" and "".
    // Callers rely on this to refuse stray separators by field count or as an empty number.
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

bool parsePoint(const std::string& text, diagram::DPoint& out) {
  std::vector<std::string> f = split(text, ',');
  // The count is tested before f is indexed. When the second number fails, out.x has already been
  // overwritten.
  return f.size() == 2 && parseDouble(f[0], out.x) && parseDouble(f[1], out.y);
}

struct PointTraits {
  typedef diagram::DPoint Value;
  static const char* name() { return "DPoint"; }
  static std::string format(const Value& p) { return formatDouble(p.x) + "," + formatDouble(p.y); }
  static bool parse(const std::string& text, Value& out) { return parsePoint(text, out); }
};

struct RectTraits {
  typedef DRect Value;
  static const char* name() { return "DRect"; }
  static std::string format(const Value& r) {
    return formatDouble(r.x) + "," + formatDouble(r.y) + "," + formatDouble(r.width) + "," + formatDouble(r.height);
  }
  // Takes exactly four numbers in the order format writes them. A failure part-way leaves the
  // earlier fields of out changed.
  static bool parse(const std::string& text, Value& out) {
    std::vector<std::string> f = split(text, ',');
    return f.size() == 4 && parseDouble(f[0], out.x) && parseDouble(f[1], out.y) && parseDouble(f[2], out.width) &&
           parseDouble(f[3], out.height);
  }
};

// Text form is points joined by semicolons, as in "0,0;10,5"; a path without points is the empty
// text.
struct PathTraits {
  typedef diagram::Path Value;
  static const char* name() { return "Path"; }
  static std::string format(const Value& path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
      if (i) out += ";";
      out += PointTraits::format(path.points()[i]);
    }
    return out;
  }
  static bool parse(const std::string& text, Value& out) {
    Value path;
    // split would give one empty field here, which parsePoint refuses, so the empty path needs its
    // own case to read back.
    if (!text.empty()) {
      for (const std::string& field : split(text, ';')) {
        diagram::DPoint p;
        if (!parsePoint(field, p)) return false;
        path.push_back(p);
      }
    }
    // Assigned only after every point was read, so a refused text leaves out untouched.
    out = path;
    return true;
  }
};

struct FontTraits {
  typedef Font Value;
  static const char* name() { return "Font"; }
  static std::string format(const Value& f) { return f.toString(); }
  static bool parse(const std::string& text, Value& out) { return Font::fromString(text, out); }
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Colours differ by whether alpha is kept, so they are not a plain traits type.
class ColorValueType : public Type {
 public:
  explicit ColorValueType(bool withAlpha) : fWithAlpha(withAlpha) {}

  any convertFromString(const std::string& text, std::string& error) const override {
    error.clear();
    size_t digits = text.size() - 1;
    bool ok = !text.empty() && text[0] == '#' && (digits == 6 || (fWithAlpha && digits == 8));
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; ok && i < digits / 2; ++i) {
      int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
      if (hi < 0 || lo < 0)
        ok = false;
      else
        channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (!ok) {
      error = "not a Color value: \"" + text + "\"";
      return any();
    }
    Color c;
    c.r = channels[0];
    c.g = channels[1];
    c.b = channels[2];
    c.a = channels[3];
    return any(c);
  }
  std::string convertToString(const any& value) const override {
    Color c = any_cast<Color>(value);
    char buf[16];
    if (fWithAlpha)
      std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    else
      std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
  }
  any defaultConstruct() const override { return any(Color()); }
  bool holdsValue(const any& value) const override { return holdsExactly<Color>(value); }
  bool isEqualTo(const Type& other) const override {
    return Type::isEqualTo(other) && static_cast<const ColorValueType&>(other).fWithAlpha == fWithAlpha;
  }
  Type* clone() const override { return new ColorValueType(*this); }
  const char* typeName() const override { return "Color"; }

 private:
  // Governs both reading and writing, and is part of the type's equality.
  bool fWithAlpha;
};

}  // namespace

// Types created with and without alpha are unequal under isEqualTo, though both are named "Color".
TypeInfo ColorType::Create(bool withAlpha) { return Type::CreateTypeInfo(new ColorValueType(withAlpha)); }
TypeInfo DPointType::Create() { return Type::CreateTypeInfo(new TraitsValueType<PointTraits>()); }
TypeInfo DRectType::Create() { return Type::CreateTypeInfo(new TraitsValueType<RectTraits>()); }
TypeInfo FontType::Create() { return Type::CreateTypeInfo(new TraitsValueType<FontTraits>()); }
TypeInfo PathType::Create() { return Type::CreateTypeInfo(new TraitsValueType<PathTraits>()); }

}  // namespace KESTO
