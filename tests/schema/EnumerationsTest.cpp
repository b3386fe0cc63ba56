// The three KESTO enumerations: value names and the generated type
// descriptions' recognition and conversion of generic values; and the
// comparison of generic values of the package's value types.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "KESTO/Enumerations.h"
#include "KESTO/ValueHolders.h"
#include "kesto/diagram/Point.h"

namespace {

using KESTO::SpecificGeneratedEnumType;

// The type description is a temporary, so the map is returned by value: a reference into it would
// dangle once the call ends.
template <class E>
std::map<int, std::string> namesOf() {
  return SpecificGeneratedEnumType<E>().valueNames();
}

TEST(Enumerations, ValueNamesInValueOrder) {
  EXPECT_EQ(namesOf<KESTO::TextHAlign>(),
            (std::map<int, std::string>{{0, "LEFT_TEXT"}, {1, "H_CENTER_TEXT"}, {2, "RIGHT_TEXT"}}));
  EXPECT_EQ(namesOf<KESTO::TextVAlign>(), (std::map<int, std::string>{{0, "BASELINE_TEXT"},
                                                                      {1, "TOP_TEXT"},
                                                                      {2, "V_CENTER_TEXT"},
                                                                      {3, "BOTTOM_TEXT"},
                                                                      {4, "BOTTOM_BASELINE_TEXT"}}));
  EXPECT_EQ(namesOf<KESTO::InterpretMode>(),
            (std::map<int, std::string>{
                {0, "INTERPRET_OFF"}, {1, "INTERPRET_TEX"}, {2, "INTERPRET_RICH"}, {3, "INTERPRET_MATHML"}}));
  EXPECT_EQ(KESTO::enumValueNames<KESTO::TextVAlign>().size(), 5u);
  EXPECT_EQ(KESTO::enumValueNames<KESTO::TextVAlign>().at(4).str(), "BOTTOM_BASELINE_TEXT");
}

// Recognition goes by the exact held type, never by the number. TOP_TEXT is 1, yet a plain int 1
// is refused, as are a pointer to a TextVAlign, a value of another enumeration and an empty value.
TEST(Enumerations, HoldsValueOnlyForItsOwnType) {
  const SpecificGeneratedEnumType<KESTO::TextVAlign> vAlign;
  const KESTO::TextVAlign top = KESTO::TOP_TEXT;
  EXPECT_TRUE(vAlign.holdsValue(KESTO::any(top)));
  EXPECT_FALSE(vAlign.holdsValue(KESTO::any(KESTO::RIGHT_TEXT)));
  EXPECT_FALSE(vAlign.holdsValue(KESTO::any()));
  EXPECT_FALSE(vAlign.holdsValue(KESTO::any(&top)));
  EXPECT_FALSE(vAlign.holdsValue(KESTO::any(1)));
  EXPECT_FALSE(vAlign.holdsValue(KESTO::any(diagram::DPoint(1, 2))));
}

TEST(Enumerations, ToIntAndToAny) {
  const SpecificGeneratedEnumType<KESTO::TextHAlign> hAlign;
  EXPECT_EQ(hAlign.toInt(hAlign.toAny(2)), 2);
  // A value without a name is still made.
  const KESTO::any seven = hAlign.toAny(7);
  EXPECT_TRUE(hAlign.holdsValue(seven));
  EXPECT_EQ(hAlign.toInt(seven), 7);
  EXPECT_EQ(KESTO::any_cast<KESTO::TextHAlign>(hAlign.toAny(1)), KESTO::H_CENTER_TEXT);
  // TOP_TEXT is 1, a number that TextHAlign also has, but toInt casts to its own enumeration first
  // and so throws instead of answering 1.
  EXPECT_THROW(hAlign.toInt(KESTO::any(KESTO::TOP_TEXT)), KESTO::bad_any_cast);
  EXPECT_THROW(hAlign.toInt(KESTO::any()), KESTO::bad_any_cast);
  const KESTO::TextHAlign left = KESTO::LEFT_TEXT;
  EXPECT_THROW(hAlign.toInt(KESTO::any(&left)), KESTO::bad_any_cast);
}

TEST(Enumerations, CloneIsEqualAndIndependent) {
  SpecificGeneratedEnumType<KESTO::InterpretMode> mode;
  // clone() hands over a new object as its base type, and the unique_ptr owns it. The cast below
  // only borrows it, and is valid because a clone has the type of its source.
  std::unique_ptr<KESTO::Type> copy(mode.clone());
  auto* clone = static_cast<SpecificGeneratedEnumType<KESTO::InterpretMode>*>(copy.get());
  EXPECT_EQ(clone->valueNames(), mode.valueNames());
  EXPECT_TRUE(clone->isEqualTo(mode));
  // Key 9 is outside the enumeration's 0 to 3 and is added after cloning, so finding it in the
  // clone would mean that the two share one map.
  mode.valueNames()[9] = "CHANGED";
  EXPECT_EQ(clone->valueNames().count(9), 0u);
  EXPECT_STREQ(clone->typeName(), "InterpretMode");
}

}  // namespace

namespace {

using diagram::DPoint;
using diagram::Path;
using KESTO::any;
using KESTO::heldValuesEqual;

// Equality is that of the coordinates as doubles, not of identity or bytes: a point with a NaN
// differs even from its own copy, while 0.0 and -0.0 are equal although their bits differ.
TEST(ValueHolders, PointsCompareUnderFloatingPointEquality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const any p(DPoint(nan, 1.0));
  EXPECT_FALSE(heldValuesEqual(p, any(p)));
  EXPECT_TRUE(heldValuesEqual(any(DPoint(0.0, 1.0)), any(DPoint(-0.0, 1.0))));
  EXPECT_FALSE(heldValuesEqual(any(DPoint(0.0, 1.0)), any(DPoint(0.0, 2.0))));
}

// Both the order and the number of points count: the same two points reversed differ, and so does
// a path holding only the first of them. Two empty paths are equal.
TEST(ValueHolders, PathsCompareInOrder) {
  const Path ab({DPoint(0, 0), DPoint(1, 1)});
  const Path ba({DPoint(1, 1), DPoint(0, 0)});
  EXPECT_TRUE(heldValuesEqual(any(ab), any(Path(ab))));
  EXPECT_FALSE(heldValuesEqual(any(ab), any(ba)));
  EXPECT_FALSE(heldValuesEqual(any(ab), any(Path({DPoint(0, 0)}))));
  EXPECT_TRUE(heldValuesEqual(any(Path()), any(Path())));
}

TEST(ValueHolders, FontsEnumerationsAndMismatches) {
  EXPECT_TRUE(heldValuesEqual(any(KESTO::Font("Sans", 10)), any(KESTO::Font("Sans", 10))));
  EXPECT_FALSE(heldValuesEqual(any(KESTO::Font("Sans", 10)), any(KESTO::Font("Sans", 10, true))));
  EXPECT_TRUE(heldValuesEqual(any(KESTO::TOP_TEXT), any(KESTO::TOP_TEXT)));
  // Same number, other enumeration; empty values; a type the package does not hold.
  EXPECT_FALSE(heldValuesEqual(any(KESTO::H_CENTER_TEXT), any(KESTO::TOP_TEXT)));
  // False does not always mean different: two empty values, and two ints that are both 1, also
  // answer false. Callers can rely only on true.
  EXPECT_FALSE(heldValuesEqual(any(), any()));
  EXPECT_FALSE(heldValuesEqual(any(DPoint()), any()));
  EXPECT_FALSE(heldValuesEqual(any(1), any(1)));
}

}  // namespace
