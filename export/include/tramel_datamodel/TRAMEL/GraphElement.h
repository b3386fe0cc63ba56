/*
 * Declares the graph-element handles and their creation functions; the long form takes the
 * required semantic model and visibility.
 */
#pragma once
// Handles of graph elements.
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/GraphElementIntf.h"

namespace TRAMEL {

TRAMEL_ROW_GraphElement(TRAMEL_HANDLE_BEGIN)
  TRAMEL_CREATE_SHORT(GraphElement)
  TRAMEL_CREATE_LONG(GraphElement, SemanticModelBridge semanticModel, ::NIMBA::Boolean isVisible)
TRAMEL_HANDLE_END

}  // namespace TRAMEL
