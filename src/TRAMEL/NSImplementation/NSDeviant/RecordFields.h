#pragma once
// The field groups of the state records, one per declaring class, each with
// the plain accessors of its stored properties (no comparison, no opposite
// end; the deviant only binds returned handles and sequences). A record
// stacks the group of its own class lowest and its superclasses' above, so
// that the fields lie in property-id order and destruction releases them in
// reverse order of declaration.
#include "TRAMEL/NSImplementation/NSDeviant/RecordSupport.h"
#include "TRAMEL/NSInterface/DiagramIntf.h"
#include "TRAMEL/NSInterface/ElementTagIntf.h"
#include "TRAMEL/NSInterface/GraphEdgeIntf.h"
#include "TRAMEL/NSInterface/SemanticModelBridgeIntf.h"

// A value field: the setter stores a copy, the getter answers one.
#define TRAMEL_RECORD_VALUE(Prop, Type, Getter)                               \
 public:                                                                      \
  void set##Prop(NIMBA::Deviant, const Type& value) override { f##Prop = value; } \
  Type Getter(NIMBA::Deviant) const override { return f##Prop; }              \
                                                                              \
 private:                                                                     \
  Type f##Prop;

// A single reference: one counted reference on the object while set.
#define TRAMEL_RECORD_REFERENCE(Prop, Handle)                                                      \
 public:                                                                                           \
  void set##Prop(NIMBA::Deviant, const ::TRAMEL::Handle& h) override { f##Prop.set(h.getIntf()); } \
  ::TRAMEL::Handle get##Prop(NIMBA::Deviant d) const override { return ::TRAMEL::Handle(f##Prop.get(), d); } \
                                                                                                   \
 private:                                                                                          \
  CountedRef<NSInterface::Handle##Intf> f##Prop;

// A many-valued end: the record's own list, handed out bound to the deviant.
#define TRAMEL_RECORD_LIST(Plural, Handle)                                                                    \
 public:                                                                                                      \
  NIMBA::Sequence< ::TRAMEL::Handle> get##Plural(NIMBA::Deviant d) override { return embeddedSequence(f##Plural, d); } \
                                                                                                              \
 private:                                                                                                     \
  NIMBA::MultiIndexImpl< ::TRAMEL::Handle> f##Plural;

namespace TRAMEL {
namespace NSImplementation {

typedef diagram::PointTemplate<double> Point;

// GraphEdge 1, 3, 4: path, srcElement, dstElement.
template <class Base>
class GraphEdgeFields : public Base {
  TRAMEL_RECORD_VALUE(Path, diagram::Path, getPath)
  TRAMEL_RECORD_REFERENCE(SrcElement, GraphElement)
  TRAMEL_RECORD_REFERENCE(DstElement, GraphElement)
};

// Diagram 1-3: locked (false at first), owner, ownedTag.
template <class Base>
class DiagramFields : public Base {
 public:
  DiagramFields() : fLocked(false) {}
  TRAMEL_RECORD_VALUE(Locked, NIMBA::Boolean, getLocked)
  TRAMEL_RECORD_REFERENCE(Owner, SemanticModelBridge)
  TRAMEL_RECORD_LIST(OwnedTags, ElementTag)
};

// GraphElement 1, 2: contained, edge.
template <class Base>
class GraphElementListFields : public Base {
  TRAMEL_RECORD_LIST(Contained, DiagramElement)
  TRAMEL_RECORD_LIST(Edges, GraphEdge)
};

// GraphElement 1, 2, 6: contained, edge, semanticModel (a Diagram keeps its
// owner in place of the semantic model).
template <class Base>
class GraphElementFields : public GraphElementListFields<Base> {
  TRAMEL_RECORD_REFERENCE(SemanticModel, SemanticModelBridge)
};

// DiagramElement 1, 2, 6, 7: isVisible, position, size, tag.
template <class Base>
class DiagramElementFields : public Base {
  TRAMEL_RECORD_VALUE(IsVisible, NIMBA::Boolean, isVisible)
  TRAMEL_RECORD_VALUE(Position, Point, getPosition)
  TRAMEL_RECORD_VALUE(Size, Point, getSize)
  TRAMEL_RECORD_LIST(Tags, ElementTag)
};

// ElementTag 1, 2: name, element.
template <class Base>
class ElementTagFields : public Base {
  TRAMEL_RECORD_VALUE(Name, NIMBA::String, getName)
  TRAMEL_RECORD_LIST(Elements, DiagramElement)
};

// SemanticModelBridge 1: presentation.
template <class Base>
class SemanticModelBridgeFields : public Base {
  TRAMEL_RECORD_VALUE(Presentation, NIMBA::String, getPresentation)
};

}  // namespace NSImplementation
}  // namespace TRAMEL
