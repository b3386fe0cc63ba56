#pragma once
// The TRAMEL package in NIMBA's meta registry: the package record and its
// accessors, the meta-class slot of every class, and the package-level
// functions that create, update, destroy, initialise and terminate the TRAMEL
// meta package (with the KESTO and RUNE packages it refers to).
#include "TRAMEL/ClassTable.h"
#include "TRAMEL/MetaPackageFamily.h"
#include "TRAMEL/PropertyIds.h"

// TRAMEL's own package has classes, no value types.
#define TRAMEL_META_TYPES(T)

namespace TRAMEL {

// The package record (class table of 13 entries, TestStubModel (1) to
// ElementTag (11)), get_TRAMEL_PackageIntrospectiveMethods, MetaPackage() and
// the package slot and lifecycle; staticInitializeTRAMELMeta creates TRAMEL,
// KESTO and RUNE when TRAMEL's package is missing, then updates all three;
// staticTerminateTRAMELMeta destroys them when TRAMEL's package exists.
TRAMEL_DECLARE_META_PACKAGE_FAMILY(TRAMEL)

// Package accessors by which the schema's references name the other packages.
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_NIMBA_PackageIntrospectiveMethods();
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_KESTO_PackageIntrospectiveMethods();
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_RUNE_PackageIntrospectiveMethods();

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

}  // namespace NSImplementation
}  // namespace TRAMEL
