// NIMBA::String's narrow and wide forms go through KESTO's one conversion.
#include <gtest/gtest.h>

#include <string>

#include "kesto/KESTO/Utf.h"
#include "nimba/NIMBA/String.h"

namespace {

// The utf8 member is usually built from a plain literal, which ends at its first NUL; a case with
// a NUL inside needs an explicit length.
struct TextCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

// Checks each text in both directions, first on the conversion functions and then through String,
// so a failure shows which layer differs. The last case is four bytes in UTF-8 but two units in
// UTF-16, the pair D83D DE00.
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

// Ill-formed input: one U+FFFD for each maximal subpart, and the text after
// it kept.
TEST(StringText, IllFormedSequencesBecomeOneReplacementEachMaximalSubpart) {
  const TextCase cases[] = {
      {"stray continuation",
       "a\x80"
       "b",
       u"a\uFFFDb"},
      {"invalid lead byte",
       "\xFF"
       "x",
       u"\uFFFDx"},
      {"continuation missing",
       "\xE2"
       "A"
       "\xAC",
       u"\uFFFDA\uFFFD"},
      {"cut short before text",
       "\xE2\x82"
       "A",
       u"\uFFFDA"},
      {"cut short at the end", "ok\xF0\x9F", u"ok\uFFFD"},
      {"overlong nul", std::string("\xC0\x80", 2), u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lone high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"lone low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"surrogate pair in three-byte forms", "\xED\xA0\xBD\xED\xB8\x80", std::u16string(6, u'\uFFFD')},
      {"above U+10FFFF after F4", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF from F7", "\xF7\xBF\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"five-byte form", "\xF8\x88\x80\x80\x80", std::u16string(5, u'\uFFFD')},
      // The edges of the well-formed ranges.
      {"edges",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
       "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       u"\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF"},
      // The Unicode standard's examples of U+FFFD for maximal subparts.
      {"maximal subparts", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
      {"non-shortest forms", "\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41", std::u16string(8, u'\uFFFD') + u"A"},
      {"surrogates", "\xED\xA0\x80\xED\xBF\xBF\xED\xAF\x41", std::u16string(8, u'\uFFFD') + u"A"},
      {"other ill-formed", "\xF4\x91\x92\x93\xFF\x41\x80\xBF\x42", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDA\uFFFD\uFFFDB"},
      {"truncated", "\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41", u"\uFFFD\uFFFD\uFFFD\uFFFDA"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KESTO::utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(NIMBA::String::fromUtf8(c.utf8).text(), c.utf16);
  }
}

// A surrogate without its partner has no UTF-8 form: it is written as U+FFFD.
TEST(StringText, LoneSurrogatesAreWrittenAsReplacements) {
  const TextCase cases[] = {
      {"high at the end", "a\xEF\xBF\xBD", u"a\xD800"},
      {"low alone",
       "\xEF\xBF\xBD"
       "b",
       u"\xDC00"
       u"b"},
      {"high before text",
       "\xEF\xBF\xBD"
       "c",
       u"\xDBFF"
       u"c"},
      {"two highs", "\xEF\xBF\xBD\xF0\x90\x80\x80", u"\xD800\xD800\xDC00"},
      {"low before high", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDC00\xD800"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KESTO::utf16ToUtf8(c.utf16), c.utf8);
    EXPECT_EQ(NIMBA::String(c.utf16).narrow(), c.utf8);
  }
}

TEST(StringText, NarrowFormFollowsChangesOfTheText) {
  NIMBA::String s("ab");
  // Read once before the change, so that a narrow form kept from this call would show up as stale
  // in the second check.
  EXPECT_EQ(s.narrow(), "ab");
  s.mutableText() += u"\u00E9";
  EXPECT_EQ(s.narrow(), "ab\xC3\xA9");
}

// A copy and its original stay apart whatever the length of the text (long
// text is shared by copies until one of them changes it), and each copy's
// narrow form is that of its own text.
TEST(StringText, CopiesKeepTheirTextWhenOneChanges) {
  const char* const texts[] = {"", "short", "exactly", "eight ch", "a text well past what fits inline"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string original(text);
    NIMBA::String s(text);
    NIMBA::String copy(s);
    NIMBA::String assigned;
    assigned = s;
    EXPECT_EQ(copy, s);
    EXPECT_EQ(assigned, s);
    EXPECT_FALSE(copy < s || s < copy);
    copy.mutableText() += u"+";
    assigned.mutableText().clear();
    EXPECT_EQ(s.narrow(), original);
    EXPECT_EQ(s.length(), original.size());
    EXPECT_EQ(copy.narrow(), original + "+");
    EXPECT_EQ(copy.length(), original.size() + 1);
    EXPECT_NE(copy, s);
    EXPECT_TRUE(assigned.empty());
    EXPECT_EQ(assigned.narrow(), "");
    // The original changed leaves a later copy's text as it was taken.
    NIMBA::String later(s);
    s.mutableText() = u"changed";
    EXPECT_EQ(later.narrow(), original);
    EXPECT_EQ(s.narrow(), "changed");
  }
}

}  // namespace
