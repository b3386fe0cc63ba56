#pragma once
// Handles of element tags.
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/ElementTagIntf.h"

namespace TRAMEL {

TRAMEL_ROW_ElementTag(TRAMEL_HANDLE_BEGIN)
  TRAMEL_CREATE_SHORT(ElementTag)
  TRAMEL_CREATE_LONG(ElementTag, ::NIMBA::String name)
TRAMEL_HANDLE_END

}  // namespace TRAMEL
