#pragma once
// Every handle class of the package (and so every interface class).
#include "TRAMEL/CoreSemanticModelBridge.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/Factory.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/SemanticModelBridge.h"
#include "TRAMEL/TerminalNode.h"
#include "TRAMEL/TestStubModel.h"

namespace TRAMEL {

// The conversions the package makes between classes (any handle, TRAMEL's or
// NIMBA's, as source): the object viewed as the target class in the source's
// deviant (setDeviant rule), empty with the null deviant when it is not of it.
template <class From>
GraphElement castToGraphElement(const From& from) {
  return ::NIMBA::handleCast<GraphElement>(from);
}
template <class From>
Diagram castToDiagram(const From& from) {
  return ::NIMBA::handleCast<Diagram>(from);
}
template <class From>
DiagramElement castToDiagramElement(const From& from) {
  return ::NIMBA::handleCast<DiagramElement>(from);
}

}  // namespace TRAMEL
