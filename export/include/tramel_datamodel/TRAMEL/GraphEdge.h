/*
 * Declares the edge handles and their creation functions; the long form takes both end elements,
 * the semantic model and visibility.
 */
#pragma once
// Handles of graph edges.
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/GraphEdgeIntf.h"

namespace TRAMEL {

TRAMEL_ROW_GraphEdge(TRAMEL_HANDLE_BEGIN)
  TRAMEL_CREATE_SHORT(GraphEdge)
  TRAMEL_CREATE_LONG(GraphEdge, GraphElement srcElement, GraphElement dstElement, SemanticModelBridge semanticModel,
                     ::NIMBA::Boolean isVisible)
TRAMEL_HANDLE_END

}  // namespace TRAMEL
