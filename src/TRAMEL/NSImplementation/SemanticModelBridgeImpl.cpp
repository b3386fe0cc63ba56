// The implementation object of SemanticModelBridge.
#include "TRAMEL/NSImplementation/Implementations.h"

// ---- Attribute and reference-end accessors ------------------------------------
#include "TRAMEL/NSImplementation/Accessors.h"

namespace TRAMEL {
namespace NSInterface {

// diagram and graphElement: both are the bridge's one container, seen as a
// Diagram or as any graph element.
TRAMEL_CONTAINER_REFERENCE_ACCESSORS(SemanticModelBridge, Diagram, Diagram, castToDiagram, castToGraphElement,
                                     ::TRAMEL::SemanticModelBridgePropertyId::DIAGRAM, 458, 478,
                                     ::TRAMEL::NSImplementation::accessors::OwnerOfBridgeEnd)
TRAMEL_CONTAINER_REFERENCE_ACCESSORS(SemanticModelBridge, GraphElement, GraphElement, castToGraphElement,
                                     castToGraphElement,
                                     ::TRAMEL::SemanticModelBridgePropertyId::GRAPH_ELEMENT, 549, 569,
                                     ::TRAMEL::NSImplementation::accessors::SemanticModelOfBridgeEnd)

}  // namespace NSInterface
}  // namespace TRAMEL
// ---- end of attribute and reference-end accessors -----------------------------
