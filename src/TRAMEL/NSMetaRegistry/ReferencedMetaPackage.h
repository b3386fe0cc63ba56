/*
 * Generates a value-type package's whole implementation from its list macro, the reversed list and
 * the TypeIndex constants. The package functions hand their own slot and member step to
 * createMetaPackage or destroyMetaPackage, which calls that step back; the step then runs the
 * per-type functions, and these use the primitive-type helpers of PackageFamily. The records,
 * slots and table are shared by the functions of one expansion and are private to the source file
 * holding it. The generated functions are not inline, so each package may be expanded in one
 * source file only.
 */
#pragma once
// The KESTO and RUNE meta packages are alike but for their name and value
// types: this macro defines, inside the package's namespace, the value-type
// records, the class table (null first and last entries), the package record
// and its accessor, the package slot and the package family, and the four
// functions of every primitive type.
#include "KESTO/MetaPackage.h"
#include "RUNE/MetaPackage.h"
#include "TRAMEL/NSMetaRegistry/PackageFamily.h"

// The table is filled by position, but each entry picks its record by TypeIndex, so the list and
// TypeIndex must agree in order. With three types the table needs five places, null at 0 and 4,
// and the types at 1 to 3.
#define TRAMEL_VALUE_TYPE_TABLE_ENTRY_(Name) &gTypeRecords[TypeIndex::Name],
// Members are created last index first and destroyed in index order.
#define TRAMEL_VALUE_TYPE_CREATE_(Name) staticCreate##Name##Meta(factory, package);
// Index order does no harm here, because destroying a type only clears its own slot and fMetaClass
// and touches no other type.
#define TRAMEL_VALUE_TYPE_DESTROY_(Name) staticDestroy##Name##Meta(factory, package);
// A list entry Abc would give staticCreateAbcMeta, which names the type "Abc" through the
// stringised argument. The getter returns the address of the slot, not the type, so it can be
// called at any time and the slot reads null before creation and after destruction. Update has
// nothing left to do, as name and package are already set at creation.
#define TRAMEL_VALUE_TYPE_FUNCTIONS_(Name)                                                                 \
  NIMBA::NSInterface::PrimitiveTypeIntf** staticGet##Name##Meta() { return &gTypeSlots[TypeIndex::Name]; } \
  void staticCreate##Name##Meta(NIMBA::Factory factory, NIMBA::Package package) {                          \
    createPrimitiveType(gTypeSlots[TypeIndex::Name], gTypeRecords[TypeIndex::Name], #Name, factory, package); \
  }                                                                                                        \
  void staticUpdate##Name##Meta(NIMBA::Factory) {}                                                         \
  /* The type goes with its package; forget it so that a new package gets new types. */                  \
  void staticDestroy##Name##Meta(NIMBA::Factory, NIMBA::Package) {                                        \
    forgetPrimitiveType(gTypeSlots[TypeIndex::Name], gTypeRecords[TypeIndex::Name]);                       \
  }

// Pkg is the package being defined and Other the remaining value-type package: with KESTO and RUNE
// the order is KESTO, TRAMEL, RUNE, so the package's own slot decides whether initialise creates
// and terminate destroys. The order array is a function-local static, filled on first use. The
// type functions are expanded ahead of createMembers and destroyMembers, which call them by name.
// MetaPackage() fails while the slot is empty and binds to the root deviant, whereas the MetaModel
// getter binds the slot as it stands to the given model's deviant. Destroy ignores its package
// argument, as the slot identifies the package.
#define TRAMEL_DEFINE_REFERENCED_META_PACKAGE(Pkg, Other)                                                    \
  namespace {                                                                                                \
  NIMBA::IntrospectiveMethods gTypeRecords[TypeIndex::TableSize];                                            \
  const NIMBA::IntrospectiveMethods* const kClassTable[TypeIndex::TableSize] = {                             \
      nullptr, Pkg##_META_TYPES(TRAMEL_VALUE_TYPE_TABLE_ENTRY_) nullptr};                                    \
  NIMBA::NSInterface::PackageIntf* gPackageSlot = nullptr;                                                   \
  NIMBA::NSInterface::PrimitiveTypeIntf* gTypeSlots[TypeIndex::TableSize] = {};                              \
  }                                                                                                          \
  const PackageIntrospectiveMethods sPackageIntrospectiveMethods = {kClassTable, TypeIndex::TableSize};      \
  const PackageIntrospectiveMethods* get_##Pkg##_PackageIntrospectiveMethods() {                             \
    return &sPackageIntrospectiveMethods;                                                                    \
  }                                                                                                          \
  NIMBA::Package MetaPackage() { return ::TRAMEL::NSImplementation::metaPackageOf(gPackageSlot); }           \
  namespace NSImplementation {                                                                               \
  using namespace ::TRAMEL::NSImplementation;                                                                \
  Pkg##_META_TYPES(TRAMEL_VALUE_TYPE_FUNCTIONS_)                                                             \
  namespace {                                                                                                \
  void createMembers(const NIMBA::Factory& factory, const NIMBA::Package& package) {                         \
    Pkg##_META_TYPES_REVERSED(TRAMEL_VALUE_TYPE_CREATE_)                                                      \
  }                                                                                                          \
  void destroyMembers(const NIMBA::Factory& factory, const NIMBA::Package& package) {                        \
    Pkg##_META_TYPES(TRAMEL_VALUE_TYPE_DESTROY_)                                                             \
  }                                                                                                          \
  const MetaPackageOps (&initialisationOrder())[3] {                                                         \
    static const MetaPackageOps order[3] = {Pkg##PackageOps(), TRAMELPackageOps(), Other##PackageOps()};     \
    return order;                                                                                            \
  }                                                                                                          \
  }                                                                                                          \
  NIMBA::NSInterface::PackageIntf** staticGet##Pkg##MetaPackage() { return &gPackageSlot; }                  \
  NIMBA::Package staticGet##Pkg##MetaModel(NIMBA::Model model) {                                             \
    return NIMBA::Package(gPackageSlot, model.getDeviant());                                                 \
  }                                                                                                          \
  void staticCreate##Pkg##MetaPackage(NIMBA::Factory factory, NIMBA::Package parent) {                       \
    createMetaPackage(gPackageSlot, #Pkg, factory, parent, &createMembers);                                  \
  }                                                                                                          \
  void staticUpdate##Pkg##MetaPackage(NIMBA::Factory) {}                                                     \
  void staticDestroy##Pkg##MetaPackage(NIMBA::Factory factory, NIMBA::Package) {                             \
    destroyMetaPackage(gPackageSlot, factory, &destroyMembers);                                              \
  }                                                                                                          \
  NIMBA::NSInterface::PackageIntf** staticInitialize##Pkg##Meta() {                                          \
    return initializeMetaPackages(initialisationOrder());                                                    \
  }                                                                                                          \
  void staticTerminate##Pkg##Meta() { terminateMetaPackages(initialisationOrder()); }                        \
  }
