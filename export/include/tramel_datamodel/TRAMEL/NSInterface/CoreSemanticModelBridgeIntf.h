#pragma once
#include "TRAMEL/NSInterface/SemanticModelBridgeIntf.h"

namespace TRAMEL {
namespace NSInterface {

// The bridge to the core semantic model; nothing of its own.
class TRAMEL_EXPORT CoreSemanticModelBridgeIntf : public SemanticModelBridgeIntf {
  TRAMEL_ROW_CoreSemanticModelBridge(TRAMEL_INTERFACE_COMMON)
  TRAMEL_LOOKUP_PAIR(CoreSemanticModelBridge)
};

}  // namespace NSInterface
}  // namespace TRAMEL
