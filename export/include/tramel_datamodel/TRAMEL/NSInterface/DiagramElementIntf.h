#pragma once
#include "TRAMEL/NSInterface/InterfaceSupport.h"

namespace TRAMEL {
namespace NSInterface {

// The abstract root of the diagram elements: visibility, placement, tags and
// the container chain. No implementation object or state record of its own.
class TRAMEL_EXPORT DiagramElementIntf : public ClassObjectIntf {
  TRAMEL_ROW_DiagramElement(TRAMEL_INTERFACE_COMMON)

  virtual size_t getObjectSize() const = 0;

  // Hand-written tag operations.
  virtual ::NIMBA::String joinTags(::NIMBA::Deviant d, ::NIMBA::String separator) const;
  virtual ::NIMBA::Boolean setAllTagsTo(::NIMBA::Deviant d, ::NIMBA::String a, ::NIMBA::String b);

  // Derived points.
  virtual void setAbsPosition(::NIMBA::Deviant d, const diagram::DPoint& value);
  virtual diagram::DPoint getAbsPosition(::NIMBA::Deviant d) const;
  virtual void setOnlyAbsPosition(::NIMBA::Deviant d, const diagram::DPoint& value);
  virtual void setCenter(::NIMBA::Deviant d, const diagram::DPoint& value);
  virtual diagram::DPoint getCenter(::NIMBA::Deviant d) const;
  virtual void setOnlyCenter(::NIMBA::Deviant d, const diagram::DPoint& value);
  virtual void setAbsCenter(::NIMBA::Deviant d, const diagram::DPoint& value);
  virtual diagram::DPoint getAbsCenter(::NIMBA::Deviant d) const;
  virtual void setOnlyAbsCenter(::NIMBA::Deviant d, const diagram::DPoint& value);

  TRAMEL_OPS_REFERENCE(Container, GraphElement)

  // The enclosing diagram, derived from the container chain.
  virtual bool hasDiagram(::NIMBA::Deviant d) const;
  virtual void removeDiagram(::NIMBA::Deviant d);
  virtual ::TRAMEL::Diagram getDiagram(::NIMBA::Deviant d) const;
  virtual void removeOnlyDiagram(::NIMBA::Deviant d);

  TRAMEL_OPS_VALUE4(IsVisible, ::NIMBA::Boolean, isVisible)
  TRAMEL_OPS_VALUE6(Position, diagram::DPoint)
  TRAMEL_OPS_VALUE6(Size, diagram::DPoint)
  TRAMEL_OPS_MANY(Tags, ElementTag)

  TRAMEL_LOOKUP_PAIR(DiagramElement)
};

}  // namespace NSInterface
}  // namespace TRAMEL
