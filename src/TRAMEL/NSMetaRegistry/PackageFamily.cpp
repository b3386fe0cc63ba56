// The package-level steps shared by the TRAMEL, KESTO and RUNE meta packages.
#include "TRAMEL/NSMetaRegistry/PackageFamily.h"

#include "KESTO/MetaPackage.h"
#include "TRAMEL/FailureSites.h"
#include "RUNE/MetaPackage.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace TRAMEL {
namespace NSImplementation {
// Builds and tears down meta packages in NIMBA's meta registry, keeping each result in a slot
// passed in by the caller. A set slot means the package or type exists: the create steps return at
// once when it is set, and destroying or forgetting clears it so that a later create starts
// afresh. initializeMetaPackages and terminateMetaPackages drive three packages through their
// MetaPackageOps, whose functions for KESTO and RUNE come back to the create and destroy steps
// here. An empty registry, factory or package handle ends in sites::fail.
NIMBA::Model metaRegistryOrFail() {
  NIMBA::Model registry = NIMBA::DomainRegistry::instance().getMetaRegistry();
  if (registry.isNull()) sites::fail(sites::kMetaRegistryModel, NIMBA::kNullRefText);
  return registry;
}

void createMetaPackage(NIMBA::NSInterface::PackageIntf*& slot, const char* name, const NIMBA::Factory& factory,
                       const NIMBA::Package& parent, PackageMemberStep createMembers) {
  if (slot != nullptr) return;
  if (factory.isNull()) sites::fail(sites::kMetaFactory, NIMBA::kNullRefText);
  const NIMBA::Deviant d = factory.getDeviant();
  // The handle keeps the new package alive until it is placed.
  NIMBA::Package created = factory->createPackage(d);
  if (created.isNull()) sites::fail(sites::kMetaPackage, NIMBA::kNullRefText);
  // Set before createMembers runs, since the package handle given to the members is made from this
  // slot.
  slot = created.getIntf();

  const NIMBA::String packageName(name);
  created->setName(d, packageName);
  created->setUri(d, NIMBA::String(NIMBA::DomainRegistry::instance().getDomainCanonicalUri(packageName)));

  // An empty parent, as initializeMetaPackages passes, or one no longer valid in its own deviant
  // makes the package top-level. Either branch writes both ends of the link: the container's list
  // and the package's reference to its container.
  if (!parent.isNull() && parent->deviant_isValid(parent.getDeviant())) {
    created->setOnlyNestingPackage(d, parent);
    parent->getNestedPackagesWithoutAssociation(d).push_back(NIMBA::Package(slot, created.getDeviant()));
  } else {
    NIMBA::Model registry = metaRegistryOrFail();
    registry->getPackagesWithoutAssociation(d).push_back(
        NIMBA::ClassObject(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(slot), created.getDeviant()));
    created->setOnlyModelNIMBA(d, registry);
  }

  createMembers(factory, NIMBA::Package(slot, created.getDeviant()));
}

// Members go first, while the package they are given still exists; the slot is cleared last, as
// the handle and the write check are both made from it.
void destroyMetaPackage(NIMBA::NSInterface::PackageIntf*& slot, const NIMBA::Factory& factory,
                        PackageMemberStep destroyMembers) {
  if (slot == nullptr) return;
  const NIMBA::Package package(slot, factory.getDeviant());
  destroyMembers(factory, package);
  if (package.isNull()) sites::fail(sites::kMetaPackage, NIMBA::kNullRefText);
  NIMBA::DeviantAssertions::assertWritableIfEnabled(package.getDeviant(), slot);
  package->destroy(package.getDeviant());
  slot = nullptr;
}

NIMBA::Package metaPackageOf(NIMBA::NSInterface::PackageIntf* slot) {
  // A package that does not exist (before creation, after destruction) is
  // refused like an empty handle.
  if (slot == nullptr) sites::fail(sites::kMetaPackage, NIMBA::kNullRefText);
  // A default deviant is enough to ask for the model; the model then supplies the root deviant
  // that the returned handle is bound to.
  NIMBA::Model model = slot->getRootModel(NIMBA::Deviant());
  if (model.isNull()) sites::fail(sites::kMetaRegistryModel, NIMBA::kNullRefText);
  const NIMBA::Model rooted(model.getIntf(), model->getRootDeviant());
  return NIMBA::Package(slot, rooted.getDeviant());
}

void createPrimitiveType(NIMBA::NSInterface::PrimitiveTypeIntf*& slot, NIMBA::IntrospectiveMethods& record,
                         const char* name, const NIMBA::Factory& factory, const NIMBA::Package& package) {
  if (slot != nullptr) return;
  if (factory.isNull()) sites::fail(sites::kMetaFactory, NIMBA::kNullRefText);
  const NIMBA::Deviant d = factory.getDeviant();
  // The handle keeps the new type alive until the package owns it.
  NIMBA::PrimitiveType created = factory->createPrimitiveType(d);
  if (created.isNull()) sites::fail(sites::kMetaPrimitiveType, NIMBA::kNullRefText);
  slot = created.getIntf();
  // The record, the package reference and the package's type list all take the new type through
  // its TypeIntf base.
  NIMBA::NSInterface::TypeIntf* typeBase = slot;
  record.fMetaClass = typeBase;
  created->setName(d, NIMBA::String(name));
  typeBase->setOnlyPackage(d, package);
  if (package.isNull()) sites::fail(sites::kMetaPackage, NIMBA::kNullRefText);
  package->getOwnedTypesWithoutAssociation(d).push_back(NIMBA::Type(typeBase, d));
}

void forgetPrimitiveType(NIMBA::NSInterface::PrimitiveTypeIntf*& slot, NIMBA::IntrospectiveMethods& record) {
  slot = nullptr;
  record.fMetaClass = nullptr;
}

NIMBA::NSInterface::PackageIntf** initializeMetaPackages(const MetaPackageOps (&order)[3]) {
  metaRegistryOrFail();
  NIMBA::Factory factory = NIMBA::DomainRegistry::instance().getMetaRegistryFactory();
  if (*order[0].slot() == nullptr) {
    // Creation of all three finishes before the first update, so the updates run with the whole
    // set in place.
    for (const MetaPackageOps& ops : order) ops.create(factory, NIMBA::Package());
  }
  // Runs on every call, also when creation was skipped, so each update must bear being repeated.
  for (const MetaPackageOps& ops : order) ops.update(factory);
  return order[0].slot();
}

// The first entry stands for the whole set: with its slot empty nothing is destroyed, even if
// another slot is set. The packages go in the same order as they were created, not in reverse.
void terminateMetaPackages(const MetaPackageOps (&order)[3]) {
  metaRegistryOrFail();
  NIMBA::Factory factory = NIMBA::DomainRegistry::instance().getMetaRegistryFactory();
  if (*order[0].slot() == nullptr) return;
  for (const MetaPackageOps& ops : order) ops.destroy(factory, NIMBA::Package());
}

MetaPackageOps TRAMELPackageOps() {
  return MetaPackageOps{&staticGetTRAMELMetaPackage, &staticCreateTRAMELMetaPackage, &staticUpdateTRAMELMetaPackage,
                        &staticDestroyTRAMELMetaPackage};
}
MetaPackageOps KESTOPackageOps() {
  using namespace ::KESTO::NSImplementation;
  return MetaPackageOps{&staticGetKESTOMetaPackage, &staticCreateKESTOMetaPackage, &staticUpdateKESTOMetaPackage,
                        &staticDestroyKESTOMetaPackage};
}
MetaPackageOps RUNEPackageOps() {
  using namespace ::RUNE::NSImplementation;
  return MetaPackageOps{&staticGetRUNEMetaPackage, &staticCreateRUNEMetaPackage, &staticUpdateRUNEMetaPackage,
                        &staticDestroyRUNEMetaPackage};
}

}  // namespace NSImplementation
}  // namespace TRAMEL
