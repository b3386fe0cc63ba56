#pragma once
// The TRAMEL package in NIMBA's meta registry: the package record and its
// accessors, the meta-class slot of every class, and the package-level
// functions that create, update, destroy, initialise and terminate the TRAMEL
// meta package (with the KESTO and RUNE packages it refers to).
#include "TRAMEL/MetaClasses.h"
#include "TRAMEL/MetaPackageFamily.h"
#include "TRAMEL/PropertyIds.h"

namespace TRAMEL {

// The package record (class table of ClassIndex::TableSize entries, the
// classes between two nulls) and its accessor.
TRAMEL_EXPORT extern const PackageIntrospectiveMethods sPackageIntrospectiveMethods;
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_TRAMEL_PackageIntrospectiveMethods();
// The package bound to the root deviant of its root model; null-ref failure
// while it does not exist.
TRAMEL_EXPORT NIMBA::Package MetaPackage();

namespace NSImplementation {
// The package slot (null until created) and lifecycle; the package's classes
// have their meta-class functions in MetaClasses.h. staticInitializeTRAMELMeta
// creates TRAMEL, KESTO and RUNE when TRAMEL's package is missing, then
// updates all three; staticTerminateTRAMELMeta destroys them when TRAMEL's
// package exists.
TRAMEL_EXPORT NIMBA::NSInterface::PackageIntf** staticGetTRAMELMetaPackage();
TRAMEL_EXPORT NIMBA::Package staticGetTRAMELMetaModel(NIMBA::Model model);
TRAMEL_EXPORT void staticCreateTRAMELMetaPackage(NIMBA::Factory factory, NIMBA::Package parent);
TRAMEL_EXPORT void staticUpdateTRAMELMetaPackage(NIMBA::Factory factory);
TRAMEL_EXPORT void staticDestroyTRAMELMetaPackage(NIMBA::Factory factory, NIMBA::Package parent);
TRAMEL_EXPORT NIMBA::NSInterface::PackageIntf** staticInitializeTRAMELMeta();
TRAMEL_EXPORT void staticTerminateTRAMELMeta();
}  // namespace NSImplementation

// Package accessors by which the schema's references name the other packages.
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_NIMBA_PackageIntrospectiveMethods();
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_KESTO_PackageIntrospectiveMethods();
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_RUNE_PackageIntrospectiveMethods();

}  // namespace TRAMEL
