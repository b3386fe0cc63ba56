#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "nimba/NIMBA/Export.h"
#include "nimba/NIMBA/Fwd.h"

namespace NIMBA {

// Text as UTF-16 code units; a narrow (UTF-8) form is made on demand and cached.
class NIMBA_EXPORT String {
 public:
  String() = default;
  String(const char16_t* text) : fText(text ? text : u"") {}
  String(std::u16string text) : fText(std::move(text)) {}
  // From UTF-8 text.
  static String fromUtf8(const std::string& utf8);
  String(const char* utf8) : String(fromUtf8(utf8 ? utf8 : "")) {}
  String(const String& other) : fText(other.fText) {}
  // Unboxing and boxing as a value object "NIMBA.String".
  explicit String(const Object& object);
  operator Object() const;
  String& operator=(const String& other) {
    if (this != &other) {
      fText = other.fText;
      fNarrow.reset();
    }
    return *this;
  }

  const std::u16string& text() const { return fText; }
  std::u16string& mutableText() {
    fNarrow.reset();
    return fText;
  }
  size_t length() const { return fText.size(); }
  bool empty() const { return fText.empty(); }
  // The UTF-8 form, cached until the text changes.
  const std::string& narrow() const;
  const char* c_str() const { return narrow().c_str(); }

  friend bool operator==(const String& a, const String& b) { return a.fText == b.fText; }
  friend bool operator!=(const String& a, const String& b) { return !(a == b); }
  friend bool operator<(const String& a, const String& b) { return a.fText < b.fText; }

 private:
  std::u16string fText;
  mutable std::shared_ptr<std::string> fNarrow;
};

// A 32-bit integer value (object ids among others); default 0.
class Integer {
 public:
  Integer() = default;
  Integer(int32_t v) : fValue(v) {}
  operator int32_t() const { return fValue; }
  int32_t value() const { return fValue; }

 private:
  int32_t fValue = 0;
};

// A flag; default false.
class NIMBA_EXPORT Boolean {
 public:
  Boolean() = default;
  Boolean(bool v) : fValue(v) {}
  // Unboxing and boxing as a value object "NIMBA.Boolean".
  explicit Boolean(const Object& object);
  operator Object() const;
  operator bool() const { return fValue; }
  bool value() const { return fValue; }

 private:
  bool fValue = false;
};

}  // namespace NIMBA
