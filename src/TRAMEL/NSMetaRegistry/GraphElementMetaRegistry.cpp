// GraphElement's own properties by id; also serves them for every subclass (a Diagram answers semanticModel with its owner).
#include "TRAMEL/NSMetaRegistry/AccessById.h"

TRAMEL_BYID_CLASS(GraphElement,
                  TRAMEL_BYID_MANY(GraphElement, Contained),          // 1 contained
                  TRAMEL_BYID_MANY(GraphElement, Edges),              // 2 edge
                  TRAMEL_BYID_MANY(GraphElement, OutEdges),           // 3 outEdge
                  TRAMEL_BYID_MANY(GraphElement, InEdges),            // 4 inEdge
                  TRAMEL_BYID_DERIVED(GraphElement, Font),            // 5 font (derived)
                  TRAMEL_BYID_STORED(GraphElement, SemanticModel)     // 6 semanticModel
)
