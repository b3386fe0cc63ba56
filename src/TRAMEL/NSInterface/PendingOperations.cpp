// Placeholder bodies of the accessors and hand-written operations (see
// PendingOperations.h); one line per declaration of the interface headers.
#include "TRAMEL/NSInterface/PendingOperations.h"

#include "kesto/KESTO/Font.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/String.h"
#include "TRAMEL/Handles.h"

#if __has_include("nimba/NIMBA/Sequence.h")
#include "nimba/NIMBA/Sequence.h"
#define TRAMEL_HAVE_SEQUENCE 1
#else
#define TRAMEL_HAVE_SEQUENCE 0
#endif

namespace TRAMEL {
namespace NSInterface {

// DiagramElement
TRAMEL_WEAK ::NIMBA::String DiagramElementIntf::joinTags(::NIMBA::Deviant, ::NIMBA::String) const {
  TRAMEL_PENDING(DiagramElement, joinTags);
}
TRAMEL_WEAK ::NIMBA::Boolean DiagramElementIntf::setAllTagsTo(::NIMBA::Deviant, ::NIMBA::String, ::NIMBA::String) {
  TRAMEL_PENDING(DiagramElement, setAllTagsTo);
}
#define TRAMEL_PENDING_DERIVED_POINT_(Prop)                                                                   \
  TRAMEL_WEAK void DiagramElementIntf::set##Prop(::NIMBA::Deviant, const diagram::DPoint&) {                 \
    TRAMEL_PENDING(DiagramElement, set##Prop);                                                                \
  }                                                                                                           \
  TRAMEL_WEAK diagram::DPoint DiagramElementIntf::get##Prop(::NIMBA::Deviant) const {                         \
    TRAMEL_PENDING(DiagramElement, get##Prop);                                                                \
  }                                                                                                           \
  TRAMEL_WEAK void DiagramElementIntf::setOnly##Prop(::NIMBA::Deviant, const diagram::DPoint&) {             \
    TRAMEL_PENDING(DiagramElement, setOnly##Prop);                                                            \
  }
TRAMEL_PENDING_DERIVED_POINT_(AbsPosition)
TRAMEL_PENDING_DERIVED_POINT_(Center)
TRAMEL_PENDING_DERIVED_POINT_(AbsCenter)
TRAMEL_PENDING_REFERENCE(DiagramElement, Container, GraphElement)
TRAMEL_WEAK bool DiagramElementIntf::hasDiagram(::NIMBA::Deviant) const { TRAMEL_PENDING(DiagramElement, hasDiagram); }
TRAMEL_WEAK void DiagramElementIntf::removeDiagram(::NIMBA::Deviant) { TRAMEL_PENDING(DiagramElement, removeDiagram); }
TRAMEL_WEAK ::TRAMEL::Diagram DiagramElementIntf::getDiagram(::NIMBA::Deviant) const {
  TRAMEL_PENDING(DiagramElement, getDiagram);
}
TRAMEL_WEAK void DiagramElementIntf::removeOnlyDiagram(::NIMBA::Deviant) {
  TRAMEL_PENDING(DiagramElement, removeOnlyDiagram);
}
TRAMEL_PENDING_VALUE4(DiagramElement, IsVisible, ::NIMBA::Boolean, isVisible)
TRAMEL_PENDING_VALUE6(DiagramElement, Position, diagram::DPoint)
TRAMEL_PENDING_VALUE6(DiagramElement, Size, diagram::DPoint)

// GraphElement
TRAMEL_WEAK void GraphElementIntf::setFont(::NIMBA::Deviant, const ::KESTO::Font&) {
  TRAMEL_PENDING(GraphElement, setFont);
}
TRAMEL_WEAK ::KESTO::Font GraphElementIntf::getFont(::NIMBA::Deviant) const { TRAMEL_PENDING(GraphElement, getFont); }
TRAMEL_WEAK void GraphElementIntf::setOnlyFont(::NIMBA::Deviant, const ::KESTO::Font&) {
  TRAMEL_PENDING(GraphElement, setOnlyFont);
}
TRAMEL_PENDING_REFERENCE(GraphElement, SemanticModel, SemanticModelBridge)

// Diagram
TRAMEL_PENDING_REFERENCE(Diagram, SemanticModel, SemanticModelBridge)
TRAMEL_WEAK ::NIMBA::String DiagramIntf::getFullName(::NIMBA::Deviant) const { TRAMEL_PENDING(Diagram, getFullName); }
TRAMEL_WEAK ::NIMBA::String DiagramIntf::getName(::NIMBA::Deviant) const { TRAMEL_PENDING(Diagram, getName); }
TRAMEL_PENDING_VALUE4(Diagram, Locked, ::NIMBA::Boolean, getLocked)
TRAMEL_PENDING_REFERENCE(Diagram, Owner, SemanticModelBridge)

// GraphEdge
TRAMEL_WEAK ::NIMBA::Boolean GraphEdgeIntf::connect(::NIMBA::Deviant, ::TRAMEL::GraphElement, ::TRAMEL::GraphElement) {
  TRAMEL_PENDING(GraphEdge, connect);
}
TRAMEL_WEAK void GraphEdgeIntf::disconnect(::NIMBA::Deviant) { TRAMEL_PENDING(GraphEdge, disconnect); }
TRAMEL_WEAK void GraphEdgeIntf::route(::NIMBA::Deviant) { TRAMEL_PENDING(GraphEdge, route); }
TRAMEL_PENDING_VALUE6(GraphEdge, Path, diagram::Path)
TRAMEL_PENDING_REFERENCE(GraphEdge, SrcElement, GraphElement)
TRAMEL_PENDING_REFERENCE(GraphEdge, DstElement, GraphElement)

// ElementTag
TRAMEL_PENDING_VALUE4(ElementTag, Name, ::NIMBA::String, getName)

// SemanticModelBridge
TRAMEL_PENDING_REFERENCE(SemanticModelBridge, Diagram, Diagram)
TRAMEL_PENDING_REFERENCE(SemanticModelBridge, GraphElement, GraphElement)
TRAMEL_PENDING_VALUE4(SemanticModelBridge, Presentation, ::NIMBA::String, getPresentation)

// The many-valued ends and containee views need the sequence handles.
#if TRAMEL_HAVE_SEQUENCE
TRAMEL_PENDING_MANY(DiagramElement, Tags, ElementTag)
TRAMEL_PENDING_CONTAINEES(GraphElement)
TRAMEL_PENDING_MANY(GraphElement, OutEdges, GraphEdge)
TRAMEL_PENDING_MANY(GraphElement, InEdges, GraphEdge)
TRAMEL_PENDING_MANY(GraphElement, Contained, DiagramElement)
TRAMEL_PENDING_MANY(GraphElement, Edges, GraphEdge)
TRAMEL_PENDING_CONTAINEES(Diagram)
TRAMEL_PENDING_MANY(Diagram, OwnedTags, ElementTag)
TRAMEL_PENDING_MANY(GraphEdge, AnchorGraphElements, GraphElement)
TRAMEL_PENDING_MANY(ElementTag, Elements, DiagramElement)
#endif

}  // namespace NSInterface
}  // namespace TRAMEL

namespace TRAMEL {
namespace NSInterface {
TRAMEL_WEAK FactoryIntf* FactoryIntf::createNewFactory(::NIMBA::Model) { TRAMEL_PENDING(Factory, createNewFactory); }
}  // namespace NSInterface
}  // namespace TRAMEL
