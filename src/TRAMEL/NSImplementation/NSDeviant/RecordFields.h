#pragma once
// The field groups of the state records, one per declaring class, each with
// the plain accessors of its stored properties (no comparison, no opposite
// end; the deviant only binds returned handles and sequences). A record
// stacks the group of its own class lowest and its superclasses' above, so
// that destruction releases the fields in reverse order of declaration.
#include "TRAMEL/NSImplementation/NSDeviant/RecordSupport.h"
#include "TRAMEL/NSInterface/DiagramIntf.h"
#include "TRAMEL/NSInterface/ElementTagIntf.h"
#include "TRAMEL/NSInterface/GraphEdgeIntf.h"
#include "TRAMEL/NSInterface/SemanticModelBridgeIntf.h"

namespace TRAMEL {
namespace NSImplementation {

typedef diagram::PointTemplate<double> Point;

// GraphEdge 1, 3, 4: path, srcElement, dstElement.
template <class Base>
class GraphEdgeFields : public Base {
 public:
  void setPath(NIMBA::Deviant, const diagram::Path& path) override { fPath = path; }
  diagram::Path getPath(NIMBA::Deviant) const override { return fPath; }
  void setSrcElement(NIMBA::Deviant, const TRAMEL::GraphElement& e) override { fSrcElement.set(e.getIntf()); }
  TRAMEL::GraphElement getSrcElement(NIMBA::Deviant d) const override {
    return TRAMEL::GraphElement(fSrcElement.get(), d);
  }
  void setDstElement(NIMBA::Deviant, const TRAMEL::GraphElement& e) override { fDstElement.set(e.getIntf()); }
  TRAMEL::GraphElement getDstElement(NIMBA::Deviant d) const override {
    return TRAMEL::GraphElement(fDstElement.get(), d);
  }

 private:
  diagram::Path fPath;
  CountedRef<NSInterface::GraphElementIntf> fSrcElement;
  CountedRef<NSInterface::GraphElementIntf> fDstElement;
};

// Diagram 1-3: locked, owner, ownedTag.
template <class Base>
class DiagramFields : public Base {
 public:
  void setLocked(NIMBA::Deviant, const NIMBA::Boolean& v) override { fLocked = v; }
  NIMBA::Boolean getLocked(NIMBA::Deviant) const override { return fLocked; }
  void setOwner(NIMBA::Deviant, const TRAMEL::SemanticModelBridge& b) override { fOwner.set(b.getIntf()); }
  TRAMEL::SemanticModelBridge getOwner(NIMBA::Deviant d) const override {
    return TRAMEL::SemanticModelBridge(fOwner.get(), d);
  }
  NIMBA::Sequence<TRAMEL::ElementTag> getOwnedTags(NIMBA::Deviant d) override {
    return embeddedSequence(fOwnedTag, d);
  }

 private:
  NIMBA::Boolean fLocked = NIMBA::Boolean(false);
  CountedRef<NSInterface::SemanticModelBridgeIntf> fOwner;
  NIMBA::MultiIndexImpl<TRAMEL::ElementTag> fOwnedTag;
};

// GraphElement 1, 2: contained, edge.
template <class Base>
class GraphElementListFields : public Base {
 public:
  NIMBA::Sequence<TRAMEL::DiagramElement> getContained(NIMBA::Deviant d) override {
    return embeddedSequence(fContained, d);
  }
  NIMBA::Sequence<TRAMEL::GraphEdge> getEdges(NIMBA::Deviant d) override { return embeddedSequence(fEdge, d); }

 private:
  NIMBA::MultiIndexImpl<TRAMEL::DiagramElement> fContained;
  NIMBA::MultiIndexImpl<TRAMEL::GraphEdge> fEdge;
};

// GraphElement 1, 2, 6: contained, edge, semanticModel (a Diagram keeps its
// owner in place of the semantic model).
template <class Base>
class GraphElementFields : public GraphElementListFields<Base> {
 public:
  void setSemanticModel(NIMBA::Deviant, const TRAMEL::SemanticModelBridge& b) override {
    fSemanticModel.set(b.getIntf());
  }
  TRAMEL::SemanticModelBridge getSemanticModel(NIMBA::Deviant d) const override {
    return TRAMEL::SemanticModelBridge(fSemanticModel.get(), d);
  }

 private:
  CountedRef<NSInterface::SemanticModelBridgeIntf> fSemanticModel;
};

// DiagramElement 1, 2, 6, 7: isVisible, position, size, tag.
template <class Base>
class DiagramElementFields : public Base {
 public:
  void setIsVisible(NIMBA::Deviant, const NIMBA::Boolean& v) override { fIsVisible = v; }
  NIMBA::Boolean isVisible(NIMBA::Deviant) const override { return fIsVisible; }
  void setPosition(NIMBA::Deviant, const Point& p) override { fPosition = p; }
  Point getPosition(NIMBA::Deviant) const override { return fPosition; }
  void setSize(NIMBA::Deviant, const Point& p) override { fSize = p; }
  Point getSize(NIMBA::Deviant) const override { return fSize; }
  NIMBA::Sequence<TRAMEL::ElementTag> getTags(NIMBA::Deviant d) override { return embeddedSequence(fTag, d); }

 private:
  NIMBA::Boolean fIsVisible;
  Point fPosition;
  Point fSize;
  NIMBA::MultiIndexImpl<TRAMEL::ElementTag> fTag;
};

// ElementTag 1, 2: name, element.
template <class Base>
class ElementTagFields : public Base {
 public:
  void setName(NIMBA::Deviant, const NIMBA::String& name) override { fName = name; }
  NIMBA::String getName(NIMBA::Deviant) const override { return fName; }
  NIMBA::Sequence<TRAMEL::DiagramElement> getElements(NIMBA::Deviant d) override {
    return embeddedSequence(fElement, d);
  }

 private:
  NIMBA::String fName;
  NIMBA::MultiIndexImpl<TRAMEL::DiagramElement> fElement;
};

// SemanticModelBridge 1: presentation.
template <class Base>
class SemanticModelBridgeFields : public Base {
 public:
  void setPresentation(NIMBA::Deviant, const NIMBA::String& text) override { fPresentation = text; }
  NIMBA::String getPresentation(NIMBA::Deviant) const override { return fPresentation; }

 private:
  NIMBA::String fPresentation;
};

}  // namespace NSImplementation
}  // namespace TRAMEL
