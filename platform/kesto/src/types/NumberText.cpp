// Numbers as text through std::to_chars and std::from_chars, which never
// consult the locale. The syntax around the digits that from_chars leaves to
// its caller (white space, a plus sign, the hexadecimal prefix) is read here.
#include "kesto/KESTO/NumberText.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace KESTO {
namespace {

// White space as the "C" locale classifies it.
bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Skips white space and a plus sign; false when a second sign follows it.
bool skipLead(const char*& p, const char* last) {
  while (p != last && isCSpace(*p)) ++p;
  if (p != last && *p == '+') {
    ++p;
    if (p != last && (*p == '+' || *p == '-')) return false;
  }
  return true;
}

// For a number read whole but out of range: whether it is too large (else
// too small), from the place of its first significant digit and its exponent.
bool tooLarge(const char* p, const char* last, bool hex) {
  long leading = 0;
  bool seenPoint = false, seenDigit = false;
  for (; p != last && *p != (hex ? 'p' : 'e') && *p != (hex ? 'P' : 'E'); ++p) {
    if (*p == '.') {
      seenPoint = true;
    } else if (!seenDigit && *p == '0') {
      if (seenPoint) --leading;
    } else if (!seenDigit) {
      seenDigit = true;
      if (seenPoint) --leading;
    } else if (!seenPoint) {
      ++leading;
    }
  }
  long exponent = 0;
  if (p != last) {
    ++p;
    bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) ++p;
    for (; p != last && exponent < std::numeric_limits<long>::max() / 16; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  return leading * (hex ? 4 : 1) + exponent >= 0;
}

}  // namespace

std::string formatDouble(double value) {
  char buf[32];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

bool parseDouble(const std::string& text, double& out) {
  // Up to the first NUL, as a C string is read.
  const char* p = text.c_str();
  const char* last = p + std::strlen(p);
  if (!skipLead(p, last) || p == last) return false;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (p == last || *p == '-' || *p == '+') return false;
  const bool hex = last - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && p[2] != '-' && p[2] != '+';
  if (hex) p += 2;
  double magnitude = 0;
  std::from_chars_result r =
      std::from_chars(p, last, magnitude, hex ? std::chars_format::hex : std::chars_format::general);
  if (r.ptr != last) return false;
  if (r.ec == std::errc::result_out_of_range)
    magnitude = tooLarge(p, last, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  else if (r.ec != std::errc())
    return false;
  out = negative ? -magnitude : magnitude;
  return true;
}

bool parseInteger(const std::string& text, long long& out) {
  const char* p = text.c_str();
  const char* last = p + std::strlen(p);
  if (!skipLead(p, last)) return false;
  long long value = 0;
  std::from_chars_result r = std::from_chars(p, last, value, 10);
  if (r.ec != std::errc() || r.ptr != last) return false;
  out = value;
  return true;
}

}  // namespace KESTO
