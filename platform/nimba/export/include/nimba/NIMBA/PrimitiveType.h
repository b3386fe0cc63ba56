#pragma once
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/MetaIntf.h"

namespace NIMBA {

NIMBA_DECLARE_HANDLE_PAIR(PrimitiveType, NSInterface::PrimitiveTypeIntf, "src/nimba/export/include/nimba/NIMBA/PrimitiveType_h", 84)

}  // namespace NIMBA
