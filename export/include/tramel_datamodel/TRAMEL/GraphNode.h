/*
 * Declares the node handles and their creation functions; the long form takes the same values as
 * GraphElement's.
 */
#pragma once
// Handles of graph nodes.
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/GraphNodeIntf.h"

namespace TRAMEL {

TRAMEL_ROW_GraphNode(TRAMEL_HANDLE_BEGIN)
  TRAMEL_CREATE_SHORT(GraphNode)
  TRAMEL_CREATE_LONG(GraphNode, SemanticModelBridge semanticModel, ::NIMBA::Boolean isVisible)
TRAMEL_HANDLE_END

}  // namespace TRAMEL
