#pragma once
// What the declarations of the library's meta packages (TRAMEL and the KESTO
// and RUNE packages it refers to) name.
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
