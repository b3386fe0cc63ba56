/*
 * Pins down the basic value types: white space handling, comparison of points and paths, any,
 * fonts, interned names, strings and the list that frees module objects. The tests are independent
 * of each other and mostly fix edge cases, such as NaN, signed zero, wrong types and empty values,
 * that other code may rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dq/dqsvUString.h"
#include "kesto/KESTO/Font.h"
#include "kesto/KESTO/ModuleObject.h"
#include "kesto/KESTO/StringID.h"
#include "kesto/KESTO/any.h"
#include "kesto/diagram/Point.h"
#include "nimba/NIMBA/String.h"

namespace {

struct SpaceCase {
  const char16_t* input;
  const char16_t* trimmed;
  // The result of collapsing the already trimmed text, not the raw input.
  const char16_t* trimmedAndCollapsed;
};

TEST(UString, TrimAndCollapseWhiteSpace) {
  const SpaceCase cases[] = {
      {u"", u"", u""},
      {u"   ", u"", u""},
      {u"abc", u"abc", u"abc"},
      {u"  a b  ", u"a b", u"a b"},
      {u"\t a \n\r b\u00A0\u3000c \t", u"a \n\r b\u00A0\u3000c", u"a b c"},
      {u"x    y", u"x    y", u"x y"},
  };
  for (const SpaceCase& c : cases) {
    std::u16string t = c.input;
    // Both calls change t in place, so the second works on the first one's result. In the fifth
    // case trimming drops only the outer tab and blanks; collapsing then turns each inner run, the
    // no-break and ideographic spaces included, into one plain blank.
    dqsvTrimUString(t);
    EXPECT_EQ(t, std::u16string(c.trimmed));
    dqsvRemoveExtraSpacesUString(t);
    EXPECT_EQ(t, std::u16string(c.trimmedAndCollapsed));
  }
  std::u16string inner = u"  a  ";
  dqsvRemoveExtraSpacesUString(inner);
  // Collapsing alone does not trim: a run at either end shrinks to one blank.
  EXPECT_EQ(inner, u" a ");
}

TEST(Point, ExactIeeeComparison) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using P = diagram::PointTemplate<double>;
  EXPECT_EQ(P(1, 2), P(1, 2));
  // There is no tolerance; a difference of 0.0000001 is enough.
  EXPECT_NE(P(1, 2), P(1, 2.0000001));
  EXPECT_EQ(P(0.0, -0.0), P(-0.0, 0.0));
  EXPECT_FALSE(P(nan, 0) == P(nan, 0));
  EXPECT_TRUE(P(nan, 0) != P(nan, 0));
  EXPECT_EQ(P(), P(0, 0));
}

TEST(Path, CountThenPointByPoint) {
  using P = diagram::PointTemplate<double>;
  diagram::Path a({P(0, 0), P(1, 1)});
  diagram::Path b({P(0, 0), P(1, 1)});
  diagram::Path shorter({P(0, 0)});
  diagram::Path withNan({P(0, 0), P(std::nan(""), 1)});
  EXPECT_EQ(a, b);
  EXPECT_NE(a, shorter);
  // A path holding NaN differs even from itself, so the comparison may not take a shortcut for
  // identical objects.
  EXPECT_NE(withNan, withNan);
  EXPECT_EQ(diagram::Path(), diagram::Path());
}

TEST(Any, HoldsAndRefuses) {
  KESTO::any held(diagram::PointTemplate<double>(3, 4));
  EXPECT_FALSE(held.empty());
  EXPECT_EQ(KESTO::any_cast<diagram::PointTemplate<double> >(held), diagram::PointTemplate<double>(3, 4));
  EXPECT_THROW(KESTO::any_cast<KESTO::Font>(held), KESTO::bad_any_cast);
  // The pointer form answers a wrong type with null, where the value form above throws.
  EXPECT_EQ(KESTO::any_cast<int>(&held), nullptr);
  KESTO::any copy = held;
  EXPECT_EQ(KESTO::any_cast<diagram::PointTemplate<double> >(copy).x, 3);
  KESTO::any empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_THROW(KESTO::any_cast<int>(empty), KESTO::bad_any_cast);
}

TEST(Font, EqualityAndText) {
  KESTO::Font a("Sans", 10, true);
  KESTO::Font b;
  EXPECT_NE(a, b);
  EXPECT_EQ(b, KESTO::Font());
  KESTO::Font parsed;
  // The text form must carry every property that equality compares, or the font read back would
  // differ.
  ASSERT_TRUE(KESTO::Font::fromString(a.toString(), parsed));
  EXPECT_EQ(parsed, a);
  EXPECT_FALSE(KESTO::Font::fromString("no size", parsed));
  EXPECT_FALSE(KESTO::Font::fromString("Sans,abc", parsed));
}

TEST(StringID, InternedNamesCompareByIdentity) {
  KESTO::StringID a("RUNE.DPoint");
  KESTO::StringID b(std::string("RUNE.DPoint"));
  EXPECT_EQ(a, b);
  // Equal names share one stored string, even when one is built from a literal and the other from
  // a std::string.
  EXPECT_EQ(&a.str(), &b.str());
  EXPECT_NE(a, KESTO::StringID("RUNE.Path"));
  EXPECT_EQ(KESTO::StringID().str(), "");
}

TEST(String, Utf16WithNarrowFormOnDemand) {
  // The last character takes four bytes in UTF-8 and two units in UTF-16, so the conversion has to
  // handle surrogate pairs both ways.
  NIMBA::String s("Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
  EXPECT_EQ(s.text(), u"Gr\u00FC\u00DF \U0001F600");
  EXPECT_EQ(s.narrow(), "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
  // narrow() has already been called, so this checks that an edit is not hidden by an earlier
  // narrow form.
  s.mutableText() += u"!";
  EXPECT_EQ(s.narrow().back(), '!');
  EXPECT_EQ(NIMBA::String(u"a"), NIMBA::String("a"));
  EXPECT_NE(NIMBA::String(u"a"), NIMBA::String(u"A"));
  EXPECT_FALSE(NIMBA::Boolean());
  EXPECT_EQ(NIMBA::Integer().value(), 0);
}

// Adds 100 for a release and 1 for a destruction, so one number tells both counts.
struct CountingModuleObject : KESTO::ModuleObject {
  explicit CountingModuleObject(int* log) : log(log) {}
  ~CountingModuleObject() override { *log += 1; }
  void release() override { *log += 100; }
  int* log;
};

TEST(ModuleObjectDeleter, ClearReleasesAndFreesEveryObject) {
  int log = 0;
  KESTO::ModuleObjectDeleter list;
  list.append(new CountingModuleObject(&log));
  list.prepend(new CountingModuleObject(&log));
  EXPECT_EQ(list.count(), 2u);
  list.clear();
  EXPECT_EQ(list.count(), 0u);
  // Two objects, each released once and destroyed once: 2 * 100 + 2 * 1. A missing release would
  // give 102.
  EXPECT_EQ(log, 202);
}

}  // namespace
