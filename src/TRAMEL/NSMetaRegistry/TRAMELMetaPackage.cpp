// The TRAMEL meta package: its slot and the package-level functions over its
// meta classes, one a class of the schema.
#include "TRAMEL/NSMetaRegistry/MetaClassLifecycle.h"
#include "TRAMEL/NSMetaRegistry/PackageFamily.h"
#include "TRAMEL/NSMetaRegistry/Schema.h"

namespace TRAMEL {
namespace NSImplementation {
namespace {

// Shared by the functions below. It is also reachable from outside through
// staticGetTRAMELMetaPackage(), which is how the registration saves it and puts it back after a
// failed transaction.
NIMBA::NSInterface::PackageIntf* gPackageSlot = nullptr;

// Runs as the callback of createMetaPackage. Following kCreationOrder means that a superclass such
// as GraphElement has been created before GraphNode needs it.
void createMembers(const NIMBA::Factory& factory, const NIMBA::Package& package) {
  for (std::uint32_t index : kCreationOrder) createMetaClass(index, factory, package);
}

// In class-index order.
void destroyMembers(const NIMBA::Factory&, const NIMBA::Package&) {
  for (std::uint32_t index = 1; index <= kClassCount; ++index) destroyMetaClass(index);
}

// The table is a local static, filled on the first call. Returning a reference to an array of
// three keeps the length in the type, and initialisation and termination both receive this same
// table, TRAMEL first.
const MetaPackageOps (&initialisationOrder())[3] {
  static const MetaPackageOps order[3] = {TRAMELPackageOps(), KESTOPackageOps(), RUNEPackageOps()};
  return order;
}

}  // namespace

NIMBA::NSInterface::PackageIntf** staticGetTRAMELMetaPackage() { return &gPackageSlot; }

// The package always comes from the slot; the model contributes only its deviant.
NIMBA::Package staticGetTRAMELMetaModel(NIMBA::Model model) { return NIMBA::Package(gPackageSlot, model.getDeviant()); }

void staticCreateTRAMELMetaPackage(NIMBA::Factory factory, NIMBA::Package parent) {
  createMetaPackage(gPackageSlot, "TRAMEL", factory, parent, &createMembers);
}

// Uses the creation order again, so a superclass is updated before its subclasses.
void staticUpdateTRAMELMetaPackage(NIMBA::Factory factory) {
  for (std::uint32_t index : kCreationOrder) updateMetaClass(index, factory);
}

// The parent package is accepted for the signature's sake and not used.
void staticDestroyTRAMELMetaPackage(NIMBA::Factory factory, NIMBA::Package) {
  destroyMetaPackage(gPackageSlot, factory, &destroyMembers);
}

NIMBA::NSInterface::PackageIntf** staticInitializeTRAMELMeta() { return initializeMetaPackages(initialisationOrder()); }

void staticTerminateTRAMELMeta() { terminateMetaPackages(initialisationOrder()); }

}  // namespace NSImplementation

NIMBA::Package MetaPackage() { return NSImplementation::metaPackageOf(NSImplementation::gPackageSlot); }

}  // namespace TRAMEL
