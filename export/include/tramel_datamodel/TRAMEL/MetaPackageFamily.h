#pragma once
// The declarations every meta package of the library has alike: TRAMEL and the
// KESTO and RUNE packages it refers to.
#include "TRAMEL/Export.h"
#include "nimba/NIMBA/Fwd.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"

namespace NIMBA {
class Factory;
class Package;
namespace NSInterface {
class PackageIntf;
class PrimitiveTypeIntf;
}  // namespace NSInterface
}  // namespace NIMBA

// The package-level functions of the meta package Pkg: its record, accessor,
// slot, lifecycle and, per value type in Pkg##_META_TYPES, its type functions.
#define TRAMEL_DECLARE_META_PACKAGE_FAMILY(Pkg)                                                              \
  TRAMEL_EXPORT extern const PackageIntrospectiveMethods sPackageIntrospectiveMethods;                      \
  TRAMEL_EXPORT const PackageIntrospectiveMethods* get_##Pkg##_PackageIntrospectiveMethods();                \
  /* The package bound to the root deviant of its root model; null-ref failure while it does not exist. */ \
  TRAMEL_EXPORT NIMBA::Package MetaPackage();                                                                \
  namespace NSImplementation {                                                                               \
  TRAMEL_EXPORT NIMBA::NSInterface::PackageIntf** staticGet##Pkg##MetaPackage();                             \
  TRAMEL_EXPORT NIMBA::Package staticGet##Pkg##MetaModel(NIMBA::Model model);                                \
  TRAMEL_EXPORT void staticCreate##Pkg##MetaPackage(NIMBA::Factory factory, NIMBA::Package parent);          \
  TRAMEL_EXPORT void staticUpdate##Pkg##MetaPackage(NIMBA::Factory factory);                                 \
  TRAMEL_EXPORT void staticDestroy##Pkg##MetaPackage(NIMBA::Factory factory, NIMBA::Package parent);         \
  TRAMEL_EXPORT NIMBA::NSInterface::PackageIntf** staticInitialize##Pkg##Meta();                             \
  TRAMEL_EXPORT void staticTerminate##Pkg##Meta();                                                           \
  Pkg##_META_TYPES(TRAMEL_DECLARE_PRIMITIVE_TYPE_FUNCTIONS_)                                                \
  }

// Per primitive type: its slot (null until created), create (once), update
// and destroy (both do nothing).
#define TRAMEL_DECLARE_PRIMITIVE_TYPE_FUNCTIONS_(Name)                                            \
  TRAMEL_EXPORT NIMBA::NSInterface::PrimitiveTypeIntf** staticGet##Name##Meta();                  \
  TRAMEL_EXPORT void staticCreate##Name##Meta(NIMBA::Factory factory, NIMBA::Package package);    \
  TRAMEL_EXPORT void staticUpdate##Name##Meta(NIMBA::Factory factory);                            \
  TRAMEL_EXPORT void staticDestroy##Name##Meta(NIMBA::Factory factory, NIMBA::Package package);
