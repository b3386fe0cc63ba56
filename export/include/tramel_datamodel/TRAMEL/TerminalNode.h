/*
 * Expands the class's row macro into its handle; the long creation form takes the semantic model
 * before visibility.
 */
#pragma once
// Handles of terminal nodes.
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/TerminalNodeIntf.h"

namespace TRAMEL {

TRAMEL_ROW_TerminalNode(TRAMEL_HANDLE_BEGIN)
  TRAMEL_CREATE_SHORT(TerminalNode)
  TRAMEL_CREATE_LONG(TerminalNode, SemanticModelBridge semanticModel, ::NIMBA::Boolean isVisible)
TRAMEL_HANDLE_END

}  // namespace TRAMEL
