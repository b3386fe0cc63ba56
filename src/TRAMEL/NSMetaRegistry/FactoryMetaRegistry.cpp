// Factory declares no properties: its record serves no id.
#include "TRAMEL/NSMetaRegistry/AccessById.h"

TRAMEL_BYID_CLASS(Factory)
