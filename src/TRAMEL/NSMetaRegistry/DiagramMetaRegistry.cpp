// Diagram's own properties by id.
#include "TRAMEL/NSMetaRegistry/AccessById.h"

TRAMEL_BYID_CLASS(Diagram,
                  TRAMEL_BYID_ATTRIBUTE(Diagram, getLocked, Locked),  // 1 locked
                  TRAMEL_BYID_STORED(Diagram, Owner),                 // 2 owner
                  TRAMEL_BYID_MANY(Diagram, OwnedTags)                // 3 ownedTag
)
