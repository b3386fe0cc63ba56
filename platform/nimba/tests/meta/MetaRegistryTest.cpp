// The meta registry: packages, primitive types and meta classes created,
// named, nested, looked up and destroyed; registration inside a transaction
// that rolls back; null handles refused.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/Transaction.h"

namespace {

using namespace NIMBA;

// Checks the meta registry from the outside, with two hand-written class records, Base and
// Derived, as input. The fixture initializes NIMBA and keeps the registry's factory and deviant,
// which the tests pass to nearly each call. A class goes through a fixed order: create it into a
// slot, store the slot in its record's fMetaClass, then update it, because an update finds
// superclasses through their records. The registry is shared by the whole process, so tests give
// their packages different names and destroy them at the end. Refusals are compared by their full
// text, built or caught by two small helpers.
std::string nullRefText(const char* path) {
  return std::string("Assertion failed: Cannot access NULL ref. Use isValid() before calling methods at ") + path +
         ":84: ";
}

// Other exception types pass through and fail the test by themselves. The fallback text equals no
// expected message, so a refusal that does not happen shows up as a plain mismatch.
template <class Body>
std::string failureOf(Body body) {
  try {
    body();
  } catch (const Exception& e) {
    return e.getText();
  }
  return "no failure";
}

// A package of the test's own: two classes, Base (superclass NIMBA's root
// class) and Derived (superclass Base), and their records.
const PackageIntrospectiveMethods* testPackage();

MetaPropertyDescription sBaseName = describeProperty(
    "name", MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA_STRING, 0}, PROPERTY_FLAG_20, "", 1, 1, 1);
MetaPropertyDescription sBaseItems =
    describeProperty("items", MetaRef{&testPackage, 1, 0}, PROPERTY_FLAG_20 | PROPERTY_MULTI_VALUED, "", 0, -1, 2);
MetaPropertyDescription sDerivedFlag = describeProperty(
    "flag", MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA_BOOLEAN, 0}, PROPERTY_FLAG_20, "false", 1, 1, 1);
MetaPropertyDescription* sBaseProperties[] = {nullptr, &sBaseName, &sBaseItems};
MetaPropertyDescription* sDerivedProperties[] = {nullptr, &sDerivedFlag};
const MetaRef sBaseSupers[] = {MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA_CLASS_OBJECT, 0}, MetaRef{}};
const MetaRef sDerivedSupers[] = {MetaRef{&testPackage, 1, 0}, MetaRef{}};
IntrospectiveMethods sBaseRecord = {nullptr, nullptr, nullptr,         nullptr,     nullptr, nullptr,
                                    nullptr, nullptr, sBaseProperties, sBaseSupers, nullptr, nullptr};
IntrospectiveMethods sDerivedRecord = {
    nullptr,        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, sDerivedProperties,
    sDerivedSupers, nullptr, nullptr};
const IntrospectiveMethods* const sTestClasses[] = {nullptr, &sBaseRecord, &sDerivedRecord, nullptr};
const PackageIntrospectiveMethods sTestPackage = {sTestClasses, 4};
const PackageIntrospectiveMethods* testPackage() { return &sTestPackage; }

class MetaRegistryTest : public ::testing::Test {
 public:
  void SetUp() override {
    // This runs before each test of the fixture, so initialize() has to bear repeated calls. It
    // comes first because the factory is taken from the registry right after it.
    initialize();
    factory = DomainRegistry::instance().getMetaRegistryFactory();
    d = factory.getDeviant();
  }
  // A new top-level package of that name.
  Package makePackage(const char* name) {
    Package p = factory->createPackage(d);
    p->setName(d, String(name));
    p->setUri(d, String(DomainRegistry::instance().getDomainCanonicalUri(String(name))));
    // Top-level: listed with the registry's packages, as a package's creation does.
    DomainRegistry::instance().getMetaRegistry()->getPackagesWithoutAssociation(d).push_back(
        ClassObject(p.getIntf(), d));
    // The two ends are filled by separate calls: the push above puts the package in the registry's
    // list, and this one points the package back at the registry.
    p->setOnlyModelNIMBA(d, DomainRegistry::instance().getMetaRegistry());
    return p;
  }
  Factory factory;
  Deviant d;
};

TEST_F(MetaRegistryTest, RegistryIsAModelWithAFactory) {
  Model registry = DomainRegistry::instance().getMetaRegistry();
  ASSERT_FALSE(registry.isNull());
  EXPECT_EQ(registry.getDeviant(), d);
  EXPECT_EQ(d.getDeviantId(), 0);
  EXPECT_EQ(DomainRegistry::instance().getDomainCanonicalUri(String("KESTO")), u"http://www.nimba.org/domains/KESTO");
  // NIMBA's own package: the root class and the two primitive types other
  // packages name.
  Package nimba = DomainRegistry::instance().findPackage(String("NIMBA"));
  ASSERT_FALSE(nimba.isNull());
  EXPECT_FALSE(nimba->findOwnedType(d, String("ClassObject")).isNull());
  EXPECT_FALSE(nimba->findOwnedType(d, String("String")).isNull());
  const IntrospectiveMethods* root = sPackageIntrospectiveMethods.at(NIMBA_CLASS_OBJECT);
  ASSERT_NE(root->fMetaClass, nullptr);
  EXPECT_EQ(root->fMetaClass->getQualifiedName(d), String("NIMBA.ClassObject"));
  EXPECT_EQ(sPackageIntrospectiveMethods.at(NIMBA_BOOLEAN)->fMetaClass->getName(d), String("Boolean"));
}

// Runs without the fixture: the tables are static data and are checked with no setup call of this
// test's own. initialize() is called just before the accessor pointers are looked at.
TEST(NimbaRecords, TableAndRootClassEnds) {
  const PackageIntrospectiveMethods* nimba = get_NIMBA_PackageIntrospectiveMethods();
  EXPECT_EQ(nimba, &sPackageIntrospectiveMethods);
  EXPECT_EQ(nimba->at(0), nullptr);
  // The last slot inside the table is null, like slot 0, and an index equal to the count also
  // gives null instead of reading beyond the array.
  EXPECT_EQ(nimba->at(nimba->fClassCount - 1), nullptr);
  EXPECT_EQ(nimba->at(nimba->fClassCount), nullptr);  // past the table
  EXPECT_EQ(nimba->at(NIMBA_CLASS_OBJECT), &NSInterface::ClassObjectIntf::sIntrospectiveMethods);
  for (std::uint32_t i : {NIMBA_FACTORY_OBJECT, NIMBA_BOOLEAN, NIMBA_STRING}) EXPECT_NE(nimba->at(i), nullptr) << i;
  const MetaPropertyDescription* container = resolveProperty(MetaRef{&get_NIMBA_PackageIntrospectiveMethods, 13, 3});
  const MetaPropertyDescription* contained = resolveProperty(MetaRef{&get_NIMBA_PackageIntrospectiveMethods, 13, 4});
  ASSERT_NE(container, nullptr);
  ASSERT_NE(contained, nullptr);
  EXPECT_FALSE(container->isMultiValued());
  EXPECT_TRUE(contained->isMultiValued());
  // The opposite is stored as a reference by id: property 3, the single-valued container end,
  // names property 4, the multi-valued contained end.
  EXPECT_EQ(container->fOpposite.fPropertyId, 4u);
  // Ids start at 1, so 0 resolves to no property, and 5 lies just past the last one. Both give
  // null instead of an exception.
  EXPECT_EQ(resolveProperty(MetaRef{&get_NIMBA_PackageIntrospectiveMethods, 13, 0}), nullptr);
  EXPECT_EQ(resolveProperty(MetaRef{&get_NIMBA_PackageIntrospectiveMethods, 13, 5}), nullptr);
  // The factory class's superclass is the root class.
  const MetaRef* supers = nimba->at(NIMBA_FACTORY_OBJECT)->fSuperClasses;
  EXPECT_EQ(supers[0].fClassIndex, unsigned(NIMBA_CLASS_OBJECT));
  EXPECT_TRUE(supers[1].isEnd());
  initialize();
  EXPECT_NE(NSInterface::ClassObjectIntf::sIntrospectiveMethods.fGetSingleValued, nullptr);
  EXPECT_NE(NSInterface::ClassObjectIntf::sIntrospectiveMethods.fGetMultiValued, nullptr);
}

TEST_F(MetaRegistryTest, PackagesAreNamedNestedFoundAndDestroyed) {
  Package outer = makePackage("PKG_A");
  Package inner = factory->createPackage(d);
  inner->setName(d, String("Inner"));
  // Nesting has two ends as well: the child's nesting package is set here and the parent's list is
  // filled on the next line. The qualified name, the lookup and the cascading destroy below are
  // checked with both in place.
  inner->setOnlyNestingPackage(d, outer);
  outer->getNestedPackagesWithoutAssociation(d).push_back(inner);

  EXPECT_EQ(inner->getQualifiedName(d), String("PKG_A.Inner"));
  EXPECT_EQ(DomainRegistry::instance().findPackage(String("PKG_A")), outer);
  // Nested packages are not top-level.
  EXPECT_TRUE(DomainRegistry::instance().findPackage(String("Inner")).isNull());
  // findPackage knows simple names of top-level packages, while this lookup follows the dotted
  // path, here from PKG_A to Inner.
  EXPECT_EQ(DomainRegistry::instance().findPackageByQualifiedName(String("PKG_A.Inner")), inner);
  EXPECT_EQ(outer->getUri(d), String("http://www.nimba.org/domains/PKG_A"));
  EXPECT_EQ(outer->getRootModel(d), DomainRegistry::instance().getMetaRegistry());

  // A primitive type in the inner package.
  PrimitiveType color = factory->createPrimitiveType(d);
  color->setName(d, String("Color"));
  color->setOnlyPackage(d, inner);
  inner->getOwnedTypesWithoutAssociation(d).push_back(Type(color.getIntf(), d));
  EXPECT_EQ(color->getQualifiedName(d), String("PKG_A.Inner.Color"));
  EXPECT_EQ(color->getPackage(d), inner);
  EXPECT_EQ(inner->findOwnedType(d, String("Color")).getIntf(), color.getIntf());

  // Destroying the inner package takes it out of the outer's list.
  Package spare = factory->createPackage(d);
  spare->setOnlyNestingPackage(d, outer);
  outer->getNestedPackagesWithoutAssociation(d).push_back(spare);
  spare->destroy(d);
  // The list held inner and spare; destroying spare leaves inner as the one entry.
  EXPECT_EQ(outer->getNestedPackagesWithoutAssociation(d).size(), 1u);

  // Destroying the outer package takes its contents along, and it leaves the
  // registry's package list.
  Sequence<ClassObject> topLevel = DomainRegistry::instance().getMetaRegistry()->getPackagesWithoutAssociation(d);
  // The sequence is fetched once and asked again after the destroy, so the later check also needs
  // it to be a live view of the registry's list. A copy would still contain the package.
  ASSERT_TRUE(topLevel.contains(ClassObject(outer.getIntf(), d)));
  outer->destroy(d);
  EXPECT_FALSE(topLevel.contains(ClassObject(outer.getIntf(), d)));
  // Destroying ends an object's validity in the deviant but does not take the memory from under
  // the handles, so they can still be asked. The three levels, package, nested package and the
  // type inside it, all answer invalid.
  EXPECT_FALSE(outer->deviant_isValid(d));
  EXPECT_FALSE(inner->deviant_isValid(d));
  EXPECT_FALSE(color->deviant_isValid(d));
  EXPECT_TRUE(DomainRegistry::instance().findPackage(String("PKG_A")).isNull());
}

TEST_F(MetaRegistryTest, PackageCannotNestInItself) {
  Package a = makePackage("PKG_LOOP");
  Package b = factory->createPackage(d);
  b->setOnlyNestingPackage(d, a);
  // b already sits in a, so putting a in b would close the loop a, b, a. The call throws and, as
  // the next line checks, leaves a without a nesting package.
  EXPECT_THROW(a->setOnlyNestingPackage(d, b), Exception);
  EXPECT_FALSE(a->hasNestingPackage(d));
  a->destroy(d);
  // b was given its nesting package but never added to a's list of nested packages, so the test
  // destroys it separately.
  b->destroy(d);
}

TEST_F(MetaRegistryTest, ClassesAreCreatedCompletedAndDestroyed) {
  Package pkg = makePackage("PKG_CLASSES");
  NSInterface::ClassIntf* baseSlot = nullptr;
  NSInterface::ClassIntf* derivedSlot = nullptr;
  setMetaCallLogging(true);
  clearMetaCallLog();
  staticCreateMetaClass(baseSlot, factory, pkg, sBaseProperties, 2, "Base", "PKG_CLASSES.Base", true, nullptr);
  sBaseRecord.fMetaClass = baseSlot;
  staticCreateMetaClass(derivedSlot, factory, pkg, sDerivedProperties, 1, "Derived", "PKG_CLASSES.Derived", false,
                        nullptr);
  sDerivedRecord.fMetaClass = derivedSlot;
  ASSERT_NE(baseSlot, nullptr);
  ASSERT_NE(derivedSlot, nullptr);

  // A second creation keeps the class.
  NSInterface::ClassIntf* before = baseSlot;
  staticCreateMetaClass(baseSlot, factory, pkg, sBaseProperties, 2, "Base", "PKG_CLASSES.Base", true, nullptr);
  EXPECT_EQ(baseSlot, before);
  EXPECT_EQ(pkg->getOwnedTypeList(d).size(), 2u);

  EXPECT_FALSE(derivedSlot->isCompleted());
  // Before completion a class has no superclasses: a name finds its own
  // properties only, and completion is seen at once.
  EXPECT_FALSE(derivedSlot->findProperty(d, String("flag")).isNull());
  EXPECT_TRUE(derivedSlot->findProperty(d, String("items")).isNull());
  staticUpdateMeta(baseSlot, factory, pkg, sBaseProperties, 2, "Base", "PKG_CLASSES.Base", &sBaseRecord);
  staticUpdateMeta(derivedSlot, factory, pkg, sDerivedProperties, 1, "Derived", "PKG_CLASSES.Derived", &sDerivedRecord);
  staticUpdateMeta(derivedSlot, factory, pkg, sDerivedProperties, 1, "Derived", "PKG_CLASSES.Derived",
                   &sDerivedRecord);  // a repeat does nothing

  EXPECT_EQ(metaCallLog(), (std::vector<std::string>{"create PKG_CLASSES.Base", "create PKG_CLASSES.Derived",
                                                     "update PKG_CLASSES.Base", "update PKG_CLASSES.Derived"}));
  EXPECT_TRUE(baseSlot->isAbstract(d));
  EXPECT_EQ(derivedSlot->getIntrospectiveMethods(), &sDerivedRecord);
  EXPECT_EQ(DomainRegistry::instance().findClass(&sBaseRecord).getIntf(), baseSlot);
  EXPECT_EQ(ownPropertyCount(&sBaseRecord), 2u);
  EXPECT_EQ(resolveProperty(MetaRef{&testPackage, 1, 2}), &sBaseItems);
  EXPECT_EQ(resolveProperty(MetaRef{&testPackage, 1, 3}), nullptr);  // past the last property

  // Properties: own by id, inherited by name (nearest first), NIMBA's ends.
  EXPECT_EQ(derivedSlot->getOwnProperty(d, 1)->getName(d), String("flag"));
  EXPECT_TRUE(derivedSlot->getOwnProperty(d, 0).isNull());
  EXPECT_TRUE(derivedSlot->getOwnProperty(d, 2).isNull());
  ImmutableProperty items = derivedSlot->findProperty(d, String("items"));
  ASSERT_FALSE(items.isNull());
  EXPECT_EQ(items->getDeclaringRecord(), &sBaseRecord);
  EXPECT_EQ(items->getPropertyId(d), 2u);
  EXPECT_TRUE(items->isMultiValued(d));
  ImmutableProperty container = derivedSlot->findProperty(d, String("containerNIMBA"));
  ASSERT_FALSE(container.isNull());
  EXPECT_EQ(container->getDeclaringRecord(), &NSInterface::ClassObjectIntf::sIntrospectiveMethods);
  EXPECT_EQ(container->getPropertyId(d), unsigned(CLASS_OBJECT_CONTAINER));
  EXPECT_TRUE(derivedSlot->findProperty(d, String("nothing")).isNull());
  EXPECT_TRUE(derivedSlot->conformsTo(d, ImmutableClass(baseSlot, d)));
  EXPECT_FALSE(baseSlot->conformsTo(d, ImmutableClass(derivedSlot, d)));
  EXPECT_EQ(derivedSlot->getSuperClasses(d).at(0).getIntf(), baseSlot);

  // Teardown: the class leaves its package and the registry.
  staticDestroyMeta(derivedSlot, sDerivedProperties, 1, "Derived", "PKG_CLASSES.Derived");
  EXPECT_FALSE(derivedSlot->deviant_isValid(d));
  EXPECT_TRUE(pkg->findOwnedType(d, String("Derived")).isNull());
  EXPECT_TRUE(DomainRegistry::instance().findClass(&sDerivedRecord).isNull());
  EXPECT_EQ(metaCallLog().back(), "destroy PKG_CLASSES.Derived");
  staticDestroyMeta(nullptr, nullptr, 0, "X", "X");  // nothing to tear down
  setMetaCallLogging(false);
  pkg->destroy(d);
}

// A meta class of the package made of one string property per name, the
// i-th with id i + 1; destroyed with the package.
class NamedClass {
 public:
  NamedClass(MetaRegistryTest& test, const char* package, const char* name, const std::vector<std::string>& names)
      : fTest(test), fPackage(test.makePackage(package)), fName(name), fQualified(std::string(package) + "." + name) {
    for (unsigned i = 0; i < names.size(); ++i)
      fDescriptions.push_back(describeProperty(names[i].c_str(),
                                               MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA_STRING, 0},
                                               PROPERTY_FLAG_20, "", 1, 1, i + 1));
    fTable.assign(1, nullptr);
    for (MetaPropertyDescription& description : fDescriptions) fTable.push_back(&description);
    staticCreateMetaClass(fSlot, test.factory, fPackage, fTable.data(), count(), fName, fQualified.c_str(), false,
                          nullptr);
  }
  ~NamedClass() {
    if (fSlot != nullptr) staticDestroyMeta(fSlot, fTable.data(), count(), fName, fQualified.c_str());
    fPackage->destroy(fTest.d);
  }
  NSInterface::ClassIntf* slot() const { return fSlot; }
  // The name finds the property of that id.
  void expectFinds(const std::string& name, unsigned id) const {
    ImmutableProperty found = fSlot->findProperty(fTest.d, String(name.c_str()));
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found->getPropertyId(fTest.d), id);
  }

 private:
  unsigned count() const { return static_cast<unsigned>(fDescriptions.size()); }
  MetaRegistryTest& fTest;
  Package fPackage;
  const char* fName;
  std::string fQualified;
  std::vector<MetaPropertyDescription> fDescriptions;
  std::vector<MetaPropertyDescription*> fTable;
  NSInterface::ClassIntf* fSlot = nullptr;
};

// Many names that agree in their length and in most characters (the ones a
// lookup looks at first): each finds its own property, and a name of the same
// shape that no property has finds none.
TEST_F(MetaRegistryTest, EveryNameFindsItsOwnPropertyAmongSimilarNames) {
  const unsigned count = 40;
  std::vector<std::string> names;
  for (unsigned i = 0; i < count; ++i) names.push_back("a" + std::to_string(100 + i) + "m0q0z");
  NamedClass similar(*this, "PKG_SIMILAR", "Similar", names);
  NSInterface::ClassIntf* slot = similar.slot();
  ASSERT_NE(slot, nullptr);
  for (unsigned i = 0; i < count; ++i) {
    SCOPED_TRACE(names[i]);
    similar.expectFinds(names[i], i + 1);
  }
  for (const char* absent : {"a999m0q0z", "a100m0q0", "a100m0q0zz", "A100m0q0z", ""}) {
    SCOPED_TRACE(absent);
    EXPECT_TRUE(slot->findProperty(d, String(absent)).isNull());
  }
}

// Names of every length up to well past the characters an entry of the
// index keeps, each the start of the next: each finds its own property, and
// the same name with any one character changed finds none.
TEST_F(MetaRegistryTest, EveryCharacterOfANameCountsWhateverItsLength) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  const unsigned count = static_cast<unsigned>(letters.size());
  std::vector<std::string> names;
  for (unsigned i = 0; i < count; ++i) names.push_back(letters.substr(0, i + 1));
  NamedClass lengths(*this, "PKG_LENGTHS", "Lengths", names);
  NSInterface::ClassIntf* slot = lengths.slot();
  ASSERT_NE(slot, nullptr);
  for (unsigned i = 0; i < count; ++i) {
    SCOPED_TRACE(names[i]);
    lengths.expectFinds(names[i], i + 1);
    for (size_t at = 0; at < names[i].size(); ++at) {
      std::string changed = names[i];
      changed[at] = '#';
      EXPECT_TRUE(slot->findProperty(d, String(changed.c_str())).isNull()) << changed;
    }
  }
}

TEST_F(MetaRegistryTest, RefusedCreationLeavesNothingBehind) {
  Package pkg = makePackage("PKG_REFUSED");
  MetaPropertyDescription* gap[] = {nullptr, &sBaseName, nullptr};  // property 2 missing
  NSInterface::ClassIntf* slot = nullptr;
  EXPECT_EQ(
      failureOf([&] { staticCreateMetaClass(slot, factory, pkg, gap, 2, "Gap", "PKG_REFUSED.Gap", false, nullptr); }),
      "Assertion failed: PKG_REFUSED.Gap: property 2 is missing or does not carry its id at "
      "nimba/kernel/meta/MetaRegistry:306: ");
  EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(pkg->getOwnedTypeList(d).empty());
  // Updating a class whose superclass has no meta class fails clearly.
  IntrospectiveMethods orphan = sDerivedRecord;
  NSInterface::ClassIntf* orphanSlot = nullptr;
  staticCreateMetaClass(orphanSlot, factory, pkg, sDerivedProperties, 1, "Orphan", "PKG_REFUSED.Orphan", false,
                        nullptr);
  NSInterface::TypeIntf* saved = sBaseRecord.fMetaClass;
  sBaseRecord.fMetaClass = nullptr;
  EXPECT_EQ(failureOf([&] {
              staticUpdateMeta(orphanSlot, factory, pkg, sDerivedProperties, 1, "Orphan", "PKG_REFUSED.Orphan",
                               &orphan);
            }),
            "Assertion failed: a superclass of PKG_REFUSED.Orphan (class index 1) has no meta class at "
            "nimba/kernel/meta/MetaRegistry:352: ");
  sBaseRecord.fMetaClass = saved;
  EXPECT_FALSE(orphanSlot->isCompleted());
  pkg->destroy(d);
}

TEST_F(MetaRegistryTest, RolledBackRegistrationCanBeRedone) {
  Model registry = DomainRegistry::instance().getMetaRegistry();
  NSInterface::PackageIntf* packageSlot = nullptr;
  NSInterface::ClassIntf* classSlot = nullptr;
  auto registration = [&](bool failLate) {
    Transaction t(registry);
    if (packageSlot == nullptr || !packageSlot->deviant_isValid(d)) {
      Package p = makePackage("PKG_TX");
      packageSlot = p.getIntf();
    }
    staticCreateMetaClass(classSlot, factory, Package(packageSlot, d), sDerivedProperties, 1, "Tx", "PKG_TX.Tx", false,
                          nullptr);
    if (failLate) throw std::runtime_error("late failure");
    t.commit();
  };
  EXPECT_THROW(registration(true), std::runtime_error);
  // The slots still point at allocated objects, which no longer exist.
  ASSERT_NE(packageSlot, nullptr);
  ASSERT_NE(classSlot, nullptr);
  EXPECT_FALSE(packageSlot->deviant_isValid(d));
  EXPECT_FALSE(classSlot->deviant_isValid(d));
  EXPECT_TRUE(DomainRegistry::instance().findPackage(String("PKG_TX")).isNull());

  // The next attempt makes both again and completes.
  NSInterface::ClassIntf* stale = classSlot;
  registration(false);
  EXPECT_NE(classSlot, stale);
  EXPECT_TRUE(classSlot->deviant_isValid(d));
  Package found = DomainRegistry::instance().findPackage(String("PKG_TX"));
  ASSERT_FALSE(found.isNull());
  ASSERT_EQ(found->getOwnedTypeList(d).size(), 1u);
  EXPECT_EQ(found->getOwnedTypeList(d)[0].getIntf(), classSlot);
  found->destroy(d);
}

TEST_F(MetaRegistryTest, RolledBackDestructionKeepsThePackage) {
  Package pkg = makePackage("PKG_KEEP");
  PrimitiveType t = factory->createPrimitiveType(d);
  t->setName(d, String("T"));
  t->setOnlyPackage(d, pkg);
  pkg->getOwnedTypesWithoutAssociation(d).push_back(Type(t.getIntf(), d));
  {
    Transaction tx(DomainRegistry::instance().getMetaRegistry());
    pkg->destroy(d);
    // Inside the transaction the destruction takes effect at once, for validity and for lookup by
    // name.
    EXPECT_FALSE(pkg->deviant_isValid(d));
    EXPECT_TRUE(DomainRegistry::instance().findPackage(String("PKG_KEEP")).isNull());
  }  // not committed
  // Leaving the block without commit() undoes the destroy as a whole: validity, lookup by name,
  // the registry's list and the type inside the package all come back.
  EXPECT_TRUE(pkg->deviant_isValid(d));
  EXPECT_EQ(DomainRegistry::instance().findPackage(String("PKG_KEEP")), pkg);
  EXPECT_TRUE(DomainRegistry::instance().getMetaRegistry()->getPackagesWithoutAssociation(d).contains(
      ClassObject(pkg.getIntf(), d)));
  EXPECT_EQ(pkg->findOwnedType(d, String("T")).getIntf(), t.getIntf());
  pkg->destroy(d);
  EXPECT_TRUE(pkg->getOwnedTypeList(d).empty());
}

TEST_F(MetaRegistryTest, NullHandlesAreRefusedWithTheirHeader) {
  // Pairs the header path expected in the message with a call through an empty handle. The call
  // sits in a function so that it runs inside failureOf and not while the table is built.
  struct Case {
    const char* path;
    std::function<void()> use;
  };
  const Case cases[] = {
      {"src/nimba/export/include/nimba/NIMBA/Factory_h", [] { Factory()->createPackage(Deviant()); }},
      {"src/nimba/export/include/nimba/NIMBA/MPackage_h", [] { Package()->getName(Deviant()); }},
      {"src/nimba/export/include/nimba/NIMBA/PrimitiveType_h", [] { PrimitiveType()->getName(Deviant()); }},
      {"src/nimba/export/include/nimba/NIMBA/Type_h", [] { Type()->getName(Deviant()); }},
      {"src/nimba/export/include/nimba/NIMBA/DataType_h", [] { ImmutableDataType()->getName(Deviant()); }},
      {"src/nimba/export/include/nimba/NIMBA/Class_h", [] { ImmutableClass()->isCompleted(); }},
      {"src/nimba/export/include/nimba/NIMBA/Property_h", [] { ImmutableProperty()->getDescription(); }},
      {"src/nimba/export/include/nimba/NIMBA/Model_h", [] { Model()->getRootDeviant(); }},
  };
  // The path is printed with a mismatch, since otherwise the loop would not show which handle
  // failed.
  for (const Case& c : cases) EXPECT_EQ(failureOf(c.use), nullRefText(c.path)) << c.path;
  // The meta-class calls refuse empty handles the same way, before making anything.
  NSInterface::ClassIntf* slot = nullptr;
  // Factory and package are both empty here and the message names the factory's header, so the
  // factory is checked first. The next case passes a real factory to reach the package check.
  EXPECT_EQ(failureOf([&] { staticCreateMetaClass(slot, Factory(), Package(), nullptr, 0, "N", "N", false, nullptr); }),
            nullRefText("src/nimba/export/include/nimba/NIMBA/Factory_h"));
  EXPECT_EQ(failureOf([&] { staticCreateMetaClass(slot, factory, Package(), nullptr, 0, "N", "N", false, nullptr); }),
            nullRefText("src/nimba/export/include/nimba/NIMBA/MPackage_h"));
  // The package is empty too, but the null class is reported, so the update looks at the class
  // before the package.
  EXPECT_EQ(failureOf([&] { staticUpdateMeta(nullptr, factory, Package(), nullptr, 0, "N", "N", &sBaseRecord); }),
            nullRefText("src/nimba/export/include/nimba/NIMBA/Class_h"));
}

TEST(MetaRegistrySections, NestAndRefuseAnUnopenedEnd) {
  EXPECT_FALSE(Cleanup::isInMetaRegistrySection());
  Cleanup::beginMetaRegistrySection();
  Cleanup::beginMetaRegistrySection();
  // Sections are counted, not flagged: after two begins, one end still leaves a section open, and
  // the second end closes it.
  Cleanup::endMetaRegistrySection();
  EXPECT_TRUE(Cleanup::isInMetaRegistrySection());
  Cleanup::endMetaRegistrySection();
  EXPECT_FALSE(Cleanup::isInMetaRegistrySection());
  // With no section open a further end throws, so the count cannot drop below zero.
  EXPECT_THROW(Cleanup::endMetaRegistrySection(), Exception);
}

TEST(Clipboard, ClearDropsTheReferences) {
  Model model = NSInterface::FactoryIntf::createNewModel();
  ClipboardManager::instance().add(ClassObject(model.getIntf(), model.getDeviant()));
  // The count is read while the clipboard holds the model. The local handle keeps the model alive
  // after clear(), so the count can be read again and must be one lower.
  int held = model->numRef();
  ClipboardManager::instance().clear();
  EXPECT_TRUE(ClipboardManager::instance().contents().empty());
  EXPECT_EQ(model->numRef(), held - 1);
}

}  // namespace
