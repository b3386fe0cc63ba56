// GraphEdge's own properties by id.
#include "TRAMEL/NSMetaRegistry/AccessById.h"

TRAMEL_BYID_CLASS(GraphEdge,
                  TRAMEL_BYID_STORED(GraphEdge, Path),                   // 1 path
                  TRAMEL_BYID_MANY(GraphEdge, AnchorGraphElements),      // 2 anchorGraphElement
                  TRAMEL_BYID_STORED(GraphEdge, SrcElement),             // 3 srcElement
                  TRAMEL_BYID_STORED(GraphEdge, DstElement)              // 4 dstElement
)
