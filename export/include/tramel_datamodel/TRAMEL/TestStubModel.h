#pragma once
// Handles of test stub models (no properties, so no long creation form).
#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSInterface/TestStubModelIntf.h"

namespace TRAMEL {

TRAMEL_ROW_TestStubModel(TRAMEL_HANDLE_BEGIN)
  TRAMEL_CREATE_SHORT(TestStubModel)
TRAMEL_HANDLE_END

}  // namespace TRAMEL
