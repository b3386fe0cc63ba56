// Value types and value objects: descriptions registered by name, values
// made from a name and from text, converted back, boxed and unboxed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "kesto/KESTO/EnumType.h"
#include "kesto/KESTO/Font.h"
#include "kesto/KESTO/Type.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/TypeInfoRegistry.h"
#include "nimba/NIMBA/ValueObject.h"

namespace {

using namespace NIMBA;

// The enumerators count from 0 in the order of the name table in AlignType, and the casts in toInt
// and toAny depend on that match.
enum class Align { LEFT, CENTER, RIGHT };

// An enumeration type as a package defines one.
class AlignType : public KESTO::EnumType {
 public:
  AlignType() : KESTO::EnumType({{0, "LEFT"}, {1, "CENTER"}, {2, "RIGHT"}}) {}
  // Accepts an Align only. A plain int is refused even when its number has a name, as the
  // KestoTypes test checks with 1.
  bool holdsValue(const KESTO::any& value) const override { return KESTO::holdsExactly<Align>(value); }
  KESTO::Type* clone() const override { return new AlignType(*this); }
  int toInt(const KESTO::any& value) const override { return static_cast<int>(KESTO::any_cast<Align>(value)); }
  // The number is not checked against the table, so 7 becomes an Align without a name. Tests below
  // rely on this.
  KESTO::any toAny(int value) const override { return KESTO::any(static_cast<Align>(value)); }
};

// Returns the text of a NIMBA Exception, or a fixed phrase when the body returns normally, so
// tests can compare whole messages. Exceptions of other types pass through and fail the test.
std::string failureOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const Exception& e) {
    return e.getText();
  }
  return "no failure";
}

class ValueObjectTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TypeInfoRegistry::registerMetaType("TEST.DPoint", KESTO::DPointType::Create(), ImmutableDataType());
    TypeInfoRegistry::registerMetaType("TEST.Path", KESTO::PathType::Create(), ImmutableDataType());
    TypeInfoRegistry::registerMetaType("TEST.Font", KESTO::FontType::Create(), ImmutableDataType());
    TypeInfoRegistry::registerMetaType("TEST.Color", KESTO::ColorType::Create(true), ImmutableDataType());
    TypeInfoRegistry::registerMetaType("TEST.DRect", KESTO::DRectType::Create(), ImmutableDataType());
    TypeInfoRegistry::registerMetaType("TEST.Align", KESTO::Type::CreateTypeInfo(new AlignType()), ImmutableDataType());
  }
};

TEST(TypeInfoRegistryTest, NamesAreRegisteredLookedUpAndUnregistered) {
  const std::string names[] = {"T1.Factory", "T1.FactoryIterator", "T1.SequenceOfFactory"};
  TypeInfoRegistry::registerTypeInfo(names[0], IteratorType::Create(Type()));
  TypeInfoRegistry::registerTypeInfo(names[1], IteratorType::Create(Type()));
  TypeInfoRegistry::registerTypeInfo(names[2], SequenceType::Create(Type()));
  for (const std::string& n : names) EXPECT_TRUE(TypeInfoRegistry::isRegistered(n)) << n;
  // Descriptions compare by content, not by name: two iterators over the same null element type
  // are equal, while a sequence over it is not.
  EXPECT_EQ(TypeInfoRegistry::lookup(names[0]), TypeInfoRegistry::lookup(names[1]));
  EXPECT_NE(TypeInfoRegistry::lookup(names[0]), TypeInfoRegistry::lookup(names[2]));
  EXPECT_EQ(TypeInfoRegistry::lookup(names[2]).kind(), KESTO::TypeInfo::SEQUENCE);
  EXPECT_TRUE(TypeInfoRegistry::lookup("T1.Unknown").isNull());

  // Registering a name again replaces it and keeps one entry.
  TypeInfoRegistry::registerTypeInfo(names[0], SequenceType::Create(Type()));
  EXPECT_EQ(TypeInfoRegistry::lookup(names[0]).kind(), KESTO::TypeInfo::SEQUENCE);
  size_t count = 0;
  // The comparison adds 1 for each entry with that name, so a second entry left by the repeated
  // registration would give 2.
  for (const std::string& n : TypeInfoRegistry::registeredNames()) count += n == names[0];
  EXPECT_EQ(count, 1u);

  for (const std::string& n : names) TypeInfoRegistry::unregisterTypeInfo(n);
  for (const std::string& n : names) EXPECT_FALSE(TypeInfoRegistry::isRegistered(n)) << n;
  TypeInfoRegistry::unregisterTypeInfo(names[0]);  // an unknown name is left alone
}

TEST(TypeInfoRegistryTest, MetaTypeKeepsItsDataType) {
  initialize();
  Package nimba = DomainRegistry::instance().findPackage(String("NIMBA"));
  Deviant d = nimba.getDeviant();
  Type stringType = nimba->findOwnedType(d, String("String"));
  ImmutableDataType dataType(visitorCast<NSInterface::DataTypeIntf>(stringType.getIntf()), d);
  ASSERT_FALSE(dataType.isNull());
  // The registry only pairs a description with a data type, so a colour description can carry the
  // String data type here.
  TypeInfoRegistry::registerMetaType("T2.Text", KESTO::ColorType::Create(false), dataType);
  EXPECT_EQ(TypeInfoRegistry::lookupMetaType("T2.Text").getIntf(), dataType.getIntf());
  // The handle must come back bound to the same deviant, not just to the same object.
  EXPECT_EQ(TypeInfoRegistry::lookupMetaType("T2.Text").getDeviant(), d);
  TypeInfoRegistry::unregisterTypeInfo("T2.Text");
  EXPECT_TRUE(TypeInfoRegistry::lookupMetaType("T2.Text").isNull());
  // An iterator of a named element type names it.
  EXPECT_EQ(IteratorType::Create(stringType).elementName(), "NIMBA.String");
}

TEST_F(ValueObjectTest, TextRoundTripsThroughEachValueType) {
  struct Case {
    const char* type;
    const char* text;
  };
  const Case cases[] = {
      {"TEST.DPoint", "1.5,-2"},     {"TEST.Path", "0,0;1,2;3.25,4"},  {"TEST.Path", ""},
      {"TEST.Font", "Sans,12,bold"}, {"TEST.Color", "#0a0b0cff"},      {"TEST.DRect", "1,2,3,4"},
      {"TEST.Align", "CENTER"},      {"NIMBA.String", "h\xc3\xa9llo"}, {"NIMBA.Boolean", "true"},
      {"NIMBA.Integer", "-42"},
  };
  for (const Case& c : cases) {
    ValueObject v = ValueObjectFactory::createFromString(c.type, String(c.text));
    EXPECT_EQ(v.getTypeName(), c.type);
    EXPECT_EQ(v.toString(), String(c.text)) << c.type;
  }
}

TEST_F(ValueObjectTest, BadTextAndUnknownTypesAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"TEST.DPoint", "1,"},    {"TEST.DPoint", "1,2,3"}, {"TEST.Path", "1,2;x"},          {"TEST.Color", "#12345"},
      {"TEST.Align", "MIDDLE"}, {"NIMBA.Boolean", "yes"}, {"NIMBA.Integer", "99999999999"}};
  for (const auto& c : cases)
    EXPECT_THROW(ValueObjectFactory::createFromString(c.first, String(c.second)), Exception) << c.second;
  EXPECT_EQ(failureOf([] { ValueObjectFactory::create("TEST.Nothing", KESTO::any(1)); }),
            "Assertion failed: no value type \"TEST.Nothing\" is registered at "
            "src/nimba/export/include/nimba/NIMBA/ValueObject_h:120: ");
  // A value the type does not hold.
  EXPECT_THROW(ValueObjectFactory::create("TEST.DPoint", KESTO::any(KESTO::Font())), Exception);
  // Iterator and sequence names are not value types.
  TypeInfoRegistry::registerTypeInfo("TEST.DPointIterator", IteratorType::Create(Type()));
  EXPECT_FALSE(ValueObjectFactory::isValueObjectType("TEST.DPointIterator"));
  EXPECT_TRUE(ValueObjectFactory::isValueObjectType("TEST.DPoint"));
  EXPECT_TRUE(ValueObjectFactory::isValueObjectType("NIMBA.String"));
  TypeInfoRegistry::unregisterTypeInfo("TEST.DPointIterator");
}

// A type name resolved once makes what the name makes, whatever the
// registry holds at the time: unknown, a type that holds the value, one
// that does not.
TEST_F(ValueObjectTest, ResolvedTypeNamesFollowTheRegistry) {
  static const ValueTypeName later("TEST.Later");
  const diagram::DPoint p(1.5, -2);
  auto byName = [&] { return failureOf([&] { ValueObjectFactory::create("TEST.Later", KESTO::any(p)); }); };
  auto resolved = [&] { return failureOf([&] { ValueObjectFactory::createObject(later, p); }); };
  EXPECT_EQ(resolved(),
            "Assertion failed: no value type \"TEST.Later\" is registered at "
            "src/nimba/export/include/nimba/NIMBA/ValueObject_h:120: ");

  TypeInfoRegistry::registerTypeInfo("TEST.Later", KESTO::DPointType::Create());
  Object boxed = ValueObjectFactory::createObject(later, p);
  EXPECT_EQ(objectTo<ValueObject>(boxed).getTypeName(), "TEST.Later");
  EXPECT_EQ(objectTo<ValueObject>(boxed)->getTypeInfo(), TypeInfoRegistry::lookup("TEST.Later"));
  EXPECT_EQ(cast<diagram::DPoint>(boxed), p);
  EXPECT_EQ(objectTo<ValueObject>(boxed).toString(), String("1.5,-2"));

  TypeInfoRegistry::registerTypeInfo("TEST.Later", KESTO::FontType::Create());
  EXPECT_EQ(resolved(), byName());
  EXPECT_NE(resolved(), "no failure");
  EXPECT_EQ(objectTo<ValueObject>(boxed).getTypeName(), "TEST.Later");  // made before: unchanged

  TypeInfoRegistry::unregisterTypeInfo("TEST.Later");
  EXPECT_EQ(resolved(), byName());
  EXPECT_EQ(cast<diagram::DPoint>(boxed), p);
}

TEST_F(ValueObjectTest, BoxedValuesUnboxExactly) {
  // NaN is unequal to itself and -0.0 equals 0.0, so comparing points would miss both properties.
  // They are checked with isnan and signbit instead.
  diagram::DPoint p(std::nan(""), -0.0);
  Object boxed = ValueObjectFactory::create("TEST.DPoint", KESTO::any(p));
  diagram::DPoint back = cast<diagram::DPoint>(boxed);
  EXPECT_TRUE(std::isnan(back.x));
  EXPECT_TRUE(std::signbit(back.y));

  diagram::Path empty;
  Object boxedPath = ValueObjectFactory::create("TEST.Path", KESTO::any(empty));
  EXPECT_EQ(cast<diagram::Path>(boxedPath).size(), 0u);

  // A font unboxed as a point is a value of another type.
  Object font = ValueObjectFactory::create("TEST.Font", KESTO::any(KESTO::Font("Serif", 9)));
  // A wrong value type surfaces as KESTO's cast exception, unlike the null object below, which
  // raises a NIMBA Exception.
  EXPECT_THROW(cast<diagram::DPoint>(font), KESTO::bad_any_cast);
  // The failed cast leaves the boxed font as it was.
  EXPECT_EQ(cast<KESTO::Font>(font), KESTO::Font("Serif", 9));
  // No object at all is refused through the asserter.
  EXPECT_EQ(failureOf([] { cast<diagram::DPoint>(Object()); }),
            "Assertion failed: Internal assertion without a message detected! Please fix me asap at "
            "src/nimba/export/include/nimba/kernel/util/NIMBACast:53: ");
}

TEST_F(ValueObjectTest, NimbaValuesConvertToObjectsAndBack) {
  String text("r\xc3\xa9sum\xc3\xa9");
  Object boxed = text;  // the conversion of String to Object
  EXPECT_EQ(String(boxed), text);
  EXPECT_EQ(objectTo<ValueObject>(boxed).getTypeName(), "NIMBA.String");
  Object flag = Boolean(true);
  EXPECT_TRUE(Boolean(flag).value());
  EXPECT_EQ(objectTo<Integer>(toObject(Integer(7))).value(), 7);
  // A value of another kind is refused, not misread.
  EXPECT_THROW(String{flag}, Exception);
  // A null object is refused as well, rather than read as an empty string.
  EXPECT_THROW(objectTo<String>(Object()), Exception);
}

TEST_F(ValueObjectTest, FactoryObjectsMakeValuesFromText) {
  // Any factory object serves; the meta factory is one.
  Factory factory = DomainRegistry::instance().getMetaRegistryFactory();
  Deviant d = factory.getDeviant();
  // Without a text argument the factory returns the type's default value, here a rectangle of
  // zeros.
  EXPECT_EQ(ValueObject(objectTo<ValueObject>(factory->createFromString(d, String("TEST.DRect")))).toString(),
            String("0,0,0,0"));
  EXPECT_EQ(objectTo<ValueObject>(factory->createFromString(d, String("TEST.DPoint"), String("3,4"))).toString(),
            String("3,4"));
  // An enumeration takes a number, named or not.
  Object seven = factory->createFromString(d, String("TEST.Align"), Integer(7));
  // Read back through the enum's number, because 7 has no name to print.
  EXPECT_EQ(static_cast<int>(cast<Align>(seven)), 7);
  EXPECT_EQ(objectTo<ValueObject>(factory->createFromString(d, String("TEST.Align"), Integer(2))).toString(),
            String("RIGHT"));
  EXPECT_EQ(objectTo<Integer>(factory->createFromString(d, String("NIMBA.Integer"), Integer(-3))).value(), -3);
}

TEST_F(ValueObjectTest, CagerHoldsWhatIsMadeInsideIt) {
  // A bare pointer, so that it adds nothing to the count checked below.
  NSInterface::ValueObjectIntf* raw = nullptr;
  {
    Cager outer;
    {
      Cager inner;
      // The handle returned by create is a temporary that ends with this statement. The remaining
      // count of 1 is the cage's, so raw must not be used once inner is gone.
      raw = ValueObjectFactory::create("TEST.DPoint", KESTO::any(diagram::DPoint(1, 2))).getIntf();
      EXPECT_EQ(inner.size(), 1u);
      EXPECT_EQ(raw->numRef(), 1);  // only the cage holds it now
    }
    // The value went to the innermost cage only, and the end of that cage does not pass it on to
    // the outer one.
    EXPECT_EQ(outer.size(), 0u);
  }
  EXPECT_FALSE(Cager::isActive());
}

// Value objects reuse the blocks of dropped ones: a value made after others
// were dropped never shares a block with one still held, also when values
// cross threads (made in one, dropped in another, which then makes its own).
TEST_F(ValueObjectTest, ReusedBlocksNeverHoldTwoLiveValues) {
  static const ValueTypeName sType("TEST.DPoint");
  auto make = [](int i) { return ValueObjectFactory::createObject(sType, diagram::DPoint(i, -i)); };
  auto expectHeld = [](const std::vector<Object>& values, int first) {
    for (size_t i = 0; i < values.size(); ++i)
      ASSERT_EQ(cast<diagram::DPoint>(values[i]), diagram::DPoint(first + int(i), -(first + int(i))));
  };
  std::vector<Object> kept, dropped;
  for (int i = 0; i < 200; ++i) (i % 2 ? kept : dropped).push_back(make(i));
  dropped.clear();
  std::vector<Object> again;
  for (int i = 0; i < 100; ++i) again.push_back(make(1000 + i));
  for (size_t i = 0; i < kept.size(); ++i)
    ASSERT_EQ(cast<diagram::DPoint>(kept[i]), diagram::DPoint(2 * int(i) + 1, -(2 * int(i) + 1)));
  expectHeld(again, 1000);

  std::vector<Object> made;
  std::thread maker([&] {
    for (int i = 0; i < 100; ++i) made.push_back(make(i));
  });
  maker.join();
  std::vector<Object> remade;
  std::thread dropper([&] {
    made.clear();
    for (int i = 0; i < 100; ++i) remade.push_back(make(500 + i));
  });
  dropper.join();
  expectHeld(remade, 500);
  expectHeld(again, 1000);
}

TEST(KestoTypes, EnumerationsAndDescriptions) {
  // Used directly, without the registry, so these checks cover the type's own conversions.
  AlignType align;
  std::string error;
  EXPECT_EQ(align.toInt(align.convertFromString("RIGHT", error)), 2);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(align.convertToString(align.toAny(7)), "7");  // no name for 7
  // An unknown name gives back an empty value and fills error instead of throwing, so callers have
  // to look at one of the two.
  EXPECT_TRUE(align.convertFromString("NONE", error).empty());
  EXPECT_FALSE(error.empty());
  // The default is number 0, which is LEFT.
  EXPECT_EQ(align.toInt(align.defaultConstruct()), 0);
  EXPECT_FALSE(align.holdsValue(KESTO::any(1)));
  // Goes through the byte form and back: CENTER, number 1, must return as 1.
  EXPECT_EQ(align.toInt(align.convertFromByteArray(align.convertToByteArray(align.toAny(1)), error)), 1);
  std::unique_ptr<KESTO::Type> copy(align.clone());
  EXPECT_TRUE(copy->isEqualTo(align));
  // The name table can be changed in place, so this adds a fourth name to the clone. A clone that
  // shared its table would still equal the original and raise its size from 3 to 4.
  static_cast<AlignType&>(*copy).valueNames()[3] = "EXTRA";
  EXPECT_FALSE(copy->isEqualTo(align));  // the clone is independent
  EXPECT_EQ(align.valueNames().size(), 3u);

  // Separately created descriptions of the same type are equal, and the alpha setting is part of
  // the comparison.
  EXPECT_EQ(KESTO::ColorType::Create(true), KESTO::ColorType::Create(true));
  EXPECT_NE(KESTO::ColorType::Create(true), KESTO::ColorType::Create(false));
  EXPECT_NE(KESTO::DPointType::Create(), KESTO::DRectType::Create());
  KESTO::TypeInfo color = KESTO::ColorType::Create(false);
  EXPECT_TRUE(color.type()->convertFromString("#0a0b0cff", error).empty());  // no alpha kept
  // Hex digits are read in either case and written in lower case, so the text that comes back may
  // differ from the input.
  EXPECT_EQ(color.type()->convertToUString(color.type()->convertFromUString(u"#ABCDEF", error)), u"#abcdef");
}

}  // namespace
