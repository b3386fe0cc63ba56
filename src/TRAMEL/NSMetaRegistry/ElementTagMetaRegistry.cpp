// ElementTag's own properties by id.
#include "TRAMEL/NSMetaRegistry/AccessById.h"

TRAMEL_BYID_CLASS(ElementTag,
                  TRAMEL_BYID_ATTRIBUTE(ElementTag, getName, Name),  // 1 name
                  TRAMEL_BYID_MANY(ElementTag, Elements)             // 2 element
)
