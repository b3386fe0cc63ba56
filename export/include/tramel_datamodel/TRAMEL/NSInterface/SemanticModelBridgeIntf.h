#pragma once
#include "TRAMEL/NSInterface/InterfaceSupport.h"

namespace TRAMEL {
namespace NSInterface {

// Ties a diagram or graph element (its container) to a semantic model.
class TRAMEL_EXPORT SemanticModelBridgeIntf : public ClassObjectIntf {
  TRAMEL_ROW_SemanticModelBridge(TRAMEL_INTERFACE_COMMON)

  virtual size_t getObjectSize() const = 0;

  TRAMEL_OPS_REFERENCE(Diagram, Diagram)
  TRAMEL_OPS_REFERENCE(GraphElement, GraphElement)
  TRAMEL_OPS_VALUE4(Presentation, ::NIMBA::String, getPresentation)

  TRAMEL_LOOKUP_PAIR(SemanticModelBridge)
};

}  // namespace NSInterface
}  // namespace TRAMEL
