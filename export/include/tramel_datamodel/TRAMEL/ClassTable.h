#pragma once
// The eleven classes of the package, described once. Every layer that repeats
// per class (interface boilerplate, handles, cast tables, name bindings,
// meta-class slots) is generated from these rows.
//
// Row: M(Name, Super, Index, HandleLine, LumoLine, Concrete)
//   Name        class name; the interface class is NSInterface::<Name>Intf,
//               the handles <Name> and Immutable<Name>
//   Super       superclass: a class of this table, or NIMBA's ClassObject /
//               FactoryObject
//   Index       position in the package (class registration and name binding order)
//   HandleLine  line of the null-reference check in the handle header
//               "export/include/tramel_datamodel/TRAMEL/<Name>_h"
//   LumoLine    line of the getLumoName default in the interface header
//               "export/include/tramel_datamodel/TRAMEL/NSInterface/<Name>Intf"
//   Concrete    1 when the class has implementation objects and state records
#define TRAMEL_ROW_TestStubModel(M) M(TestStubModel, ClassObject, 0, 90, 105, 1)
#define TRAMEL_ROW_Factory(M) M(Factory, FactoryObject, 1, 96, 116, 1)
#define TRAMEL_ROW_Diagram(M) M(Diagram, GraphNode, 2, 94, 107, 1)
#define TRAMEL_ROW_DiagramElement(M) M(DiagramElement, ClassObject, 3, 93, 106, 0)
#define TRAMEL_ROW_GraphElement(M) M(GraphElement, DiagramElement, 4, 94, 107, 1)
#define TRAMEL_ROW_GraphEdge(M) M(GraphEdge, GraphElement, 5, 95, 108, 1)
#define TRAMEL_ROW_GraphNode(M) M(GraphNode, GraphElement, 6, 94, 107, 1)
#define TRAMEL_ROW_TerminalNode(M) M(TerminalNode, GraphNode, 7, 94, 107, 1)
#define TRAMEL_ROW_SemanticModelBridge(M) M(SemanticModelBridge, ClassObject, 8, 92, 105, 1)
#define TRAMEL_ROW_CoreSemanticModelBridge(M) M(CoreSemanticModelBridge, SemanticModelBridge, 9, 92, 105, 1)
#define TRAMEL_ROW_ElementTag(M) M(ElementTag, ClassObject, 10, 92, 105, 1)

// All rows in package-index order.
#define TRAMEL_CLASSES(M)            \
  TRAMEL_ROW_TestStubModel(M)        \
  TRAMEL_ROW_Factory(M)              \
  TRAMEL_ROW_Diagram(M)              \
  TRAMEL_ROW_DiagramElement(M)       \
  TRAMEL_ROW_GraphElement(M)         \
  TRAMEL_ROW_GraphEdge(M)            \
  TRAMEL_ROW_GraphNode(M)            \
  TRAMEL_ROW_TerminalNode(M)         \
  TRAMEL_ROW_SemanticModelBridge(M)  \
  TRAMEL_ROW_CoreSemanticModelBridge(M) \
  TRAMEL_ROW_ElementTag(M)

#define TRAMEL_CLASS_COUNT 11

// The interface levels of each class, root first, for the operations that an
// implementation object answers once per level (the state-lookup pairs):
// M(Level) for NIMBA's ObjectIntf, ClassObjectIntf (and FactoryObjectIntf for
// the Factory), then each package level down to the class itself. Kept in
// step with the Super column; ClassTable.cpp checks it.
#define TRAMEL_LEVELS_ClassObject(M) M(::NIMBA::NSInterface::ObjectIntf) M(::NIMBA::NSInterface::ClassObjectIntf)
#define TRAMEL_LEVELS_FactoryObject(M) TRAMEL_LEVELS_ClassObject(M) M(::NIMBA::NSInterface::FactoryObjectIntf)
#define TRAMEL_LEVELS_TestStubModel(M) TRAMEL_LEVELS_ClassObject(M) M(::TRAMEL::NSInterface::TestStubModelIntf)
#define TRAMEL_LEVELS_Factory(M) TRAMEL_LEVELS_FactoryObject(M) M(::TRAMEL::NSInterface::FactoryIntf)
#define TRAMEL_LEVELS_DiagramElement(M) TRAMEL_LEVELS_ClassObject(M) M(::TRAMEL::NSInterface::DiagramElementIntf)
#define TRAMEL_LEVELS_GraphElement(M) TRAMEL_LEVELS_DiagramElement(M) M(::TRAMEL::NSInterface::GraphElementIntf)
#define TRAMEL_LEVELS_GraphNode(M) TRAMEL_LEVELS_GraphElement(M) M(::TRAMEL::NSInterface::GraphNodeIntf)
#define TRAMEL_LEVELS_Diagram(M) TRAMEL_LEVELS_GraphNode(M) M(::TRAMEL::NSInterface::DiagramIntf)
#define TRAMEL_LEVELS_TerminalNode(M) TRAMEL_LEVELS_GraphNode(M) M(::TRAMEL::NSInterface::TerminalNodeIntf)
#define TRAMEL_LEVELS_GraphEdge(M) TRAMEL_LEVELS_GraphElement(M) M(::TRAMEL::NSInterface::GraphEdgeIntf)
#define TRAMEL_LEVELS_SemanticModelBridge(M) TRAMEL_LEVELS_ClassObject(M) M(::TRAMEL::NSInterface::SemanticModelBridgeIntf)
#define TRAMEL_LEVELS_CoreSemanticModelBridge(M) \
  TRAMEL_LEVELS_SemanticModelBridge(M) M(::TRAMEL::NSInterface::CoreSemanticModelBridgeIntf)
#define TRAMEL_LEVELS_ElementTag(M) TRAMEL_LEVELS_ClassObject(M) M(::TRAMEL::NSInterface::ElementTagIntf)

// Source paths used in failure texts, derived from the class name.
#define TRAMEL_HANDLE_HEADER_PATH(Name) "export/include/tramel_datamodel/TRAMEL/" #Name "_h"
#define TRAMEL_INTF_HEADER_PATH(Name) "export/include/tramel_datamodel/TRAMEL/NSInterface/" #Name "Intf"
#define TRAMEL_IMPL_SOURCE_PATH(Name) "TRAMEL/NSImplementation/" #Name "Impl"
#define TRAMEL_HAND_SOURCE_PATH(Name) "TRAMEL/NSHandMaintained/" #Name "ImplHand"
#define TRAMEL_DEVIANT_SOURCE_PATH(Name) "TRAMEL/NSImplementation/NSDeviant/" #Name "DeviantImpl"
