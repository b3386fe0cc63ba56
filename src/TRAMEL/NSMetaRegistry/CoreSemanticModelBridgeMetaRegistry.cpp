// CoreSemanticModelBridge declares no properties: its record serves no id (SemanticModelBridge's record serves the inherited ones).
#include "TRAMEL/NSMetaRegistry/AccessById.h"

TRAMEL_BYID_CLASS(CoreSemanticModelBridge)
