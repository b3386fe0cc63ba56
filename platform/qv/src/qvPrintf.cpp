/*
 * The variadic form only packs its arguments for the va_list form, which does all the checking and
 * cutting.
 */
#include "qv/qvPrintf.h"

#include <cstdio>

extern "C" int qvVSNprintf(char* buf, size_t size, const char* format, va_list args) {
  if (buf == nullptr || size == 0) return -1;
  if (format == nullptr) {
    buf[0] = '\0';
    return -1;
  }
  int n = std::vsnprintf(buf, size, format, args);
  if (n < 0) {
    buf[0] = '\0';  // never leave an unterminated buffer behind
    return -1;
  }
  buf[size - 1] = '\0';
  // With size 8, a 10-character message returns 7, the characters kept; a 7-character one just
  // fits and also returns 7.
  return static_cast<size_t>(n) < size ? n : static_cast<int>(size - 1);
}

extern "C" int qvSNprintf(char* buf, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = qvVSNprintf(buf, size, format, args);
  va_end(args);
  return n;
}
