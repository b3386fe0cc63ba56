/*
 * Expands the class's row macro into its handle, with a short creation form and one taking a
 * presentation.
 */
#pragma once
// Handles of semantic-model bridges.
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/SemanticModelBridgeIntf.h"

namespace TRAMEL {

TRAMEL_ROW_SemanticModelBridge(TRAMEL_HANDLE_BEGIN)
  TRAMEL_CREATE_SHORT(SemanticModelBridge)
  TRAMEL_CREATE_LONG(SemanticModelBridge, ::NIMBA::String presentation)
TRAMEL_HANDLE_END

}  // namespace TRAMEL
