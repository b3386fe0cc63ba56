#pragma once
// The steps shared by the TRAMEL, KESTO and RUNE meta packages: creating,
// destroying and reaching a package, creating a primitive type, and
// initialising or terminating the three packages in a given order.
#include <cstdint>

#include "TRAMEL/MetaRegistry.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {

// NIMBA's meta registry; refused like an empty handle when there is none.
NIMBA::Model metaRegistryOrFail();

// The members of a package: created (or destroyed) with the factory and the package.
typedef void (*PackageMemberStep)(const NIMBA::Factory& factory, const NIMBA::Package& package);

// Once: creates the package into `slot`, names it, gives it its canonical
// URI, places it (nested in a valid parent, else top-level in the meta
// registry) and creates its members.
void createMetaPackage(NIMBA::NSInterface::PackageIntf*& slot, const char* name, const NIMBA::Factory& factory,
                       const NIMBA::Package& parent, PackageMemberStep createMembers);
// When the package exists: destroys its members, then the package, and clears the slot.
void destroyMetaPackage(NIMBA::NSInterface::PackageIntf*& slot, const NIMBA::Factory& factory,
                        PackageMemberStep destroyMembers);
// The package bound to the root deviant of its root model.
NIMBA::Package metaPackageOf(NIMBA::NSInterface::PackageIntf* slot);

// Once: creates the primitive type `name` into `slot` inside `package` and
// records it as `record`'s fMetaClass.
void createPrimitiveType(NIMBA::NSInterface::PrimitiveTypeIntf*& slot, NIMBA::IntrospectiveMethods& record,
                         const char* name, const NIMBA::Factory& factory, const NIMBA::Package& package);
// Forgets the type (slot and fMetaClass): its package is gone.
void forgetPrimitiveType(NIMBA::NSInterface::PrimitiveTypeIntf*& slot, NIMBA::IntrospectiveMethods& record);

// One package's family of functions, for initialise and terminate.
struct MetaPackageOps {
  NIMBA::NSInterface::PackageIntf** (*slot)();
  void (*create)(NIMBA::Factory, NIMBA::Package);
  void (*update)(NIMBA::Factory);
  void (*destroy)(NIMBA::Factory, NIMBA::Package);
};

// Creates the three packages when the first one's slot is empty, then
// updates all three; returns the first one's slot.
NIMBA::NSInterface::PackageIntf** initializeMetaPackages(const MetaPackageOps (&order)[3]);
// Destroys the three packages when the first one's slot is set.
void terminateMetaPackages(const MetaPackageOps (&order)[3]);

// The families of the three packages.
MetaPackageOps TRAMELPackageOps();
MetaPackageOps KESTOPackageOps();
MetaPackageOps RUNEPackageOps();

}  // namespace NSImplementation
}  // namespace TRAMEL
