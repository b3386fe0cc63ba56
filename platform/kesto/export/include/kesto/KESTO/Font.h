/*
 * Carries a font's family, size and style as a value that is read through accessors and replaced
 * as a whole, by assignment or by fromString.
 */
#pragma once
#include <string>

#include "kesto/KESTO/Export.h"

namespace KESTO {

// A font value: family, point size and style flags.
class KESTO_EXPORT Font {
 public:
  Font() = default;
  Font(std::string family, double pointSize, bool bold = false, bool italic = false)
      : fFamily(std::move(family)), fPointSize(pointSize), fBold(bold), fItalic(italic) {}
  const std::string& family() const { return fFamily; }
  double pointSize() const { return fPointSize; }
  bool bold() const { return fBold; }
  bool italic() const { return fItalic; }
  // Sizes are compared exactly, with no tolerance, so 12 and 12.001 make different fonts.
  friend bool operator==(const Font& a, const Font& b) {
    return a.fFamily == b.fFamily && a.fPointSize == b.fPointSize && a.fBold == b.fBold && a.fItalic == b.fItalic;
  }
  friend bool operator!=(const Font& a, const Font& b) { return !(a == b); }
  // "family,size[,bold][,italic]"
  std::string toString() const;
  // Leaves `out` unchanged when it answers false.
  static bool fromString(const std::string& text, Font& out);

 private:
  std::string fFamily;
  double fPointSize = 0.0;
  bool fBold = false;
  bool fItalic = false;
};

}  // namespace KESTO
