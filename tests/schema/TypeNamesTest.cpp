// The 129 type names: their order, their kinds and the naming rule, and what
// NIMBA's type-info registry holds after the package has loaded.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TRAMEL/TypeRegistration.h"
#include "nimba/NIMBA/TypeInfoRegistry.h"

namespace {

using TRAMEL::NSImplementation::packageTypeNames;
using TRAMEL::NSImplementation::TypeName;
using TRAMEL::NSImplementation::TypeNameKind;

// The length is compared first because the subtraction is unsigned: a text shorter than the tail
// would otherwise wrap to a huge start position and make compare throw.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(TypeNames, ExactlyOneHundredTwentyNineInRegistrationOrder) {
  const std::vector<TypeName>& names = packageTypeNames();
  ASSERT_EQ(names.size(), 129u);
  std::set<std::string> distinct;
  for (const TypeName& n : names) distinct.insert(n.name);
  EXPECT_EQ(distinct.size(), 129u);

  EXPECT_EQ(names[0].name, "TRAMEL.Factory");
  EXPECT_EQ(names[0].kind, TypeNameKind::ITERATOR);

  // The value types, five names each, in the registration order.
  const char* const valueTypes[] = {"KESTO.TextHAlign", "KESTO.TextVAlign", "KESTO.InterpretMode", "KESTO.Color",
                                    "RUNE.DPoint",      "KESTO.Font",       "RUNE.Path",           "RUNE.DRect"};
  for (size_t v = 0; v < 8; ++v) {
    const std::string full = valueTypes[v];
    const std::string package = full.substr(0, full.find('.'));
    const std::string plain = full.substr(full.find('.') + 1);
    const size_t at = 1 + 5 * v;
    EXPECT_EQ(names[at].name, full);
    EXPECT_EQ(names[at].kind, TypeNameKind::VALUE_TYPE);
    EXPECT_EQ(names[at + 1].name, full + "Iterator");
    EXPECT_EQ(names[at + 2].name, full + "ImmutableIterator");
    EXPECT_EQ(names[at + 3].name, package + ".SequenceOf" + plain);
    EXPECT_EQ(names[at + 4].name, package + ".ImmutableSequenceOf" + plain);
  }
  EXPECT_EQ(names[1].name, "KESTO.TextHAlign");
  EXPECT_EQ(names[4].name, "KESTO.SequenceOfTextHAlign");

  // The classes, eight names each, in package-index order.
  const char* const classes[] = {
      "TestStubModel", "Factory",   "Diagram",      "DiagramElement",      "GraphElement",
      "GraphEdge",     "GraphNode", "TerminalNode", "SemanticModelBridge", "CoreSemanticModelBridge",
      "ElementTag"};
  for (size_t c = 0; c < 11; ++c) {
    const std::string C = classes[c];
    const size_t at = 41 + 8 * c;
    const std::string expected[8] = {"TRAMEL.Immutable" + C + "ImmutableIterator",
                                     "TRAMEL." + C + "ImmutableIterator",
                                     "TRAMEL.Immutable" + C + "Iterator",
                                     "TRAMEL." + C + "Iterator",
                                     "TRAMEL.ImmutableSequenceOfImmutable" + C,
                                     "TRAMEL.ImmutableSequenceOf" + C,
                                     "TRAMEL.SequenceOfImmutable" + C,
                                     "TRAMEL.SequenceOf" + C};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(names[at + k].name, expected[k]) << C;
  }
  EXPECT_EQ(names[41 + 16].name, "TRAMEL.ImmutableDiagramImmutableIterator");
  EXPECT_EQ(names[128].name, "TRAMEL.SequenceOfElementTag");
}

TEST(TypeNames, KindsFollowTheNames) {
  for (const TypeName& n : packageTypeNames()) {
    const bool sequence = n.name.find("SequenceOf") != std::string::npos;
    // The second condition is needed for the one iterator name without the ending.
    const bool iterator = endsWith(n.name, "Iterator") || n.name == "TRAMEL.Factory";
    if (sequence) {
      EXPECT_EQ(n.kind, TypeNameKind::SEQUENCE) << n.name;
    } else if (iterator) {
      EXPECT_EQ(n.kind, TypeNameKind::ITERATOR) << n.name;
    } else {
      EXPECT_EQ(n.kind, TypeNameKind::VALUE_TYPE) << n.name;
    }
    // A value type's names have no "Immutable" before the type's name.
    if (n.name.rfind("TRAMEL.", 0) != 0) {
      const std::string local = n.name.substr(n.name.find('.') + 1);
      // "KESTO.TextHAlignImmutableIterator" passes because the word comes after the type's name,
      // and "RUNE.ImmutableSequenceOfDPoint" passes through the second condition.
      // "KESTO.ImmutableTextHAlignIterator" would fail.
      EXPECT_TRUE(local.rfind("Immutable", 0) != 0 || local.rfind("ImmutableSequenceOf", 0) == 0) << n.name;
    }
  }
}

TEST(TypeNames, RegisteredWithNimbaAfterLoad) {
  for (const TypeName& n : packageTypeNames()) EXPECT_TRUE(NIMBA::TypeInfoRegistry::isRegistered(n.name)) << n.name;
  EXPECT_FALSE(NIMBA::TypeInfoRegistry::isRegistered("TRAMEL.Diagram"));
  EXPECT_FALSE(NIMBA::TypeInfoRegistry::isRegistered("TRAMEL.ImmutableDiagram"));
  EXPECT_FALSE(NIMBA::TypeInfoRegistry::isRegistered("KESTO.ImmutableTextHAlignIterator"));
  EXPECT_EQ(NIMBA::TypeInfoRegistry::lookup("TRAMEL.Factory"),
            NIMBA::TypeInfoRegistry::lookup("TRAMEL.FactoryIterator"));
  EXPECT_EQ(NIMBA::TypeInfoRegistry::lookup("TRAMEL.SequenceOfDiagram").kind(), KESTO::TypeInfo::SEQUENCE);
  EXPECT_EQ(NIMBA::TypeInfoRegistry::lookup("KESTO.Font").kind(), KESTO::TypeInfo::VALUE);
}

}  // namespace
