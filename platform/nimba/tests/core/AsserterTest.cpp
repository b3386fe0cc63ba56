#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "nimba/NIMBA/Asserter.h"
#include "qv/qvPrintf.h"

using NIMBA::Asserter;

namespace {

// Returns the text of the exception that handle throws. The fixed "<no throw>" makes a missing
// throw show up as a text mismatch.
template <class E>
std::string failureText(const char* file, int line, const char* format, int arg) {
  try {
    Asserter::MakeAlways<E>(format, arg).handle(file, line, "");
  } catch (const E& e) {
    return e.what();
  }
  return "<no throw>";
}

TEST(Asserter, FailureTextJoinsMessagePathAndLine) {
  EXPECT_EQ(failureText<NIMBA::Exception>("TRAMEL/NSImplementation/DiagramImpl", 406, "plain message", 0),
            "Assertion failed: plain message at TRAMEL/NSImplementation/DiagramImpl:406: ");
  EXPECT_EQ(failureText<NIMBA::Exception>("a/b", 7, "value %d here", 42), "Assertion failed: value 42 here at a/b:7: ");
  // The line number is printed as given, even a negative one.
  EXPECT_EQ(failureText<NIMBA::Exception>("p", -3, "x", 0), "Assertion failed: x at p:-3: ");
}

TEST(Asserter, BothKindsCarryTheSameTextAndOnlyTheTypeDiffers) {
  std::string a = failureText<NIMBA::Exception>("f", 1, "m %d", 1);
  std::string b = failureText<NIMBA::UnImplementedException>("f", 1, "m %d", 1);
  EXPECT_EQ(a, b);
  // The not-implemented failure is also an Exception, so passes that go on
  // after an Exception pass over it too.
  EXPECT_THROW(Asserter::MakeAlways<NIMBA::UnImplementedException>("x").handle("f", 1, ""), NIMBA::Exception);
  try {
    Asserter::MakeAlways<NIMBA::Exception>("x").handle("f", 1, "");
  } catch (const NIMBA::UnImplementedException&) {
    FAIL() << "plain failure caught as not implemented";
  } catch (const NIMBA::Exception& e) {
    EXPECT_EQ(e.getText(), e.what());
  }
}

TEST(Asserter, FunctionArgumentEndsTheText) {
  try {
    Asserter::MakeAlways<NIMBA::Exception>("m").handle("f", 2, "fn");
    FAIL();
  } catch (const NIMBA::Exception& e) {
    // Elsewhere the function is empty, which is why those texts end in a colon and a blank.
    EXPECT_STREQ(e.what(), "Assertion failed: m at f:2: fn");
  }
}

TEST(Asserter, PassedMakeLeavesTheBufferAndThrowsNothing) {
  try {
    // Leaves a known text in the buffer, so that the passed Make below can be seen not to touch
    // it.
    Asserter::MakeAlways<NIMBA::Exception>("earlier failure").handle("f", 1, "");
  } catch (const NIMBA::Exception&) {
  }
  auto passed = Asserter::Make<NIMBA::Exception>(true, "not formatted %d", 5);
  EXPECT_TRUE(passed.passed());
  EXPECT_NO_THROW(passed.handle("f", 1, ""));
  EXPECT_STREQ(Asserter::fLogBuf, "earlier failure");

  auto failed = Asserter::Make<NIMBA::Exception>(false, "now %d", 5);
  EXPECT_FALSE(failed.passed());
  EXPECT_STREQ(Asserter::fLogBuf, "now 5");
  EXPECT_THROW(failed.handle("f", 1, ""), NIMBA::Exception);
}

TEST(Asserter, TextNoLongerDependsOnTheBufferOnceThrown) {
  try {
    Asserter::MakeAlways<NIMBA::Exception>("first").handle("f", 1, "");
  } catch (const NIMBA::Exception& e) {
    // The exception must own its text, since the next assertion writes over the shared buffer.
    std::strcpy(Asserter::fLogBuf, "overwritten");
    EXPECT_STREQ(e.what(), "Assertion failed: first at f:1: ");
  }
}

TEST(Asserter, FormattingFailureZeroesTheBufferAndStillFails) {
  std::memset(Asserter::fLogBuf, 'x', Asserter::kLogBufSize);
  // A null format cannot be processed: qvVSNprintf answers -1. (The unused
  // argument keeps a non-literal format from being warned about.)
  const char* nullFormat = nullptr;
  auto a = Asserter::MakeAlways<NIMBA::Exception>(nullFormat, 0);
  for (size_t i = 0; i < Asserter::kLogBufSize; ++i) ASSERT_EQ(Asserter::fLogBuf[i], '\0') << i;
  try {
    a.handle("path", 9, "");
    FAIL();
  } catch (const NIMBA::Exception& e) {
    EXPECT_STREQ(e.what(), "Assertion failed:  at path:9: ");
  }
}

TEST(Asserter, LongMessagesStayInsideTheBuffer) {
  std::string longText(10000, 'a');
  auto a = Asserter::MakeAlways<NIMBA::Exception>("%s", longText.c_str());
  // One byte less than the buffer size, because the last one holds the terminator.
  EXPECT_EQ(std::strlen(Asserter::fLogBuf), Asserter::kLogBufSize - 1);
  EXPECT_THROW(a.handle("f", 1, ""), NIMBA::Exception);
}

TEST(Asserter, FailNeverUsesTheMessageAsFormat) {
  try {
    // Read as a format, %s would fetch an argument that was not passed and %n would write through
    // one; the text must come out unchanged.
    NIMBA::fail("f", 3, "100%s done %n");
    FAIL();
  } catch (const NIMBA::Exception& e) {
    EXPECT_STREQ(e.what(), "Assertion failed: 100%s done %n at f:3: ");
  }
  EXPECT_THROW(NIMBA::failUnImplemented("f", 3, "The GraphEdge.connect operation is not yet implemented!"),
               NIMBA::UnImplementedException);
}

// qvVSNprintf takes a va_list, so this wrapper lets the tests pass plain arguments.
int callQv(char* buf, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = qvVSNprintf(buf, size, format, args);
  va_end(args);
  return n;
}

TEST(QvPrintf, BoundedAndAlwaysTerminated) {
  char buf[8];
  std::memset(buf, 'z', sizeof buf);
  // The result is the number of characters stored, 7 in a buffer of 8, and not the 12 of the full
  // text that the standard vsnprintf would report.
  EXPECT_EQ(callQv(buf, sizeof buf, "%s", "abcdefghijkl"), 7);
  EXPECT_STREQ(buf, "abcdefg");
  EXPECT_EQ(callQv(buf, sizeof buf, "%d-%d", 1, 2), 3);
  EXPECT_STREQ(buf, "1-2");
  const char* nullFormat = nullptr;
  EXPECT_EQ(callQv(buf, sizeof buf, nullFormat), -1);
  // Even a failed call leaves a terminated, empty string.
  EXPECT_EQ(buf[0], '\0');
  // With size 0 there is no room for a terminator, so the call reports failure.
  EXPECT_EQ(callQv(buf, 0, "x"), -1);
}

}  // namespace
