#pragma once
// Conversion between UTF-8 and UTF-16: one place for every text that crosses
// between narrow and wide form.
#include <string>

#include "kesto/KESTO/Export.h"

namespace KESTO {

// Each byte that does not start a whole, well-formed sequence becomes one
// U+FFFD; decoding goes on with the next byte, so no valid text after a
// broken sequence is lost.
KESTO_EXPORT std::u16string utf8ToUtf16(const std::string& utf8);

// A lone surrogate is written as its own three-byte form.
KESTO_EXPORT std::string utf16ToUtf8(const std::u16string& utf16);

}  // namespace KESTO
