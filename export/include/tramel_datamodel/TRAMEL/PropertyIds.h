/*
 * Turns lists of property rows into compile-time ids. Each list macro receives a macro P and
 * applies it to its rows, so an expansion picks the columns it needs; the enumerations below keep
 * only the ID column and discard the rest unread. Row order alone fixes the ids, so inserting,
 * removing or moving a row renumbers the rows after it. Class indices are produced in the same way
 * from TRAMEL_CLASSES. The helper macros are undefined at the end, while the list macros stay
 * defined for includers.
 */
#pragma once
// The TRAMEL schema, written once: the own properties of each class in
// property-id order (the classes themselves, their superclasses and order are
// the rows of TRAMEL/ClassTable.h). The property-id enumerations below and the
// meta-registry data (property descriptions, property arrays, superclass
// lists) are all expanded from these lists.
#include <cstdint>

#include "TRAMEL/ClassTable.h"

// P(class, ID, name, (type package, type), lower, upper, kind, association,
//   (opposite), (redefines), (subsets), default literal)
// kind: 0 or R (read-only) | D (derived) | U (derived union) | C (composite);
// every property is also flagged 0x20, and multi-valued exactly when upper is
// not 1 (MANY = unbounded). A reference is (package, class, property id), or
// (NONE,,) for none.
#define TRAMEL_SCHEMA_PROPERTIES_TestStubModel(P)
// An empty list keeps the name defined, so code that pastes a class name onto
// TRAMEL_SCHEMA_PROPERTIES_ expands to nothing here. Inherited properties are not repeated in a
// subclass's list.
#define TRAMEL_SCHEMA_PROPERTIES_Factory(P)
#define TRAMEL_SCHEMA_PROPERTIES_GraphNode(P)
#define TRAMEL_SCHEMA_PROPERTIES_TerminalNode(P)
#define TRAMEL_SCHEMA_PROPERTIES_CoreSemanticModelBridge(P)

// Ids: LOCKED 1, OWNER 2, OWNED_TAG 3. OWNER narrows the inherited SEMANTIC_MODEL, and its
// opposite is the bridge's DIAGRAM, not GRAPH_ELEMENT. OWNED_TAG is composite and has no opposite,
// unlike the inherited TAG, which only refers to tags.
#define TRAMEL_SCHEMA_PROPERTIES_Diagram(P)                                                              \
  P(Diagram, LOCKED, locked, (NIMBA, NIMBA_BOOLEAN), 1, 1, 0, nullptr, (NONE, , ), (NONE, , ), (NONE, , ), \
    "false")                                                                                            \
  P(Diagram, OWNER, owner, (TRAMEL, SemanticModelBridge), 1, 1, C, "A_diagram_owner",                     \
    (TRAMEL, SemanticModelBridge, DIAGRAM), (TRAMEL, GraphElement, SEMANTIC_MODEL),                        \
    (NIMBA, NIMBA_CLASS_OBJECT, CLASS_OBJECT_CONTAINED), "")                                              \
  P(Diagram, OWNED_TAG, ownedTag, (TRAMEL, ElementTag), 0, MANY, C, "A_implicit_Diagram_ElementTag_ownedTag", \
    (NONE, , ), (NONE, , ), (NIMBA, NIMBA_CLASS_OBJECT, CLASS_OBJECT_CONTAINED), "")

// Ids run from IS_VISIBLE 1 to DIAGRAM 9. Of the points, only POSITION and SIZE are not derived.
// CONTAINER is the plain end of its association; the composite flag sits on its opposite,
// CONTAINED. DIAGRAM is read-only and has no opposite.
#define TRAMEL_SCHEMA_PROPERTIES_DiagramElement(P)                                                               \
  P(DiagramElement, IS_VISIBLE, isVisible, (NIMBA, NIMBA_BOOLEAN), 1, 1, 0, nullptr, (NONE, , ), (NONE, , ),       \
    (NONE, , ), "")                                                                                             \
  P(DiagramElement, POSITION, position, (RUNE, DPoint), 1, 1, 0, nullptr, (NONE, , ), (NONE, , ), (NONE, , ), "")   \
  P(DiagramElement, ABS_POSITION, absPosition, (RUNE, DPoint), 1, 1, D, nullptr, (NONE, , ), (NONE, , ),           \
    (NONE, , ), "")                                                                                             \
  P(DiagramElement, CENTER, center, (RUNE, DPoint), 1, 1, D, nullptr, (NONE, , ), (NONE, , ), (NONE, , ), "")       \
  P(DiagramElement, ABS_CENTER, absCenter, (RUNE, DPoint), 1, 1, D, nullptr, (NONE, , ), (NONE, , ), (NONE, , ),   \
    "")                                                                                                         \
  P(DiagramElement, SIZE, size, (RUNE, DPoint), 1, 1, 0, nullptr, (NONE, , ), (NONE, , ), (NONE, , ), "")           \
  P(DiagramElement, TAG, tag, (TRAMEL, ElementTag), 0, MANY, 0, "A_element_tag", (TRAMEL, ElementTag, ELEMENT),    \
    (NONE, , ), (NONE, , ), "")                                                                                 \
  P(DiagramElement, CONTAINER, container, (TRAMEL, GraphElement), 0, 1, 0, "A_container_contained",               \
    (TRAMEL, GraphElement, CONTAINED), (NONE, , ), (NIMBA, NIMBA_CLASS_OBJECT, CLASS_OBJECT_CONTAINER), "")       \
  P(DiagramElement, DIAGRAM, diagram, (TRAMEL, Diagram), 0, 1, R | D, "A_implicit_DiagramElement_Diagram_diagram", \
    (NONE, , ), (NONE, , ), (NONE, , ), "")

// OUT_EDGE and IN_EDGE both subset the read-only EDGE. By these rows an edge from A to B is in A's
// outEdge and B's inEdge, and so in the edge property of both.
#define TRAMEL_SCHEMA_PROPERTIES_GraphElement(P)                                                                \
  P(GraphElement, CONTAINED, contained, (TRAMEL, DiagramElement), 0, MANY, C, "A_container_contained",            \
    (TRAMEL, DiagramElement, CONTAINER), (NONE, , ), (NIMBA, NIMBA_CLASS_OBJECT, CLASS_OBJECT_CONTAINED), "")     \
  P(GraphElement, EDGE, edge, (TRAMEL, GraphEdge), 0, MANY, R, "A_edge_anchorGraphElement",                       \
    (TRAMEL, GraphEdge, ANCHOR_GRAPH_ELEMENT), (NONE, , ), (NONE, , ), "")                                       \
  P(GraphElement, OUT_EDGE, outEdge, (TRAMEL, GraphEdge), 0, MANY, D, "A_outEdge_srcElement",                     \
    (TRAMEL, GraphEdge, SRC_ELEMENT), (NONE, , ), (TRAMEL, GraphElement, EDGE), "")                              \
  P(GraphElement, IN_EDGE, inEdge, (TRAMEL, GraphEdge), 0, MANY, D, "A_inEdge_dstElement",                        \
    (TRAMEL, GraphEdge, DST_ELEMENT), (NONE, , ), (TRAMEL, GraphElement, EDGE), "")                              \
  P(GraphElement, FONT, font, (KESTO, Font), 1, 1, D, nullptr, (NONE, , ), (NONE, , ), (NONE, , ), "")             \
  P(GraphElement, SEMANTIC_MODEL, semanticModel, (TRAMEL, SemanticModelBridge), 1, 1, C,                          \
    "A_graphElement_semanticModel", (TRAMEL, SemanticModelBridge, GRAPH_ELEMENT), (NONE, , ),                     \
    (NIMBA, NIMBA_CLASS_OBJECT, CLASS_OBJECT_CONTAINED), "")

// ANCHOR_GRAPH_ELEMENT is the derived union of the two ends that subset it: one source plus one
// destination gives its bounds 2, 2. Its upper bound is not 1, so it counts as multi-valued
// although it is bounded.
#define TRAMEL_SCHEMA_PROPERTIES_GraphEdge(P)                                                                   \
  P(GraphEdge, PATH, path, (RUNE, Path), 1, 1, 0, nullptr, (NONE, , ), (NONE, , ), (NONE, , ), "")                 \
  P(GraphEdge, ANCHOR_GRAPH_ELEMENT, anchorGraphElement, (TRAMEL, GraphElement), 2, 2, R | D | U,                  \
    "A_edge_anchorGraphElement", (TRAMEL, GraphElement, EDGE), (NONE, , ), (NONE, , ), "")                       \
  P(GraphEdge, SRC_ELEMENT, srcElement, (TRAMEL, GraphElement), 1, 1, 0, "A_outEdge_srcElement",                   \
    (TRAMEL, GraphElement, OUT_EDGE), (NONE, , ), (TRAMEL, GraphEdge, ANCHOR_GRAPH_ELEMENT), "")                  \
  P(GraphEdge, DST_ELEMENT, dstElement, (TRAMEL, GraphElement), 1, 1, 0, "A_inEdge_dstElement",                    \
    (TRAMEL, GraphElement, IN_EDGE), (NONE, , ), (TRAMEL, GraphEdge, ANCHOR_GRAPH_ELEMENT), "")

// DIAGRAM and GRAPH_ELEMENT are both optional and both subset the container property. Which one
// applies follows the opposite: a diagram holds its bridge through OWNER and is reached by
// DIAGRAM, while SEMANTIC_MODEL leads back to GRAPH_ELEMENT.
#define TRAMEL_SCHEMA_PROPERTIES_SemanticModelBridge(P)                                                         \
  P(SemanticModelBridge, PRESENTATION, presentation, (NIMBA, NIMBA_STRING), 1, 1, 0, nullptr, (NONE, , ),         \
    (NONE, , ), (NONE, , ), "")                                                                                 \
  P(SemanticModelBridge, DIAGRAM, diagram, (TRAMEL, Diagram), 0, 1, 0, "A_diagram_owner",                         \
    (TRAMEL, Diagram, OWNER), (NONE, , ), (NIMBA, NIMBA_CLASS_OBJECT, CLASS_OBJECT_CONTAINER), "")                \
  P(SemanticModelBridge, GRAPH_ELEMENT, graphElement, (TRAMEL, GraphElement), 0, 1, 0,                            \
    "A_graphElement_semanticModel", (TRAMEL, GraphElement, SEMANTIC_MODEL), (NONE, , ),                          \
    (NIMBA, NIMBA_CLASS_OBJECT, CLASS_OBJECT_CONTAINER), "")

// ELEMENT has lower bound 1 while its opposite TAG has 0: an element may go untagged, but the
// schema expects a tag to have an element. Both ends of an association carry the same name string,
// here A_element_tag, so rename them together.
#define TRAMEL_SCHEMA_PROPERTIES_ElementTag(P)                                                                  \
  P(ElementTag, NAME, name, (NIMBA, NIMBA_STRING), 1, 1, 0, nullptr, (NONE, , ), (NONE, , ), (NONE, , ), "")       \
  P(ElementTag, ELEMENT, element, (TRAMEL, DiagramElement), 1, MANY, 0, "A_element_tag",                          \
    (TRAMEL, DiagramElement, TAG), (NONE, , ), (NONE, , ), "")

namespace TRAMEL {

// Class indices of the TRAMEL package (its class table has 13 entries, the
// first and the last null).
namespace ClassIndex {
enum : std::uint32_t {
  // Slot 0 of the class table is its leading null, so zero can stand for no class.
  None = 0,
// Adding 1 to the row's package index skips that null: index 0 becomes slot 1.
#define TRAMEL_SCHEMA_CLASS_INDEX_(Cls, Super, Index, ...) Cls = Index + 1,
  // TableSize below relies on ElementTag having the highest index. Its slot is 11, and adding slot
  // 0 and the closing null gives 13.
  TRAMEL_CLASSES(TRAMEL_SCHEMA_CLASS_INDEX_)
#undef TRAMEL_SCHEMA_CLASS_INDEX_
  TableSize = ElementTag + 2
};
}  // namespace ClassIndex

// One enumeration per class with own properties: X + "PropertyId", ids from 1.
// The enumerators are scoped by a namespace of their own (several classes
// share property names) and reached as TRAMEL::XPropertyId::NAME.
#define TRAMEL_SCHEMA_ENUMERATOR_(Cls, ID, ...) ID,
// Each row emits its ID with a trailing comma, so END_OF_PROPERTIES follows the list without one
// of its own. It equals the property count plus one: Diagram has ids 1 to 3 and ends at 4. The
// using declaration brings only the enumeration's name into TRAMEL, not the enumerators.
#define TRAMEL_SCHEMA_PROPERTY_ENUM_(Cls)                                           \
  namespace Cls##PropertyIds {                                                      \
  enum Cls##PropertyId : unsigned int {                                             \
    NO_PROPERTY = 0,                                                                \
    TRAMEL_SCHEMA_PROPERTIES_##Cls(TRAMEL_SCHEMA_ENUMERATOR_) END_OF_PROPERTIES      \
  };                                                                                \
  }                                                                                 \
  using Cls##PropertyIds::Cls##PropertyId;

// A class whose list gains its first row needs a line here too. Numbering restarts for each class,
// so an id means something only together with its class: 2 is POSITION for DiagramElement but
// OWNER for Diagram.
TRAMEL_SCHEMA_PROPERTY_ENUM_(DiagramElement)
TRAMEL_SCHEMA_PROPERTY_ENUM_(Diagram)
TRAMEL_SCHEMA_PROPERTY_ENUM_(ElementTag)
TRAMEL_SCHEMA_PROPERTY_ENUM_(GraphElement)
TRAMEL_SCHEMA_PROPERTY_ENUM_(GraphEdge)
TRAMEL_SCHEMA_PROPERTY_ENUM_(SemanticModelBridge)

#undef TRAMEL_SCHEMA_PROPERTY_ENUM_
#undef TRAMEL_SCHEMA_ENUMERATOR_

}  // namespace TRAMEL
