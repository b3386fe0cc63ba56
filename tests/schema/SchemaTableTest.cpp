// The schema as NIMBA receives it: every property description against an
// independent table of the expected values, and the invariants that tie the
// descriptions, property arrays, superclass lists and class tables together.
#include <gtest/gtest.h>

#include <string>

#include "KESTO/MetaPackage.h"
#include "RUNE/MetaPackage.h"
#include "TRAMEL/MetaRegistry.h"
#include "TRAMEL/NSMetaRegistry/MetaClassLifecycle.h"
#include "TRAMEL/NSMetaRegistry/Schema.h"
#include "TRAMEL/NSInterface/DiagramIntf.h"
#include "TRAMEL/NSInterface/GraphEdgeIntf.h"
#include "nimba/NIMBA/Exception.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace {

using NIMBA::MetaPropertyDescription;
using TRAMEL::NSImplementation::classRecordAt;
using TRAMEL::NSImplementation::classSchema;

// Plain keys stand in for the packages so that a table entry stays constant data; accessorOf turns
// them into function addresses when a comparison is made. NONE is the first value, so a
// zero-filled Ref names no package.
enum Pkg { NONE, TRAMEL_P, NIMBA_P, KESTO_P, RUNE_P };

PackageAccessor accessorOf(Pkg p) {
  switch (p) {
    case TRAMEL_P:
      return &TRAMEL::get_TRAMEL_PackageIntrospectiveMethods;
    case NIMBA_P:
      return &TRAMEL::get_NIMBA_PackageIntrospectiveMethods;
    case KESTO_P:
      return &TRAMEL::get_KESTO_PackageIntrospectiveMethods;
    case RUNE_P:
      return &TRAMEL::get_RUNE_PackageIntrospectiveMethods;
    default:
      return nullptr;
  }
}

// Names either a class or one of its properties, depending on id. {TRAMEL_P, 11, 0} is class 11
// itself, while {TRAMEL_P, 11, 2} is that class's property 2; property ids start at 1, so 0 is
// free for the class form.
struct Ref {
  Pkg pkg;
  std::uint32_t cls;
  std::uint32_t id;
};

// All three fields are checked with EXPECT, so one run reports each part that differs. Called with
// kNone it demands a null accessor and two zeros, so an unused reference must really be blank.
void expectRef(const MetaRef& actual, const Ref& expected, const std::string& what) {
  EXPECT_EQ(actual.fPackageAccessor, accessorOf(expected.pkg)) << what;
  EXPECT_EQ(actual.fClassIndex, expected.cls) << what;
  EXPECT_EQ(actual.fPropertyId, expected.id) << what;
}

// One row per property, as the schema fixes it.
struct Row {
  // cls is the class's index in TRAMEL's class table and id is the slot in that class's property
  // array. Together they find the description under test, so a slip here compares the row with
  // another property.
  std::uint32_t cls;
  std::uint32_t id;
  const char* name;
  Ref type;
  // An upper bound other than 1 makes the property multi-valued. That covers -1 as well as the
  // fixed pair 2, 2 of anchorGraphElement.
  std::int32_t lower, upper;
  // Compared as a whole number, so an extra bit fails just as a missing one does. The rules
  // between the bits and the other columns are tested separately in
  // NamingFlagsAndSubsetsFollowTheRules.
  std::uint32_t flags;
  // Null for a property that is no association end. A name together with kNone as the opposite
  // marks an association with one navigable end, as in Diagram.ownedTag.
  const char* association;
  Ref opposite;
  Ref redefines;
  Ref subsets;
};

// Matches a reference with a null accessor and zero indexes, and also tells the tests that a row
// has no opposite, redefinition or subset.
constexpr Ref kNone{NONE, 0, 0};
// Subsetted by the ends that point from a part to its holder: DiagramElement.container,
// SemanticModelBridge.diagram and SemanticModelBridge.graphElement. Their opposites subset
// kContained.
constexpr Ref kContainer{NIMBA_P, 13, 3};
constexpr Ref kContained{NIMBA_P, 13, 4};

const Row kRows[] = {
    {4, 1, "isVisible", {NIMBA_P, 28, 0}, 1, 1, 0x20, nullptr, kNone, kNone, kNone},
    {4, 2, "position", {RUNE_P, 1, 0}, 1, 1, 0x20, nullptr, kNone, kNone, kNone},
    {4, 3, "absPosition", {RUNE_P, 1, 0}, 1, 1, 0x22, nullptr, kNone, kNone, kNone},
    {4, 4, "center", {RUNE_P, 1, 0}, 1, 1, 0x22, nullptr, kNone, kNone, kNone},
    {4, 5, "absCenter", {RUNE_P, 1, 0}, 1, 1, 0x22, nullptr, kNone, kNone, kNone},
    {4, 6, "size", {RUNE_P, 1, 0}, 1, 1, 0x20, nullptr, kNone, kNone, kNone},
    {4, 7, "tag", {TRAMEL_P, 11, 0}, 0, -1, 0x60, "A_element_tag", {TRAMEL_P, 11, 2}, kNone, kNone},
    {4, 8, "container", {TRAMEL_P, 5, 0}, 0, 1, 0x20, "A_container_contained", {TRAMEL_P, 5, 1}, kNone, kContainer},
    {4, 9, "diagram", {TRAMEL_P, 3, 0}, 0, 1, 0x23, "A_implicit_DiagramElement_Diagram_diagram", kNone, kNone, kNone},
    {3, 1, "locked", {NIMBA_P, 28, 0}, 1, 1, 0x20, nullptr, kNone, kNone, kNone},
    {3, 2, "owner", {TRAMEL_P, 9, 0}, 1, 1, 0x28, "A_diagram_owner", {TRAMEL_P, 9, 2}, {TRAMEL_P, 5, 6}, kContained},
    {3,
     3,
     "ownedTag",
     {TRAMEL_P, 11, 0},
     0,
     -1,
     0x68,
     "A_implicit_Diagram_ElementTag_ownedTag",
     kNone,
     kNone,
     kContained},
    {11, 1, "name", {NIMBA_P, 29, 0}, 1, 1, 0x20, nullptr, kNone, kNone, kNone},
    {11, 2, "element", {TRAMEL_P, 4, 0}, 1, -1, 0x60, "A_element_tag", {TRAMEL_P, 4, 7}, kNone, kNone},
    {5, 1, "contained", {TRAMEL_P, 4, 0}, 0, -1, 0x68, "A_container_contained", {TRAMEL_P, 4, 8}, kNone, kContained},
    {5, 2, "edge", {TRAMEL_P, 6, 0}, 0, -1, 0x61, "A_edge_anchorGraphElement", {TRAMEL_P, 6, 2}, kNone, kNone},
    {5, 3, "outEdge", {TRAMEL_P, 6, 0}, 0, -1, 0x62, "A_outEdge_srcElement", {TRAMEL_P, 6, 3}, kNone, {TRAMEL_P, 5, 2}},
    {5, 4, "inEdge", {TRAMEL_P, 6, 0}, 0, -1, 0x62, "A_inEdge_dstElement", {TRAMEL_P, 6, 4}, kNone, {TRAMEL_P, 5, 2}},
    {5, 5, "font", {KESTO_P, 5, 0}, 1, 1, 0x22, nullptr, kNone, kNone, kNone},
    {5,
     6,
     "semanticModel",
     {TRAMEL_P, 9, 0},
     1,
     1,
     0x28,
     "A_graphElement_semanticModel",
     {TRAMEL_P, 9, 3},
     kNone,
     kContained},
    {6, 1, "path", {RUNE_P, 2, 0}, 1, 1, 0x20, nullptr, kNone, kNone, kNone},
    {6,
     2,
     "anchorGraphElement",
     {TRAMEL_P, 5, 0},
     2,
     2,
     0x67,
     "A_edge_anchorGraphElement",
     {TRAMEL_P, 5, 2},
     kNone,
     kNone},
    {6,
     3,
     "srcElement",
     {TRAMEL_P, 5, 0},
     1,
     1,
     0x20,
     "A_outEdge_srcElement",
     {TRAMEL_P, 5, 3},
     kNone,
     {TRAMEL_P, 6, 2}},
    {6,
     4,
     "dstElement",
     {TRAMEL_P, 5, 0},
     1,
     1,
     0x20,
     "A_inEdge_dstElement",
     {TRAMEL_P, 5, 4},
     kNone,
     {TRAMEL_P, 6, 2}},
    {9, 1, "presentation", {NIMBA_P, 29, 0}, 1, 1, 0x20, nullptr, kNone, kNone, kNone},
    {9, 2, "diagram", {TRAMEL_P, 3, 0}, 0, 1, 0x20, "A_diagram_owner", {TRAMEL_P, 3, 2}, kNone, kContainer},
    {9,
     3,
     "graphElement",
     {TRAMEL_P, 5, 0},
     0,
     1,
     0x20,
     "A_graphElement_semanticModel",
     {TRAMEL_P, 5, 6},
     kNone,
     kContainer},
};

// Gives the tests two ways to a description: property goes straight to a TRAMEL class record,
// while resolve follows a reference as a client would, through the package accessor. Comparing the
// two results shows that both paths end at the same object.
class SchemaTable : public ::testing::Test {
 protected:
  // Links every class's property array, as creating its meta class does;
  // linking twice writes the same values.
  void SetUp() override {
    // Real classes occupy indexes 1 to 11; slots 0 and 12 of the package table are null ends and
    // have nothing to link.
    for (std::uint32_t c = 1; c <= 11; ++c) TRAMEL::NSImplementation::linkPropertyDescriptions(c);
  }
  // The id is used directly as the array index, which works because slot 0 is kept null and ids
  // are consecutive from 1. There is no range check, so the id must belong to the class.
  static const MetaPropertyDescription* property(std::uint32_t cls, std::uint32_t id) {
    return classRecordAt(cls)->fProperties[id];
  }
  // The description a reference names, through its package's class table.
  static const MetaPropertyDescription* resolve(const MetaRef& ref) {
    // The accessor is called without a null check, so a blank reference must not be passed in. The
    // callers look at fHasOppositeProperty first.
    const PackageIntrospectiveMethods* package = ref.fPackageAccessor();
    const NIMBA::IntrospectiveMethods* record = package->fClasses[ref.fClassIndex];
    // A null table slot gives null, but a record whose property array is null is not caught. The
    // KESTO and RUNE records have no such array, so only references into packages with linked
    // properties can be resolved here.
    return record ? record->fProperties[ref.fPropertyId] : nullptr;
  }
};

TEST_F(SchemaTable, EveryDescriptionHasItsExpectedValues) {
  // Both totals are needed. The first guards the table itself, and the second makes a property
  // added to the schema without a row fail here, since the loop below visits only what the table
  // lists.
  ASSERT_EQ(std::size(kRows), 27u);
  ASSERT_EQ(TRAMEL::NSImplementation::schemaPropertyCount(), 27u);
  for (const Row& row : kRows) {
    // Gives text such as "Diagram.locked". It labels the failures and also selects the one
    // property with a default value further down.
    const std::string what = std::string(classSchema(row.cls)->name) + "." + row.name;
    const MetaPropertyDescription* d = property(row.cls, row.id);
    // Stops the test on null because the lines that follow read through the pointer.
    ASSERT_NE(d, nullptr) << what;
    EXPECT_STREQ(d->fName, row.name) << what;
    EXPECT_EQ(d->fPropertyId, row.id) << what;
    expectRef(d->fType, row.type, what + " type");
    EXPECT_EQ(d->fLowerBound, row.lower) << what;
    EXPECT_EQ(d->fUpperBound, row.upper) << what;
    EXPECT_EQ(d->fFlags, row.flags) << what;
    // EXPECT_STREQ tells null from an empty string, so a property without a default must hold ""
    // and not a null pointer. Diagram.locked is the single exception.
    EXPECT_STREQ(d->fDefaultValue, what == "Diagram.locked" ? "false" : "") << what;
    if (row.association) {
      EXPECT_STREQ(d->fAssociationName, row.association) << what;
    } else {
      EXPECT_EQ(d->fAssociationName, nullptr) << what;
    }
    const bool hasOpposite = row.opposite.pkg != NONE;
    EXPECT_EQ(d->fHasOppositeProperty, hasOpposite) << what;
    expectRef(d->fOpposite, row.opposite, what + " opposite");
    // Three cases meet here. An association without an opposite, such as Diagram.ownedTag, must
    // hold an empty end name, while a plain property and a property with a real opposite must both
    // hold null.
    if (row.association && !hasOpposite) {
      EXPECT_STREQ(d->fOppositeEndName, "") << what;
    } else {
      EXPECT_EQ(d->fOppositeEndName, nullptr) << what;
    }
    // Lists: at most one entry and their own terminator cell.
    EXPECT_EQ(d->fRedefinedCount, row.redefines.pkg != NONE ? 1u : 0u) << what;
    EXPECT_EQ(d->fSubsettedCount, row.subsets.pkg != NONE ? 1u : 0u) << what;
    // Even an empty list must be a real array, because its terminator cell is read below. For a
    // count of 0 that is cell 0, and for a count of 1 it is cell 1.
    ASSERT_NE(d->fRedefined, nullptr) << what;
    ASSERT_NE(d->fSubsetted, nullptr) << what;
    // Two empty lists may not share one terminator cell; each description has separate storage for
    // both.
    EXPECT_NE(d->fRedefined, d->fSubsetted) << what;
    if (row.redefines.pkg != NONE) expectRef(d->fRedefined[0], row.redefines, what + " redefines");
    if (row.subsets.pkg != NONE) expectRef(d->fSubsetted[0], row.subsets, what + " subsets");
    EXPECT_TRUE(d->fRedefined[d->fRedefinedCount].isEnd()) << what;
    EXPECT_TRUE(d->fSubsetted[d->fSubsettedCount].isEnd()) << what;
  }
}

TEST_F(SchemaTable, OppositeEndsArePairwiseConsistent) {
  int associations = 0;
  for (const Row& row : kRows) {
    const MetaPropertyDescription* d = property(row.cls, row.id);
    const std::string what = std::string(classSchema(row.cls)->name) + "." + d->fName;
    // Plain properties and the two implicit associations have nothing to pair. The skip also keeps
    // resolve away from blank references.
    if (!d->fHasOppositeProperty) continue;
    ++associations;
    const MetaPropertyDescription* other = resolve(d->fOpposite);
    ASSERT_NE(other, nullptr) << what;
    // The opposite names this end back, carries the same association name,
    // and its type is this end's declaring class.
    EXPECT_TRUE(other->fHasOppositeProperty) << what;
    // Pointer equality is enough, since both paths end in the same linked arrays.
    // DiagramElement.tag (4, 7) leads to ElementTag.element (11, 2), whose opposite must lead back
    // to the very description of (4, 7).
    EXPECT_EQ(resolve(other->fOpposite), d) << what;
    EXPECT_STREQ(other->fAssociationName, d->fAssociationName) << what;
    EXPECT_EQ(other->fType.fClassIndex, row.cls) << what;
    // The opposite must be declared by the class this end is typed with. DiagramElement.tag has
    // type class 11, and its opposite is property 2 of class 11.
    EXPECT_EQ(d->fType.fClassIndex, d->fOpposite.fClassIndex) << what;
  }
  // Without this total the loop would pass even if every description had lost its opposite.
  EXPECT_EQ(associations, 14);  // seven associations, both ends
}

TEST_F(SchemaTable, NamingFlagsAndSubsetsFollowTheRules) {
  for (const Row& row : kRows) {
    const MetaPropertyDescription* d = property(row.cls, row.id);
    const std::string what = std::string(classSchema(row.cls)->name) + "." + d->fName;
    // The flag and the bound must agree in both directions. For anchorGraphElement the upper bound
    // is 2, so the flag has to be set just as it is for -1.
    EXPECT_EQ((d->fFlags & NIMBA::PROPERTY_MULTI_VALUED) != 0, d->fUpperBound != 1) << what;
    EXPECT_NE(d->fFlags & NIMBA::PROPERTY_FLAG_20, 0u) << what;
    // The mask lets through bits 0x01 to 0x08, 0x20 and 0x40. Bit 0x10 and everything above 0x40
    // must be clear.
    EXPECT_EQ(d->fFlags & ~0x6Fu, 0u) << what;
    // Checked in one direction: a composite end must subset kContained and nothing else. The count
    // is asserted first so that cell 0 is an entry and not the terminator.
    if (d->fFlags & NIMBA::PROPERTY_COMPOSITE) {
      ASSERT_EQ(d->fSubsettedCount, 1u) << what;
      expectRef(d->fSubsetted[0], kContained, what);
    }
    if (d->fAssociationName == nullptr) continue;
    if (d->fHasOppositeProperty) {
      // "A_" + the two end names, in one of the two orders.
      const std::string self = d->fName, other = resolve(d->fOpposite)->fName;
      const std::string name = d->fAssociationName;
      // Both ends carry one name, so each end sees it in a different order. "A_diagram_owner" fits
      // the second form when seen from Diagram.owner and the first when seen from
      // SemanticModelBridge.diagram.
      EXPECT_TRUE(name == "A_" + self + "_" + other || name == "A_" + other + "_" + self) << what;
    } else {
      // For Diagram.ownedTag this builds "A_implicit_Diagram_ElementTag_ownedTag". The type's
      // index is looked up in TRAMEL's schema, so the rule holds only for implicit ends whose type
      // is a TRAMEL class, as both of them are.
      const std::string expected = std::string("A_implicit_") + classSchema(row.cls)->name + "_" +
                                   classSchema(d->fType.fClassIndex)->name + "_" + d->fName;
      EXPECT_EQ(d->fAssociationName, expected) << what;
    }
  }
}

TEST_F(SchemaTable, ClassRecordsFollowThePackageTable) {
  struct ClassRow {
    const char* name;
    std::uint32_t count;
    bool isAbstract;
    Ref super;
  };
  // The position gives the class index: entry 0 is class 1 and entry 10 is class 11. The property
  // counts add up to the 27 rows of kRows.
  const ClassRow classes[] = {{"TestStubModel", 0, false, {NIMBA_P, 13, 0}},
                              {"Factory", 0, false, {NIMBA_P, 23, 0}},
                              {"Diagram", 3, false, {TRAMEL_P, 7, 0}},
                              {"DiagramElement", 9, true, {NIMBA_P, 13, 0}},
                              {"GraphElement", 6, false, {TRAMEL_P, 4, 0}},
                              {"GraphEdge", 4, false, {TRAMEL_P, 5, 0}},
                              {"GraphNode", 0, false, {TRAMEL_P, 5, 0}},
                              {"TerminalNode", 0, false, {TRAMEL_P, 7, 0}},
                              {"SemanticModelBridge", 3, false, {NIMBA_P, 13, 0}},
                              {"CoreSemanticModelBridge", 0, false, {TRAMEL_P, 9, 0}},
                              {"ElementTag", 2, false, {NIMBA_P, 13, 0}}};
  const PackageIntrospectiveMethods* package = TRAMEL::get_TRAMEL_PackageIntrospectiveMethods();
  ASSERT_EQ(package, &TRAMEL::sPackageIntrospectiveMethods);
  // Eleven classes and a null slot at each end. It is asserted before slot 12 is read.
  ASSERT_EQ(package->fClassCount, 13u);
  EXPECT_EQ(package->fClasses[0], nullptr);
  EXPECT_EQ(package->fClasses[12], nullptr);
  for (std::uint32_t c = 1; c <= 11; ++c) {
    const ClassRow& expected = classes[c - 1];
    const TRAMEL::NSImplementation::ClassSchema* cls = classSchema(c);
    const NIMBA::IntrospectiveMethods* record = package->fClasses[c];
    EXPECT_EQ(record, classRecordAt(c));
    EXPECT_STREQ(cls->name, expected.name);
    EXPECT_EQ(std::string(cls->qualifiedName), std::string("TRAMEL.") + expected.name);
    EXPECT_EQ(cls->propertyCount, expected.count) << expected.name;
    EXPECT_EQ(cls->isAbstract, expected.isAbstract) << expected.name;
    EXPECT_EQ(record->fPackage, package);
    // The record and the schema must share one array, not hold equal copies, so that linking the
    // descriptions is visible through both.
    EXPECT_EQ(record->fProperties, cls->properties);
    EXPECT_EQ(record->fProperties[0], nullptr) << expected.name;
    for (std::uint32_t id = 1; id <= expected.count; ++id) EXPECT_EQ(record->fProperties[id]->fPropertyId, id);
    expectRef(record->fSuperClasses[0], expected.super, expected.name);
    // Each class has a single superclass, followed directly by the terminator.
    EXPECT_TRUE(record->fSuperClasses[1].isEnd());
  }
  // The interface's static record has to be the table's own entry, so code that starts from the
  // interface and code that starts from the package reach the same object.
  EXPECT_EQ(&TRAMEL::NSInterface::DiagramIntf::sIntrospectiveMethods, package->fClasses[TRAMEL::ClassIndex::Diagram]);
}

TEST(ReferencedPackages, TablesHaveNullEndsAndZeroRecords) {
  struct Table {
    const PackageIntrospectiveMethods* package;
    std::uint32_t count;
  };
  const Table tables[] = {{KESTO::get_KESTO_PackageIntrospectiveMethods(), 7},
                          {RUNE::get_RUNE_PackageIntrospectiveMethods(), 5}};
  // TRAMEL's accessors for the other packages must hand out the same tables those packages publish
  // themselves; a private copy would break comparisons by address.
  EXPECT_EQ(TRAMEL::get_KESTO_PackageIntrospectiveMethods(), tables[0].package);
  EXPECT_EQ(TRAMEL::get_RUNE_PackageIntrospectiveMethods(), tables[1].package);
  EXPECT_EQ(TRAMEL::get_NIMBA_PackageIntrospectiveMethods(), &NIMBA::sPackageIntrospectiveMethods);
  for (const Table& t : tables) {
    ASSERT_EQ(t.package->fClassCount, t.count);
    EXPECT_EQ(t.package->fClasses[0], nullptr);
    EXPECT_EQ(t.package->fClasses[t.count - 1], nullptr);
    // Visits the slots between the null ends: 1 to 5 for the table of 7 and 1 to 3 for the table
    // of 5.
    for (std::uint32_t i = 1; i + 1 < t.count; ++i) {
      const NIMBA::IntrospectiveMethods* r = t.package->fClasses[i];
      // The records must exist so that a type reference such as class 5 of KESTO reaches
      // something, although each field checked below is null.
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->fGetSingleValued, nullptr);
      EXPECT_EQ(r->fGetMultiValued, nullptr);
      EXPECT_EQ(r->fProperties, nullptr);
      EXPECT_EQ(r->fSuperClasses, nullptr);
      EXPECT_EQ(r->fPackage, nullptr);
    }
  }
}

// The records' operations check the object first (their behaviour by id is
// covered in tests/byid).
TEST(ClassRecordOperations, RefuseANullObject) {
  const NIMBA::IntrospectiveMethods& r = TRAMEL::NSInterface::GraphEdgeIntf::sIntrospectiveMethods;
  try {
    r.fHasSingleValued(nullptr, NIMBA::Deviant(), 1);
    FAIL() << "expected a refusal";
  } catch (const NIMBA::Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind(
                  "Assertion failed: illegal object at TRAMEL/NSMetaRegistry/GraphEdgeMetaRegistry:", 0),
              0u);
  }
  EXPECT_THROW(r.fGetMultiValued(nullptr, NIMBA::Deviant(), 2, false), NIMBA::Exception);
}

}  // namespace
