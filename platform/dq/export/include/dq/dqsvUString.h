#pragma once
#include <string>

#define DQ_EXPORT __attribute__((visibility("default")))

// White space here is what the tag operations treat as blank in UTF-16 text:
// the ASCII controls TAB..CR, the blank, NEL, NBSP and the Unicode space
// separators and line/paragraph separators.
DQ_EXPORT bool dqsvIsUSpace(char16_t c);
// Removes leading and trailing white space in place.
DQ_EXPORT void dqsvTrimUString(std::u16string& text);
// Collapses every run of white space to one blank (U+0020) in place; leading
// and trailing runs become one blank too, so trim first to remove them.
DQ_EXPORT void dqsvRemoveExtraSpacesUString(std::u16string& text);
