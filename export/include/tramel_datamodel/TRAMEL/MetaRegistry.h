#pragma once
// The TRAMEL package in NIMBA's meta registry: the package record and its
// accessors, the meta-class slot of every class, and the package-level
// functions that create, update, destroy, initialise and terminate the TRAMEL
// meta package (with the KESTO and RUNE packages it refers to).
#include "nimba/NIMBA/Fwd.h"
#include "nimba/NIMBA/Introspection.h"
#include "TRAMEL/PropertyIds.h"

#include "TRAMEL/Export.h"

namespace NIMBA {
class Factory;
class Package;
namespace NSInterface {
class PackageIntf;
}
}  // namespace NIMBA

namespace TRAMEL {

// The package record: class table of 13 entries, TestStubModel (1) to ElementTag (11).
TRAMEL_EXPORT extern const PackageIntrospectiveMethods sPackageIntrospectiveMethods;

// Package accessors by which the schema's references name a package.
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_TRAMEL_PackageIntrospectiveMethods();
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_NIMBA_PackageIntrospectiveMethods();
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_KESTO_PackageIntrospectiveMethods();
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_RUNE_PackageIntrospectiveMethods();

// The TRAMEL meta package bound to the root deviant of its root model; fails
// with the null-ref text while the package does not exist.
TRAMEL_EXPORT NIMBA::Package MetaPackage();

namespace NSImplementation {

// The meta-class slot of each class: null until the class's meta class is
// created, null again after it is destroyed.
#define TRAMEL_DECLARE_META_SLOT_(Cls, ...) TRAMEL_EXPORT NIMBA::NSInterface::ClassIntf** staticGet##Cls##Meta();
TRAMEL_CLASSES(TRAMEL_DECLARE_META_SLOT_)
#undef TRAMEL_DECLARE_META_SLOT_

// Per class: create (links the descriptions, has NIMBA create the meta class),
// update (once, superclass first: completes the meta class and binds the
// class record), destroy (tears it down and clears the slot).
#define TRAMEL_DECLARE_META_LIFECYCLE_(Cls, ...)                                              \
  TRAMEL_EXPORT void staticCreate##Cls##Meta(NIMBA::Factory factory, NIMBA::Package package); \
  TRAMEL_EXPORT void staticUpdate##Cls##Meta(NIMBA::Factory factory);                         \
  TRAMEL_EXPORT void staticDestroy##Cls##Meta(NIMBA::Factory factory, NIMBA::Package package);
TRAMEL_CLASSES(TRAMEL_DECLARE_META_LIFECYCLE_)
#undef TRAMEL_DECLARE_META_LIFECYCLE_

// The package slot.
TRAMEL_EXPORT NIMBA::NSInterface::PackageIntf** staticGetTRAMELMetaPackage();
// {package slot, the model's deviant}; the configuration entry getMetaModel.
TRAMEL_EXPORT NIMBA::Package staticGetTRAMELMetaModel(NIMBA::Model model);
TRAMEL_EXPORT void staticCreateTRAMELMetaPackage(NIMBA::Factory factory, NIMBA::Package parent);
TRAMEL_EXPORT void staticUpdateTRAMELMetaPackage(NIMBA::Factory factory);
TRAMEL_EXPORT void staticDestroyTRAMELMetaPackage(NIMBA::Factory factory, NIMBA::Package parent);
// Creates TRAMEL, KESTO and RUNE when TRAMEL's package is missing, then
// updates all three; returns the package slot.
TRAMEL_EXPORT NIMBA::NSInterface::PackageIntf** staticInitializeTRAMELMeta();
// Destroys TRAMEL, KESTO and RUNE when TRAMEL's package exists.
TRAMEL_EXPORT void staticTerminateTRAMELMeta();

}  // namespace NSImplementation
}  // namespace TRAMEL
