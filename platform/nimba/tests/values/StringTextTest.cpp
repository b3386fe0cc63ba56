// NIMBA::String's narrow and wide forms go through KESTO's one conversion.
#include <gtest/gtest.h>

#include <string>

#include "kesto/KESTO/Utf.h"
#include "nimba/NIMBA/String.h"

namespace {

struct TextCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

TEST(StringText, WellFormedTextRoundTrips) {
  const TextCase cases[] = {
      {"empty", "", u""},
      {"ascii", "Diagram 1", u"Diagram 1"},
      {"two bytes", "caf\xC3\xA9", u"caf\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KESTO::utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(KESTO::utf16ToUtf8(c.utf16), c.utf8);
    NIMBA::String s = NIMBA::String::fromUtf8(c.utf8);
    EXPECT_EQ(s.text(), c.utf16);
    EXPECT_EQ(s.narrow(), c.utf8);
  }
}

// A broken sequence costs one replacement per byte and never the text after it.
TEST(StringText, BrokenSequencesKeepTheTextAfterThem) {
  const TextCase cases[] = {
      {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
      {"invalid lead byte", "\xFF" "x", u"\uFFFDx"},
      {"continuation missing", "\xE2" "A" "\xAC", u"\uFFFDA\uFFFD"},
      {"cut short before text", "\xE2\x82" "A", u"\uFFFD\uFFFDA"},
      {"cut short at the end", "ok\xF0\x9F", u"ok\uFFFD\uFFFD"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KESTO::utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(NIMBA::String::fromUtf8(c.utf8).text(), c.utf16);
  }
}

TEST(StringText, NarrowFormFollowsChangesOfTheText) {
  NIMBA::String s("ab");
  EXPECT_EQ(s.narrow(), "ab");
  s.mutableText() += u"\u00E9";
  EXPECT_EQ(s.narrow(), "ab\xC3\xA9");
}

}  // namespace
