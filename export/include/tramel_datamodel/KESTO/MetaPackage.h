#pragma once
// The KESTO meta package that the TRAMEL schema refers to: its package
// record, its five primitive types and its package-level functions.
#include "KESTO/TypeIndex.h"
#include "TRAMEL/Export.h"
#include "nimba/NIMBA/Fwd.h"
#include "nimba/NIMBA/Introspection.h"

namespace NIMBA {
class Factory;
class Package;
namespace NSInterface {
class PackageIntf;
class PrimitiveTypeIntf;
}  // namespace NSInterface
}  // namespace NIMBA

// The value types of a package, in class-index order: T(name).
#define KESTO_META_TYPES(T) T(TextHAlign) T(TextVAlign) T(InterpretMode) T(Color) T(Font)
#define RUNE_META_TYPES(T) T(DPoint) T(Path) T(DRect)

// The package-level functions of a referenced meta package Pkg.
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

namespace KESTO {
TRAMEL_DECLARE_META_PACKAGE_FAMILY(KESTO)
}  // namespace KESTO
