#pragma once
// Conversion between UTF-8 and UTF-16: one place for every text that crosses
// between narrow and wide form.
#include <string>

#include "kesto/KESTO/Export.h"

namespace KESTO {

// Ill-formed input becomes U+FFFD, one for each maximal subpart (the longest
// start of a well-formed sequence, or else a single byte); overlong forms,
// surrogates and code points above U+10FFFF are ill-formed. Decoding goes on
// right after the subpart, so no valid text after a broken sequence is lost.
KESTO_EXPORT std::u16string utf8ToUtf16(const std::string& utf8);

// A lone surrogate is written as U+FFFD, so that the result is always
// well-formed UTF-8.
KESTO_EXPORT std::string utf16ToUtf8(const std::u16string& utf16);

}  // namespace KESTO
