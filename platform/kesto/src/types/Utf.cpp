#include "kesto/KESTO/Utf.h"

namespace KESTO {

namespace {

// The well-formed UTF-8 byte sequences: by lead byte, the length and the
// range the second byte must fall in (later bytes are 80..BF). The narrowed
// second-byte ranges shut out overlong forms (E0, F0), surrogates (ED) and
// code points above U+10FFFF (F4). A length of 0 marks a byte that starts no
// sequence (continuation bytes, C0, C1, F5..FF).
struct LeadByte {
  unsigned length;
  unsigned char secondLow, secondHigh;
};

LeadByte leadByte(unsigned char c) {
  if (c < 0x80) return {1, 0, 0};
  if (c < 0xC2) return {0, 0, 0};
  if (c < 0xE0) return {2, 0x80, 0xBF};
  if (c == 0xE0) return {3, 0xA0, 0xBF};
  if (c == 0xED) return {3, 0x80, 0x9F};
  if (c < 0xF0) return {3, 0x80, 0xBF};
  if (c == 0xF0) return {4, 0x90, 0xBF};
  if (c < 0xF4) return {4, 0x80, 0xBF};
  if (c == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  const size_t size = utf8.size();
  for (size_t i = 0; i < size;) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const LeadByte lead = leadByte(c);
    if (lead.length == 1) {
      out.push_back(c);
      ++i;
      continue;
    }
    // Take the bytes that still continue a well-formed sequence; when it
    // breaks off, what was taken is one maximal subpart and becomes one U+FFFD.
    char32_t cp = c & (0x7F >> lead.length);
    size_t taken = 1;
    while (taken < lead.length && i + taken < size) {
      const unsigned char cc = static_cast<unsigned char>(utf8[i + taken]);
      const bool fits = taken == 1 ? cc >= lead.secondLow && cc <= lead.secondHigh : (cc & 0xC0) == 0x80;
      if (!fits) break;
      cp = (cp << 6) | (cc & 0x3F);
      ++taken;
    }
    i += taken;
    if (lead.length == 0 || taken < lead.length) {
      out.push_back(u'\uFFFD');
    } else if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace KESTO
