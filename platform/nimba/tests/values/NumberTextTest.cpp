// Numbers as text: written in their shortest form that reads back to the
// same value and read with one syntax, whatever the process locale, also
// under a locale whose decimal separator is a comma, as editors' toolkits
// set one.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <string>

#include "kesto/KESTO/EnumType.h"
#include "kesto/KESTO/Font.h"
#include "kesto/KESTO/NumberText.h"
#include "kesto/KESTO/Type.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/ValueObject.h"

namespace {

using diagram::DPoint;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Values that stress the text form: a binary fraction, digits past the
// seventeenth, both ends of the range, denormals, signed zeros, infinities.
const double kDoubles[] = {0.0,
                           -0.0,
                           0.1,
                           1.5,
                           -2.25,
                           1.0 / 3.0,
                           123456.789,
                           1e16,
                           1e21,
                           1e-7,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           -kInf,
                           kInf};

// A value's text through its type, read back through the same type.
template <class T>
T throughText(const KESTO::TypeInfo& type, const T& value, std::string* text = nullptr) {
  std::string written = type.type()->convertToString(KESTO::any(value));
  if (text) *text = written;
  std::string error;
  KESTO::any back = type.type()->convertFromString(written, error);
  EXPECT_EQ("", error) << written;
  return back.empty() ? T() : KESTO::any_cast<T>(back);
}

bool sameDouble(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Every value type through its text and back.
void expectEveryValueTypeRoundTrips() {
  const KESTO::TypeInfo point = KESTO::DPointType::Create(), rect = KESTO::DRectType::Create(),
                        path = KESTO::PathType::Create(), font = KESTO::FontType::Create(),
                        color = KESTO::ColorType::Create(true);
  for (double v : kDoubles) {
    DPoint back = throughText(point, DPoint(v, -v));
    EXPECT_TRUE(sameDouble(v, back.x) && sameDouble(-v, back.y)) << v;
    KESTO::DRect r;
    r.x = v;
    r.y = 1;
    r.width = -v;
    r.height = 0.5;
    EXPECT_EQ(r, throughText(rect, r)) << v;
    EXPECT_EQ(KESTO::Font("Sans", v, true), throughText(font, KESTO::Font("Sans", v, true))) << v;
  }
  DPoint nan = throughText(point, DPoint(std::nan(""), 1));
  EXPECT_TRUE(std::isnan(nan.x));
  diagram::Path p;
  p.push_back(DPoint(0.1, 0.2));
  p.push_back(DPoint(-1e300, 5e-324));
  EXPECT_EQ(p, throughText(path, p));
  KESTO::Color c;
  c.r = 10;
  c.a = 128;
  EXPECT_EQ(c, throughText(color, c));

  std::string text;
  throughText(point, DPoint(1.5, 2), &text);
  EXPECT_EQ("1.5,2", text);
  throughText(point, DPoint(0.1, 0.3), &text);
  EXPECT_EQ("0.1,0.3", text);
  std::string error;
  KESTO::any read = point.type()->convertFromString("20.5,40.25", error);
  ASSERT_EQ("", error);
  EXPECT_EQ(DPoint(20.5, 40.25), KESTO::any_cast<DPoint>(read));
  throughText(font, KESTO::Font("Serif", 10.5, false, true), &text);
  EXPECT_EQ("Serif,10.5,italic", text);

  // NIMBA's own value types and an enumeration.
  const struct {
    const char* type;
    const char* text;
  } boxed[] = {
      {"NIMBA.Integer", "-42"}, {"NIMBA.Integer", "2147483647"}, {"NIMBA.Boolean", "true"}, {"NIMBA.String", "1,5"}};
  for (const auto& b : boxed)
    EXPECT_EQ(NIMBA::String(b.text),
              NIMBA::ValueObjectFactory::createFromString(b.type, NIMBA::String(b.text)).toString())
        << b.type;
}

// What a double field accepts: the syntax of strtod in the "C" locale.
void expectTheDoubleSyntax() {
  const struct {
    const char* text;
    bool accepted;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},
      {" \t1.5", true, 1.5},
      {"+2", true, 2},
      {"-.5", true, -0.5},
      {"1.", true, 1},
      {"1e3", true, 1000},
      {"1E-2", true, 0.01},
      {"0x1p3", true, 8},
      {"-0X1.8P1", true, -3},
      {"inf", true, kInf},
      {"-Infinity", true, -kInf},
      {"1e999", true, kInf},
      {"-1e999", true, -kInf},
      {"0x1p99999", true, kInf},
      {"1e-400", true, 0},
      {"-1e-400", true, -0.0},
      {"", false, 0},
      {" ", false, 0},
      {"1.5 ", false, 0},
      {"+-1", false, 0},
      {"--1", false, 0},
      {"-+1", false, 0},
      {"++1", false, 0},
      {"1e", false, 0},
      {"1,5", false, 0},
      {"0x", false, 0},
      {"0x-1", false, 0},
      {".", false, 0},
      {"e5", false, 0},
      {"1.5x", false, 0},
      {"nanx", false, 0},
  };
  for (const auto& c : cases) {
    double v = 42;
    EXPECT_EQ(c.accepted, KESTO::parseDouble(c.text, v)) << '"' << c.text << '"';
    if (c.accepted) {
      EXPECT_TRUE(sameDouble(c.value, v)) << c.text << " read as " << v;
    }
  }
  double v = 0;
  EXPECT_TRUE(KESTO::parseDouble("nan", v));
  EXPECT_TRUE(std::isnan(v));
  EXPECT_TRUE(KESTO::parseDouble("-nan(7)", v));
  EXPECT_TRUE(std::isnan(v) && std::signbit(v));

  const struct {
    const char* text;
    bool accepted;
    long long value;
  } integers[] = {{"7", true, 7},    {" -7", true, -7},  {"+7", true, 7},
                  {"", false, 0},    {"7 ", false, 0},   {"+-7", false, 0},
                  {"1.0", false, 0}, {"0x10", false, 0}, {"99999999999999999999", false, 0}};
  for (const auto& c : integers) {
    long long n = 42;
    EXPECT_EQ(c.accepted, KESTO::parseInteger(c.text, n)) << '"' << c.text << '"';
    if (c.accepted) {
      EXPECT_EQ(c.value, n) << c.text;
    }
  }
}

TEST(NumberText, EveryValueTypeRoundTripsThroughText) { expectEveryValueTypeRoundTrips(); }
TEST(NumberText, DoublesAndIntegersReadWithTheCLocaleSyntax) { expectTheDoubleSyntax(); }

// The same under de_DE.UTF-8, set for C and for C++ as a host may set it.
class CommaDecimalLocaleTest : public ::testing::Test {
 protected:
  static constexpr const char* kLocale = "de_DE.UTF-8";
  void SetUp() override {
    fOldC = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, kLocale) == nullptr)
      GTEST_SKIP() << "the locale " << kLocale << " is not installed (scripts/deps.sh generates it)";
    fOldCpp = std::locale::global(std::locale(kLocale));
    fSet = true;
    ASSERT_STREQ(",", std::localeconv()->decimal_point);
  }
  void TearDown() override {
    if (!fSet) return;
    std::locale::global(fOldCpp);
    std::setlocale(LC_ALL, fOldC.c_str());
  }

 private:
  std::string fOldC;
  std::locale fOldCpp;
  bool fSet = false;
};

TEST_F(CommaDecimalLocaleTest, EveryValueTypeRoundTripsThroughText) { expectEveryValueTypeRoundTrips(); }
TEST_F(CommaDecimalLocaleTest, DoublesAndIntegersReadWithTheCLocaleSyntax) { expectTheDoubleSyntax(); }

TEST_F(CommaDecimalLocaleTest, FailureTextsKeepTheirLineNumbersWhole) {
  try {
    NIMBA::fail("some/Source", 12345, "refused");
    FAIL() << "no failure";
  } catch (const NIMBA::Exception& e) {
    EXPECT_EQ("Assertion failed: refused at some/Source:12345: ", e.getText());
  }
}

}  // namespace
