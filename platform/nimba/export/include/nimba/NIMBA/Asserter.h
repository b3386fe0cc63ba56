#pragma once
#include <cstdarg>
#include <cstring>
#include <string>

#include "nimba/NIMBA/Exception.h"
#include "qv/qvPrintf.h"

namespace NIMBA {

template <class E>
class AsserterEx;

// A check's outcome: passed or failed. Failed checks have their message in the
// one shared buffer fLogBuf until handle() turns it into an exception.
class NIMBA_EXPORT Asserter {
 public:
  static constexpr size_t kLogBufSize = 4097;
  static char fLogBuf[kLogBufSize];

  explicit Asserter(bool passed) : fPassed(passed) {}
  virtual ~Asserter();
  bool passed() const { return fPassed; }

  template <class E>
  static AsserterEx<E> MakeAlways(const char* format, ...) __attribute__((format(printf, 1, 2)));
  template <class E>
  static AsserterEx<E> Make(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Formats into fLogBuf; a formatting failure zeroes the whole buffer.
  static void formatInto(const char* format, va_list args) {
    if (qvVSNprintf(fLogBuf, kLogBufSize, format, args) == -1) std::memset(fLogBuf, 0, kLogBufSize);
  }

 protected:
  bool fPassed;
};

template <class E>
class AsserterEx : public Asserter {
 public:
  explicit AsserterEx(bool passed) : Asserter(passed) {}
  ~AsserterEx() override {}
  // Returns when the check passed; otherwise throws E with the text
  // "Assertion failed: <message> at <file>:<line>: <function>".
  virtual void handle(const char* file, int line, const char* function) const {
    if (fPassed) return;
    // Built without a stream: a stream would group the line's digits the way
    // the global locale does.
    throw E(std::string("Assertion failed: ") + fLogBuf + " at " + file + ":" + std::to_string(line) + ": " + function);
  }
};

template <class E>
AsserterEx<E> Asserter::MakeAlways(const char* format, ...) {
  va_list args;
  va_start(args, format);
  formatInto(format, args);
  va_end(args);
  return AsserterEx<E>(false);
}

template <class E>
AsserterEx<E> Asserter::Make(bool condition, const char* format, ...) {
  if (condition) return AsserterEx<E>(true);
  va_list args;
  va_start(args, format);
  formatInto(format, args);
  va_end(args);
  return AsserterEx<E>(false);
}

// Throws NIMBA::Exception carrying `message` at `path`:`line`. The message is
// never used as a format.
[[noreturn]] NIMBA_EXPORT void fail(const char* path, int line, const char* message);
[[noreturn]] NIMBA_EXPORT void failUnImplemented(const char* path, int line, const char* message);

// The text of a check written without a message of its own.
constexpr const char* kNoMessageText = "Internal assertion without a message detected! Please fix me asap";
// The text of a dereference of an empty handle.
constexpr const char* kNullRefText = "Cannot access NULL ref. Use isValid() before calling methods";
// The text of an access to an object in a deviant where it does not exist.
constexpr const char* kAbsentObjectText = "object accessed in a deviant where it does not exist";
// The text of a link to an object that does not exist in the deviant of the call.
constexpr const char* kAbsentValueText = "the object to link does not exist in the deviant of the call";
// The text of a link between objects of two models.
constexpr const char* kCrossModelText = "Cross-model bi-directional associations are currently disallowed!";
// The text of a container that is the object itself or lies inside it.
constexpr const char* kContainmentCycleText = "an object cannot be contained in itself or in an object it contains";

}  // namespace NIMBA
