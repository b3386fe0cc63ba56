#pragma once
#include <string>

#include "kesto/KESTO/Export.h"

namespace KESTO {

// An interned name: equal texts share one stored string, so comparison and
// copying are pointer operations.
class KESTO_EXPORT StringID {
 public:
  StringID();  // the empty name
  explicit StringID(const char* text);
  explicit StringID(const std::string& text);
  const std::string& str() const { return *fText; }
  const char* c_str() const { return fText->c_str(); }
  friend bool operator==(const StringID& a, const StringID& b) { return a.fText == b.fText; }
  friend bool operator!=(const StringID& a, const StringID& b) { return a.fText != b.fText; }
  friend bool operator<(const StringID& a, const StringID& b) { return *a.fText < *b.fText; }

 private:
  const std::string* fText;
};

}  // namespace KESTO
