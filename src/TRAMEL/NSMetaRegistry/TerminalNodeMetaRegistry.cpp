// TerminalNode declares no properties: its record serves no id (the records of its superclasses serve the inherited ones).
#include "TRAMEL/NSMetaRegistry/AccessById.h"

TRAMEL_BYID_CLASS(TerminalNode)
