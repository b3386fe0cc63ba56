// GraphNode declares no properties: its record serves no id (GraphElement's record serves the inherited ones).
#include "TRAMEL/NSMetaRegistry/AccessById.h"

TRAMEL_BYID_CLASS(GraphNode)
