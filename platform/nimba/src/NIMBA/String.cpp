#include "nimba/NIMBA/String.h"

#include "kesto/KESTO/Utf.h"

namespace NIMBA {

String String::fromUtf8(const std::string& utf8) { return String(KESTO::utf8ToUtf16(utf8)); }

const std::string& String::narrow() const {
  if (!fNarrow) fNarrow = std::make_shared<std::string>(KESTO::utf16ToUtf8(text()));
  return *fNarrow;
}

}  // namespace NIMBA
