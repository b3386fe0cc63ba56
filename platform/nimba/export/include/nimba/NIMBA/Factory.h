#pragma once
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/MetaIntf.h"

namespace NIMBA {

NIMBA_DECLARE_HANDLE_PAIR(Factory, NSInterface::FactoryIntf, "src/nimba/export/include/nimba/NIMBA/Factory_h", 84)

}  // namespace NIMBA
