#pragma once
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/MetaIntf.h"

namespace NIMBA {

NIMBA_DECLARE_HANDLE_PAIR(Package, NSInterface::PackageIntf, "src/nimba/export/include/nimba/NIMBA/MPackage_h", 84)

}  // namespace NIMBA
