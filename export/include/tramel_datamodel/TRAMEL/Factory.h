#pragma once
// Handles of factories (made by FactoryIntf::createNewFactory, not by creation functions).
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/FactoryIntf.h"

namespace TRAMEL {

TRAMEL_ROW_Factory(TRAMEL_HANDLE_BEGIN)

TRAMEL_HANDLE_END

}  // namespace TRAMEL
