#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "nimba/NIMBA/Export.h"
#include "nimba/NIMBA/Fwd.h"

namespace NIMBA {

// Text as UTF-16 code units; a narrow (UTF-8) form is made on demand and cached.
// Text longer than fits in the string object itself is kept in a block that
// copies share, so that passing a String by value allocates nothing; a change
// through mutableText gives the string its own text first.
class NIMBA_EXPORT String {
 public:
  String() = default;
  String(const char16_t* text) : String(std::u16string(text ? text : u"")) {}
  String(std::u16string text) {
    if (text.size() > kInlineLength)
      fShared = std::make_shared<const std::u16string>(std::move(text));
    else
      fText = std::move(text);
  }
  // From UTF-8 text.
  static String fromUtf8(const std::string& utf8);
  String(const char* utf8) : String(fromUtf8(utf8 ? utf8 : "")) {}
  String(const String& other) : fText(other.fText), fShared(other.fShared) {}
  // Unboxing and boxing as a value object "NIMBA.String".
  explicit String(const Object& object);
  operator Object() const;
  String& operator=(const String& other) {
    if (this != &other) {
      fText = other.fText;
      fShared = other.fShared;
      fNarrow.reset();
    }
    return *this;
  }

  const std::u16string& text() const { return fShared ? *fShared : fText; }
  std::u16string& mutableText() {
    fNarrow.reset();
    if (fShared) {
      fText = *fShared;
      fShared.reset();
    }
    return fText;
  }
  size_t length() const { return text().size(); }
  bool empty() const { return text().empty(); }
  // The UTF-8 form, cached until the text changes.
  const std::string& narrow() const;
  const char* c_str() const { return narrow().c_str(); }

  friend bool operator==(const String& a, const String& b) {
    return (a.fShared && a.fShared == b.fShared) || a.text() == b.text();
  }
  friend bool operator!=(const String& a, const String& b) { return !(a == b); }
  friend bool operator<(const String& a, const String& b) { return a.text() < b.text(); }

 private:
  // What a std::u16string holds without a block of its own.
  static constexpr size_t kInlineLength = 15 / sizeof(char16_t);

  std::u16string fText;                           // the text, unless shared
  std::shared_ptr<const std::u16string> fShared;  // longer text, shared by copies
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
