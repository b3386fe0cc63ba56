// The implementation object of ElementTag.
#include "TRAMEL/NSImplementation/Implementations.h"

// ---- Many-valued ends ---------------------------------------------------------
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

// element: the elements' tag lists follow.
TRAMEL_STORED_MANY_VALUED_END(ElementTag, Elements, DiagramElement, ::TRAMEL::ElementTagPropertyId::ELEMENT,
                              DiagramElementIntf::sIntrospectiveMethods, ::TRAMEL::DiagramElementPropertyId::TAG)

}  // namespace NSInterface
}  // namespace TRAMEL
// ---- end of many-valued ends ----------------------------------------------------
