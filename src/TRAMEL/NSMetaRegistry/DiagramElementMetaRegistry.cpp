// DiagramElement's own properties by id.
#include "TRAMEL/NSMetaRegistry/AccessById.h"

// Answers reads and writes of DiagramElement's properties by id, one entry per property. No entry
// states its id, so the list must stay in the order of ids 1 to 9 noted beside it. isVisible also
// names its getter; Tags is the one many-valued entry here.
TRAMEL_BYID_CLASS(DiagramElement,
                  TRAMEL_BYID_ATTRIBUTE(DiagramElement, isVisible, IsVisible),  // 1 isVisible
                  TRAMEL_BYID_STORED(DiagramElement, Position),                 // 2 position
                  TRAMEL_BYID_DERIVED(DiagramElement, AbsPosition),             // 3 absPosition
                  TRAMEL_BYID_DERIVED(DiagramElement, Center),                  // 4 center
                  TRAMEL_BYID_DERIVED(DiagramElement, AbsCenter),               // 5 absCenter
                  TRAMEL_BYID_STORED(DiagramElement, Size),                     // 6 size
                  TRAMEL_BYID_MANY(DiagramElement, Tags),                       // 7 tag
                  TRAMEL_BYID_OPTIONAL(DiagramElement, Container),              // 8 container
                  TRAMEL_BYID_READ_ONLY(DiagramElement, Diagram)                // 9 diagram (derived)
)
