#pragma once
// Handles of core semantic-model bridges.
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/CoreSemanticModelBridgeIntf.h"

namespace TRAMEL {

TRAMEL_ROW_CoreSemanticModelBridge(TRAMEL_HANDLE_BEGIN)
  TRAMEL_CREATE_SHORT(CoreSemanticModelBridge)
  TRAMEL_CREATE_LONG(CoreSemanticModelBridge, ::NIMBA::String presentation)
TRAMEL_HANDLE_END

}  // namespace TRAMEL
