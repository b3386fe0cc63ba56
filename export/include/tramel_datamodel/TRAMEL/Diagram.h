/*
 * Declares the diagram handles and their creation functions; the long form takes an owner, which
 * redefines semanticModel.
 */
#pragma once
// Handles of diagrams.
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/DiagramIntf.h"

namespace TRAMEL {

TRAMEL_ROW_Diagram(TRAMEL_HANDLE_BEGIN)
  TRAMEL_CREATE_SHORT(Diagram)
  TRAMEL_CREATE_LONG(Diagram, SemanticModelBridge owner, ::NIMBA::Boolean isVisible)
TRAMEL_HANDLE_END

}  // namespace TRAMEL
