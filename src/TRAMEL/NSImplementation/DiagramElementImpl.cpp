// The many-valued ends of the abstract class DiagramElement, which its
// interface defines for every diagram element.
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

// tag: the tags' element lists follow.
TRAMEL_STORED_MANY_VALUED_END(DiagramElement, Tags, ElementTag, ::TRAMEL::DiagramElementPropertyId::TAG,
                              ElementTagIntf::sIntrospectiveMethods, ::TRAMEL::ElementTagPropertyId::ELEMENT)

}  // namespace NSInterface
}  // namespace TRAMEL
