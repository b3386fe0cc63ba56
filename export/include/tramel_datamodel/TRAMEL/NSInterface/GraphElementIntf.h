#pragma once
#include "TRAMEL/NSInterface/DiagramElementIntf.h"

namespace KESTO {
class Font;
}

namespace TRAMEL {
namespace NSInterface {

// A diagram element that contains others, anchors edges and has a semantic model.
class TRAMEL_EXPORT GraphElementIntf : public DiagramElementIntf {
  TRAMEL_ROW_GraphElement(TRAMEL_INTERFACE_COMMON)
  TRAMEL_OVERRIDE_CONTAINEES

  // Derived edge views.
  TRAMEL_OPS_MANY(OutEdges, GraphEdge)
  TRAMEL_OPS_MANY(InEdges, GraphEdge)

  // Derived font.
  virtual void setFont(::NIMBA::Deviant d, const ::KESTO::Font& value);
  virtual ::KESTO::Font getFont(::NIMBA::Deviant d) const;
  virtual void setOnlyFont(::NIMBA::Deviant d, const ::KESTO::Font& value);

  TRAMEL_OPS_MANY(Contained, DiagramElement)
  TRAMEL_OPS_MANY(Edges, GraphEdge)
  TRAMEL_OPS_REFERENCE(SemanticModel, SemanticModelBridge)

  TRAMEL_LOOKUP_PAIR(GraphElement)
};

}  // namespace NSInterface
}  // namespace TRAMEL
