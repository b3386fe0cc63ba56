#pragma once
// The TRAMEL package in NIMBA's meta registry: the package record and its
// accessors, the meta-class slot of every class, and the package-level
// functions that create, update, destroy, initialise and terminate the TRAMEL
// meta package (with the KESTO and RUNE packages it refers to).
#include "TRAMEL/MetaClasses.h"
#include "TRAMEL/MetaPackageFamily.h"
#include "TRAMEL/PropertyIds.h"

// TRAMEL's own package has classes, no value types.
#define TRAMEL_META_TYPES(T)

namespace TRAMEL {

// The package record (class table of ClassIndex::TableSize entries, the
// classes between two nulls), get_TRAMEL_PackageIntrospectiveMethods, MetaPackage() and
// the package slot and lifecycle; staticInitializeTRAMELMeta creates TRAMEL,
// KESTO and RUNE when TRAMEL's package is missing, then updates all three;
// staticTerminateTRAMELMeta destroys them when TRAMEL's package exists.
TRAMEL_DECLARE_META_PACKAGE_FAMILY(TRAMEL)

// Package accessors by which the schema's references name the other packages.
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_NIMBA_PackageIntrospectiveMethods();
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_KESTO_PackageIntrospectiveMethods();
TRAMEL_EXPORT const PackageIntrospectiveMethods* get_RUNE_PackageIntrospectiveMethods();

}  // namespace TRAMEL
