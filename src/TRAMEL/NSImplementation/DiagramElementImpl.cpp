// The operations of the abstract class DiagramElement that its interface
// defines for every diagram element.
#include "TRAMEL/ClassTable.h"
#include "TRAMEL/NSImplementation/Accessors.h"

namespace TRAMEL {
namespace NSInterface {

// ---- Attribute and reference-end accessors ----------------------------------
// container: the element's NIMBA container; the container's raw contained
// list follows.
typedef ::TRAMEL::NSImplementation::accessors::RawListEnd<
    GraphElementIntf, ::TRAMEL::DiagramElement, &GraphElementIntf::getContainedWithoutAssociation>
    ContainedListEnd;
TRAMEL_CONTAINER_REFERENCE_ACCESSORS(DiagramElement, Container, GraphElement, castToGraphElement, castToGraphElement,
                                     ::TRAMEL::DiagramElementPropertyId::CONTAINER, 118, 138, ContainedListEnd)
// ---- end of attribute and reference-end accessors ----------------------------

}  // namespace NSInterface
}  // namespace TRAMEL

// ---- Many-valued ends ---------------------------------------------------------
#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

namespace TRAMEL {
namespace NSInterface {

// tag: the tags' element lists follow.
TRAMEL_STORED_MANY_VALUED_END(DiagramElement, Tags, ElementTag, ::TRAMEL::DiagramElementPropertyId::TAG,
                              ElementTagIntf::sIntrospectiveMethods, ::TRAMEL::ElementTagPropertyId::ELEMENT)

}  // namespace NSInterface
}  // namespace TRAMEL
// ---- end of many-valued ends ----------------------------------------------------
