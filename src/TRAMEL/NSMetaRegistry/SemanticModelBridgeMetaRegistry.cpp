// SemanticModelBridge's own properties by id.
#include "TRAMEL/NSMetaRegistry/AccessById.h"

// The entries stand in id order, 1 to 3, matching the numbers noted beside them; presentation is
// an attribute entry, the others optional ones.
TRAMEL_BYID_CLASS(SemanticModelBridge,
                  TRAMEL_BYID_ATTRIBUTE(SemanticModelBridge, getPresentation, Presentation),  // 1 presentation
                  TRAMEL_BYID_OPTIONAL(SemanticModelBridge, Diagram),                         // 2 diagram
                  TRAMEL_BYID_OPTIONAL(SemanticModelBridge, GraphElement)                     // 3 graphElement
)
