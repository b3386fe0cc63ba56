#include "dq/dqsvUString.h"

bool dqsvIsUSpace(char16_t c) {
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0) return true;
  if (c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
      c == 0x3000)
    return true;
  return false;
}

void dqsvTrimUString(std::u16string& text) {
  size_t begin = 0;
  while (begin < text.size() && dqsvIsUSpace(text[begin])) ++begin;
  // Stopping at `begin` covers all-blank text: both indexes equal the size and the result is
  // empty.
  size_t end = text.size();
  while (end > begin && dqsvIsUSpace(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
}

void dqsvRemoveExtraSpacesUString(std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  bool inSpace = false;
  for (char16_t c : text) {
    if (dqsvIsUSpace(c)) {
      if (!inSpace) out.push_back(u' ');
      inSpace = true;
    } else {
      out.push_back(c);
      inSpace = false;
    }
  }
  text.swap(out);
}
