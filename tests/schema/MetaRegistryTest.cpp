// The TRAMEL, KESTO and RUNE meta packages in NIMBA's meta registry: what the
// load-time registration leaves there, the order in which meta classes are
// completed, a second initialisation, teardown and a new registration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KESTO/MetaPackage.h"
#include "RUNE/MetaPackage.h"
#include "TRAMEL/MetaRegistry.h"
#include "TRAMEL/NSMetaRegistry/MetaClassLifecycle.h"
#include "TRAMEL/NSMetaRegistry/Schema.h"
#include "TRAMEL/TypeRegistration.h"
#include "kesto/KESTO/Type.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Transaction.h"
#include "nimba/NIMBA/TypeInfoRegistry.h"

namespace {

using namespace TRAMEL::NSImplementation;

// These three helpers ask the domain registry again on each call, so the tests keep no handle of
// their own across a teardown and a new registration.
NIMBA::Model registry() { return NIMBA::DomainRegistry::instance().getMetaRegistry(); }
NIMBA::Deviant registryDeviant() { return registry()->getRootDeviant(); }
NIMBA::Factory metaFactory() { return NIMBA::DomainRegistry::instance().getMetaRegistryFactory(); }

// Builds log lines in the form that metaCallLog() records, a verb, a space and the qualified class
// name, keeping the order of the indexes given so that whole logs can be compared.
std::vector<std::string> prefixed(const char* verb, const std::vector<std::uint32_t>& classes) {
  std::vector<std::string> out;
  for (std::uint32_t c : classes) out.push_back(std::string(verb) + " " + classSchema(c)->qualifiedName);
  return out;
}

namespace CI = TRAMEL::ClassIndex;
const std::vector<std::uint32_t> kCreationOrder = {
    CI::TestStubModel, CI::Factory,   CI::DiagramElement, CI::GraphElement,        CI::GraphNode,
    CI::Diagram,       CI::GraphEdge, CI::TerminalNode,   CI::SemanticModelBridge, CI::CoreSemanticModelBridge,
    CI::ElementTag};

// In the registry's list of top-level packages.
bool isTopLevelPackage(NIMBA::NSInterface::PackageIntf* package) {
  const NIMBA::Deviant d = registryDeviant();
  // The list holds ClassObject handles, so the package pointer is cast to that interface and bound
  // to the same deviant before it is looked up.
  return registry()->getPackagesWithoutAssociation(d).contains(
      NIMBA::ClassObject(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(package), d));
}

// Every test leaves the package registered as the load left it.
class MetaRegistry : public ::testing::Test {
 protected:
  // Call logging is a global switch that a test may leave on, so it is turned off before the
  // registration here can add to the log. An empty TRAMEL slot is the sign that a test ended torn
  // down; a filled one is left alone, so a test that alters anything else must restore it itself.
  void TearDown() override {
    NIMBA::setMetaCallLogging(false);
    if (*staticGetTRAMELMetaPackage() == nullptr) registerTRAMELPackage();
  }
  // Checks that the static slots, the class records and the registry's own objects all agree on
  // the same pointers. A failed ASSERT leaves only this helper, not the test that called it, so
  // statements after the call still run.
  static void expectRegistered() {
    const NIMBA::Deviant d = registryDeviant();
    NIMBA::NSInterface::PackageIntf* package = *staticGetTRAMELMetaPackage();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(NIMBA::DomainRegistry::instance().findPackage("TRAMEL").getIntf(), package);
    EXPECT_TRUE(isTopLevelPackage(package));
    EXPECT_EQ(package->getName(d), NIMBA::String("TRAMEL"));
    EXPECT_EQ(package->getUri(d), NIMBA::String(NIMBA::DomainRegistry::instance().getDomainCanonicalUri("TRAMEL")));
    // Class indexes start at 1, and one index selects the schema, the slot and the record of the
    // same class.
    for (std::uint32_t c = 1; c <= kClassCount; ++c) {
      const ClassSchema& cls = *classSchema(c);
      NIMBA::NSInterface::ClassIntf* meta = *metaClassSlot(c);
      ASSERT_NE(meta, nullptr) << cls.name;
      EXPECT_EQ(classRecordAt(c)->fMetaClass, meta) << cls.name;
      EXPECT_EQ(meta->getName(d), NIMBA::String(cls.name));
      EXPECT_EQ(meta->getQualifiedName(d), NIMBA::String(cls.qualifiedName));
      EXPECT_EQ(meta->isAbstract(d), c == CI::DiagramElement) << cls.name;
      EXPECT_TRUE(meta->isCompleted()) << cls.name;
      EXPECT_EQ(meta->getIntrospectiveMethods(), classRecordAt(c)) << cls.name;
      EXPECT_EQ(meta->getPackage(d).getIntf(), package) << cls.name;
      ASSERT_EQ(meta->getOwnPropertyCount(d), cls.propertyCount) << cls.name;
      // Property ids count from 1 but the description array from 0, so id 1 is descriptions[0].
      // The description is compared by address: the meta property must point at the table entry
      // itself, not at a copy.
      for (std::uint32_t id = 1; id <= cls.propertyCount; ++id) {
        NIMBA::ImmutableProperty p = meta->getOwnProperty(d, id);
        ASSERT_FALSE(p.isNull()) << cls.name << " " << id;
        EXPECT_EQ(p->getName(d), NIMBA::String(cls.descriptions[id - 1].fName));
        EXPECT_EQ(p->getDescription(), &cls.descriptions[id - 1]);
      }
      // The superclass: a TRAMEL class's own meta class, else one of NIMBA's.
      const std::vector<NIMBA::ImmutableClass> supers = meta->getSuperClasses(d);
      ASSERT_EQ(supers.size(), 1u) << cls.name;
      // One superclass is asserted above, so entry 0 is the whole list. The address of the package
      // accessor tells where it lives: for TRAMEL the class index leads to a slot and the meta
      // classes are compared; otherwise the reference is resolved to a class record and the
      // records are compared.
      const MetaRef& super = cls.superClasses[0];
      if (super.fPackageAccessor == &TRAMEL::get_TRAMEL_PackageIntrospectiveMethods)
        EXPECT_EQ(supers[0].getIntf(), *metaClassSlot(super.fClassIndex)) << cls.name;
      else
        EXPECT_EQ(supers[0]->getIntrospectiveMethods(), NIMBA::resolveClass(super)) << cls.name;
    }
    // A package that is registered along with TRAMEL, with the slots of its value types. The types
    // must be listed in the order of the package's class table, because the loop below uses their
    // position as an index into it.
    struct Referenced {
      const char* name;
      NIMBA::NSInterface::PackageIntf** slot;
      const PackageIntrospectiveMethods* record;
      std::vector<NIMBA::NSInterface::PrimitiveTypeIntf**> types;
    };
    const Referenced referenced[] = {
        {"KESTO",
         KESTO::NSImplementation::staticGetKESTOMetaPackage(),
         KESTO::get_KESTO_PackageIntrospectiveMethods(),
         {KESTO::NSImplementation::staticGetTextHAlignMeta(), KESTO::NSImplementation::staticGetTextVAlignMeta(),
          KESTO::NSImplementation::staticGetInterpretModeMeta(), KESTO::NSImplementation::staticGetColorMeta(),
          KESTO::NSImplementation::staticGetFontMeta()}},
        {"RUNE",
         RUNE::NSImplementation::staticGetRUNEMetaPackage(),
         RUNE::get_RUNE_PackageIntrospectiveMethods(),
         {RUNE::NSImplementation::staticGetDPointMeta(), RUNE::NSImplementation::staticGetPathMeta(),
          RUNE::NSImplementation::staticGetDRectMeta()}}};
    for (const Referenced& r : referenced) {
      ASSERT_NE(*r.slot, nullptr) << r.name;
      EXPECT_EQ(NIMBA::DomainRegistry::instance().findPackage(r.name).getIntf(), *r.slot);
      EXPECT_TRUE(isTopLevelPackage(*r.slot)) << r.name;
      // Equal sizes rule out a type made twice or one that is missing from the table above.
      EXPECT_EQ((*r.slot)->getOwnedTypeList(d).size(), r.types.size()) << r.name;
      for (size_t i = 0; i < r.types.size(); ++i) {
        ASSERT_NE(*r.types[i], nullptr) << r.name << " " << i;
        // Entry 0 of the class table is skipped, so types[i] belongs to fClasses[i + 1]: Font, at
        // position 4 in KESTO's list, is entry 5.
        EXPECT_EQ(r.record->fClasses[i + 1]->fMetaClass, *r.types[i]) << r.name << " " << i;
        EXPECT_EQ((*r.types[i])->getPackage(d).getIntf(), *r.slot) << r.name << " " << i;
      }
    }
    for (const TypeName& n : packageTypeNames()) EXPECT_TRUE(NIMBA::TypeInfoRegistry::isRegistered(n.name)) << n.name;
  }
  // Each place that can refer to a package is checked on its own, since a cleared slot does not
  // prove that the object left the registry, nor the reverse. The top-level list is walked by name
  // because the slots can no longer identify a leftover.
  static void expectTornDown() {
    for (NIMBA::ClassObject o : registry()->getPackagesWithoutAssociation(registryDeviant())) {
      NIMBA::NSInterface::PackageIntf* p = NIMBA::visitorCast<NIMBA::NSInterface::PackageIntf>(o.getIntf());
      ASSERT_NE(p, nullptr);
      const NIMBA::String name = p->getName(registryDeviant());
      EXPECT_TRUE(name != "TRAMEL" && name != "KESTO" && name != "RUNE") << name.narrow();
    }
    EXPECT_EQ(*staticGetTRAMELMetaPackage(), nullptr);
    EXPECT_EQ(*KESTO::NSImplementation::staticGetKESTOMetaPackage(), nullptr);
    EXPECT_EQ(*RUNE::NSImplementation::staticGetRUNEMetaPackage(), nullptr);
    for (const char* name : {"TRAMEL", "KESTO", "RUNE"})
      EXPECT_TRUE(NIMBA::DomainRegistry::instance().findPackage(name).isNull()) << name;
    // The slot and the record each hold a pointer to the meta class, so both must be cleared, or
    // one would go on pointing at a destroyed object.
    for (std::uint32_t c = 1; c <= kClassCount; ++c) {
      EXPECT_EQ(*metaClassSlot(c), nullptr) << c;
      EXPECT_EQ(classRecordAt(c)->fMetaClass, nullptr) << c;
    }
    EXPECT_EQ(*KESTO::NSImplementation::staticGetFontMeta(), nullptr);
    EXPECT_EQ(*RUNE::NSImplementation::staticGetDPointMeta(), nullptr);
    for (const TypeName& n : packageTypeNames()) EXPECT_FALSE(NIMBA::TypeInfoRegistry::isRegistered(n.name)) << n.name;
  }
};

// Makes no registration call itself: it sees the state from loading or, if other tests ran before,
// the one their TearDown restored.
TEST_F(MetaRegistry, LoadRegisteredEveryPackageClassAndType) { expectRegistered(); }

TEST_F(MetaRegistry, PackageAccessorsBindTheRegistryDeviant) {
  NIMBA::Package tramel = TRAMEL::MetaPackage();
  EXPECT_EQ(tramel.getIntf(), *staticGetTRAMELMetaPackage());
  EXPECT_EQ(tramel.getDeviant(), registryDeviant());
  EXPECT_EQ(KESTO::MetaPackage().getIntf(), *KESTO::NSImplementation::staticGetKESTOMetaPackage());
  EXPECT_EQ(RUNE::MetaPackage().getIntf(), *RUNE::NSImplementation::staticGetRUNEMetaPackage());

  NIMBA::Model model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  // Naming a model changes only the deviant in the handle. The package is still the registry's
  // single object, not a copy made in that model.
  NIMBA::Package inModel = staticGetTRAMELMetaModel(model);
  EXPECT_EQ(inModel.getIntf(), tramel.getIntf());
  EXPECT_EQ(inModel.getDeviant(), model.getDeviant());
}

TEST_F(MetaRegistry, ValueTypeNamesCarryTheirPrimitiveTypes) {
  const NIMBA::ImmutableDataType font = NIMBA::TypeInfoRegistry::lookupMetaType("KESTO.Font");
  EXPECT_EQ(font.getIntf(), *KESTO::NSImplementation::staticGetFontMeta());
  EXPECT_EQ(font.getDeviant(), registryDeviant());
  EXPECT_EQ(NIMBA::TypeInfoRegistry::lookupMetaType("RUNE.DPoint").getIntf(),
            *RUNE::NSImplementation::staticGetDPointMeta());
  // lookup gives the runtime type description, while lookupMetaType above gives the meta object. A
  // default value prints as LEFT_TEXT, the name of number 0.
  const KESTO::TypeInfo hAlign = NIMBA::TypeInfoRegistry::lookup("KESTO.TextHAlign");
  ASSERT_NE(hAlign.type(), nullptr);
  EXPECT_EQ(hAlign.type()->convertToString(hAlign.type()->defaultConstruct()), "LEFT_TEXT");
}

TEST_F(MetaRegistry, SecondInitialiseCreatesAndUpdatesNothing) {
  NIMBA::NSInterface::PackageIntf* before = *staticGetTRAMELMetaPackage();
  const size_t packages =
      NIMBA::DomainRegistry::instance().findPackage("TRAMEL")->getOwnedTypeList(registryDeviant()).size();
  NIMBA::clearMetaCallLog();
  NIMBA::setMetaCallLogging(true);
  {
    NIMBA::Transaction t(registry());
    EXPECT_EQ(*staticInitializeTRAMELMeta(), before);
    t.commit();
  }
  EXPECT_TRUE(NIMBA::metaCallLog().empty());
  EXPECT_EQ(*staticGetTRAMELMetaPackage(), before);
  EXPECT_EQ(before->getOwnedTypeList(registryDeviant()).size(), packages);
}

TEST_F(MetaRegistry, TeardownRemovesEverythingAndANewRegistrationWorks) {
  // Read before the teardown, because it has to match whatever setting was in force rather than a
  // fixed value.
  const bool assertions = NIMBA::DeviantAssertions::sAssertionsEnabled;
  unregisterTRAMELPackage();
  expectTornDown();
  EXPECT_EQ(NIMBA::DeviantAssertions::sAssertionsEnabled, assertions);
  // A package that is gone is refused, not dereferenced.
  EXPECT_THROW(TRAMEL::MetaPackage(), NIMBA::Exception);
  EXPECT_THROW(KESTO::MetaPackage(), NIMBA::Exception);
  // Tearing down twice does nothing more.
  unregisterTRAMELPackage();

  // Cleared after both teardowns, so that their destroy entries do not stand in front of the
  // registration's.
  NIMBA::clearMetaCallLog();
  NIMBA::setMetaCallLogging(true);
  registerTRAMELPackage();
  NIMBA::setMetaCallLogging(false);
  // Created superclass first, each completed once, in the package's order.
  std::vector<std::string> expected = prefixed("create", kCreationOrder);
  const std::vector<std::string> updates = prefixed("update", kCreationOrder);
  // All creations come before the first update, so the expected log is the 11 create lines
  // followed by 11 update lines, not create and update in pairs. Every meta class thus exists by
  // the time any of them is completed.
  expected.insert(expected.end(), updates.begin(), updates.end());
  EXPECT_EQ(NIMBA::metaCallLog(), expected);
  expectRegistered();
}

TEST_F(MetaRegistry, TeardownLeavesTheDeviantAssertionSettingAsFound) {
  // Both settings are tried, since a teardown that always left the switch on, or always off, would
  // pass with one of them.
  for (bool setting : {false, true}) {
    // enableAssertions gives back the setting it replaces. That one is restored before registering
    // again, so the registration runs under the usual setting and the next round starts from it.
    const bool previous = NIMBA::DeviantAssertions::enableAssertions(setting);
    unregisterTRAMELPackage();
    EXPECT_EQ(NIMBA::DeviantAssertions::sAssertionsEnabled, setting);
    NIMBA::DeviantAssertions::enableAssertions(previous);
    registerTRAMELPackage();
  }
}

TEST_F(MetaRegistry, UpdatesRunSuperclassFirstAndOnce) {
  unregisterTRAMELPackage();
  NIMBA::Transaction t(registry());
  staticCreateTRAMELMetaPackage(metaFactory(), NIMBA::Package());
  NIMBA::clearMetaCallLog();
  NIMBA::setMetaCallLogging(true);
  staticUpdateTerminalNodeMeta(metaFactory());
  EXPECT_EQ(NIMBA::metaCallLog(),
            prefixed("update", {CI::DiagramElement, CI::GraphElement, CI::GraphNode, CI::TerminalNode}));
  NIMBA::clearMetaCallLog();
  staticUpdateGraphNodeMeta(metaFactory());
  EXPECT_TRUE(NIMBA::metaCallLog().empty());
  staticUpdateTRAMELMetaPackage(metaFactory());
  EXPECT_EQ(NIMBA::metaCallLog(),
            prefixed("update", {CI::TestStubModel, CI::Factory, CI::Diagram, CI::GraphEdge, CI::SemanticModelBridge,
                                CI::CoreSemanticModelBridge, CI::ElementTag}));
  NIMBA::clearMetaCallLog();
  staticUpdateTRAMELMetaPackage(metaFactory());
  EXPECT_TRUE(NIMBA::metaCallLog().empty());
  NIMBA::setMetaCallLogging(false);
  t.commit();
  // Back to a full registration.
  unregisterTRAMELPackage();
}

TEST_F(MetaRegistry, FailedRegistrationLeavesThePackageReinitialisable) {
  unregisterTRAMELPackage();
  // Diagram's superclass reference names an empty class-table entry, so its
  // update fails after the three packages and most classes are made.
  NIMBA::IntrospectiveMethods& diagram = *classRecordAt(CI::Diagram);
  // The record is shared by the whole program, so its real list is kept for restoring.
  const MetaRef* superClasses = diagram.fSuperClasses;
  const MetaRef broken[2] = {{&TRAMEL::get_TRAMEL_PackageIntrospectiveMethods, 12, 0}, {}};
  diagram.fSuperClasses = broken;
  EXPECT_THROW(registerTRAMELPackage(), NIMBA::Exception);
  // The replacement is a local array, so the record must stop pointing at it before the test
  // returns, and before the next registration reads it. EXPECT_THROW does not leave the test on
  // failure, so this line is reached either way.
  diagram.fSuperClasses = superClasses;
  // The rollback removed what the transaction made, and no slot keeps it.
  expectTornDown();
  // Works only if the failure left no slot filled: initialising goes by TRAMEL's slot, and a
  // leftover pointer there would pass for an existing package and nothing would be created.
  registerTRAMELPackage();
  expectRegistered();
}

TEST_F(MetaRegistry, InitialiseAndTerminateTestOnlyTheFirstPackage) {
  NIMBA::NSInterface::PackageIntf** kesto = KESTO::NSImplementation::staticGetKESTOMetaPackage();
  // The package itself stays in the registry; only the slot is emptied for a while, and this
  // pointer is what puts it back.
  NIMBA::NSInterface::PackageIntf* saved = *kesto;
  *kesto = nullptr;
  {
    // TRAMEL exists, so KESTO is not created although its slot is empty.
    NIMBA::Transaction t(registry());
    staticInitializeTRAMELMeta();
    // EXPECT and not ASSERT inside this block: leaving early would keep the KESTO slot empty for
    // the tests that follow, as TearDown looks only at TRAMEL's.
    EXPECT_EQ(*kesto, nullptr);
    // KESTO's own terminate finds its slot empty and destroys nothing.
    KESTO::NSImplementation::staticTerminateKESTOMeta();
    EXPECT_NE(*staticGetTRAMELMetaPackage(), nullptr);
    t.commit();
  }
  *kesto = saved;
  // Also shows that the terminate call left KESTO's package, its types and their slots in place.
  expectRegistered();
}

TEST_F(MetaRegistry, AValidParentNestsTheNewPackage) {
  unregisterTRAMELPackage();
  NIMBA::Factory factory = metaFactory();
  const NIMBA::Deviant d = factory.getDeviant();
  NIMBA::Transaction t(registry());
  // The parent is made by the test and is not one of the registered packages, so the test has to
  // destroy it too.
  NIMBA::Package parent = factory->createPackage(d);
  parent->setName(d, "Parent");
  KESTO::NSImplementation::staticCreateKESTOMetaPackage(factory, parent);
  NIMBA::NSInterface::PackageIntf* kesto = *KESTO::NSImplementation::staticGetKESTOMetaPackage();
  ASSERT_NE(kesto, nullptr);
  // The nesting is checked from both ends: the child names its parent, and the parent lists
  // exactly this one child.
  EXPECT_EQ(kesto->getNestingPackage(d).getIntf(), parent.getIntf());
  const std::vector<NIMBA::Package> nested = parent->getNestedPackageList(d);
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_EQ(nested[0].getIntf(), kesto);
  // A nested package is not found by its name alone, although its slot is filled. Its five value
  // types are there after creation, with no update call.
  EXPECT_TRUE(NIMBA::DomainRegistry::instance().findPackage("KESTO").isNull());
  EXPECT_EQ(kesto->getOwnedTypeList(d).size(), 5u);
  // No parent is given here although the package is nested; destruction still clears both the
  // package slot and those of its types.
  KESTO::NSImplementation::staticDestroyKESTOMetaPackage(factory, NIMBA::Package());
  EXPECT_EQ(*KESTO::NSImplementation::staticGetKESTOMetaPackage(), nullptr);
  EXPECT_EQ(*KESTO::NSImplementation::staticGetFontMeta(), nullptr);
  parent->destroy(d);
  t.commit();
}

TEST_F(MetaRegistry, DestroyRunsInClassIndexOrder) {
  NIMBA::clearMetaCallLog();
  NIMBA::setMetaCallLogging(true);
  unregisterTRAMELPackage();
  NIMBA::setMetaCallLogging(false);
  std::vector<std::uint32_t> byIndex;
  // Destruction follows the plain indexes from 1 to kClassCount, not the superclass-first
  // kCreationOrder, so the expected list is built from the count. TearDown registers the package
  // again afterwards.
  for (std::uint32_t c = 1; c <= kClassCount; ++c) byIndex.push_back(c);
  EXPECT_EQ(NIMBA::metaCallLog(), prefixed("destroy", byIndex));
}

}  // namespace
