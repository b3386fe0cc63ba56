#pragma once
// Handles of diagram elements (abstract: the objects are of its subclasses).
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/DiagramElementIntf.h"

namespace TRAMEL {

TRAMEL_ROW_DiagramElement(TRAMEL_HANDLE_BEGIN)

TRAMEL_HANDLE_END

}  // namespace TRAMEL
