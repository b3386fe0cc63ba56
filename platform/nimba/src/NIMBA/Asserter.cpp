/*
 * Turns a path, line and message into a thrown exception; the message is passed as an argument to
 * "%s", so percent signs in it stay plain text.
 */
#include "nimba/NIMBA/Asserter.h"

namespace NIMBA {

char Asserter::fLogBuf[Asserter::kLogBufSize];

Asserter::~Asserter() {}

void fail(const char* path, int line, const char* message) {
  Asserter::MakeAlways<Exception>("%s", message).handle(path, line, "");
  throw Exception("unreachable");  // handle() of a failed asserter always throws
}

void failUnImplemented(const char* path, int line, const char* message) {
  Asserter::MakeAlways<UnImplementedException>("%s", message).handle(path, line, "");
  throw UnImplementedException("unreachable");
}

}  // namespace NIMBA
