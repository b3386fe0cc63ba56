/*
 * Formats each debug message into a fixed buffer of 1024 bytes and appends it to one process-wide
 * list, which callers can read or empty.
 */
#include "nimba/NIMBA/Log.h"

#include <cstdarg>
#include <cstdio>

#include "qv/qvPrintf.h"

namespace NIMBA {
namespace {
std::vector<std::string>& lines() {
  static std::vector<std::string> sLines;
  return sLines;
}
}  // namespace

const std::vector<std::string>& debugLogLines() { return lines(); }
void clearDebugLog() { lines().clear(); }

}  // namespace NIMBA

void nimbaLogDebug(const char* format, ...) {
  char buf[1024];
  va_list args;
  va_start(args, format);
  int n = qvVSNprintf(buf, sizeof buf, format, args);
  va_end(args);
  // A negative result logs an empty line.
  if (n < 0) buf[0] = '\0';
  NIMBA::lines().push_back(buf);
#ifdef NIMBA_DEBUG_LOG_STDERR
  std::fprintf(stderr, "%s\n", buf);
#endif
}
