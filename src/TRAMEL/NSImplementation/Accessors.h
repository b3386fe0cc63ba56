#pragma once
// What the generated accessors of stored single-valued properties share
// (<X>Accessors.cpp, from tools/templates/Accessors.cpp.j2):
//   - attributes: exact comparison with the current value, so that an
//     unchanged set never takes the write state;
//   - reference ends: the refusals of a setter's value, and one policy per
//     kind of other end that attaches and releases this object there.
// Opposite ends are changed through their own only-forms or raw lists, always
// in the deviant of the call.
#include "NSTemplates/Sequences.h"
#include "TRAMEL/FailureSites.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/AttributeEquality.h"
#include "TRAMEL/PropertyIds.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/String.h"

namespace TRAMEL {
namespace NSImplementation {
namespace accessors {

using NIMBA::Deviant;

using NIMBA::kCrossModelText;

// ---------------------------------------------------------------- handles

// Two handles hold the same value when their objects are the same; their
// deviants are never compared.
template <class H>
bool sameObject(const H& a, const H& b) {
  return a.getIntf() == b.getIntf();
}

// A valid current value that is v's object.
template <class H>
bool holds(const H& current, const H& v) {
  return current.isValid() && sameObject(current, v);
}

// The object of v as NIMBA sees it (null stays null), in v's deviant.
template <class V>
NIMBA::ClassObject asClassObject(const V& v) {
  return NIMBA::ClassObject(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(v.getIntf()), v.getDeviant());
}

// The refusals of a setter's value, before anything changes: a valid value
// of another model, then a value that exists in its own deviant but not in
// the (valid) deviant of the call, where its opposite end could not be kept.
// A removed deviant is left to the lookups' own refusal.
template <class V>
void refuseValue(Deviant d, const V& v, const NIMBA::IntrospectiveMethods& end, int propertyId,
                 const sites::FailureSite& site) {
  if (!v.isValid()) return;  // asked once: neither refusal applies then
  if (d.isInDifferentModel(v.getDeviant(), &end, propertyId))
    NIMBA::Asserter::MakeAlways<NIMBA::Exception>("%s", kCrossModelText).handle(site.path, site.line, "");
  // A value bound to d itself exists there: it was just asked.
  if (v.getDeviant() != d && d.isValid() && !v.getIntf()->deviant_isValid(d))
    NIMBA::Asserter::MakeAlways<NIMBA::Exception>("%s", NIMBA::kAbsentValueText).handle(site.path, site.line, "");
}

// ---------------------------------------------------------------- opposite ends

// The opposite end is a raw list of the value (out-edges, in-edges,
// contained): this object joins or leaves it. Nothing tests beforehand
// whether it is there.
template <class Owner, class Element, NIMBA::Sequence<Element> (Owner::*List)(Deviant) const>
struct RawListEnd {
  template <class Self, class V>
  static void attach(Self& self, Deviant d, const V& v) {
    ((*v).*List)(d).push_back(self.This(d));
  }
  template <class Self, class V>
  static void release(Self& self, Deviant d, const V& old) {
    ((*old).*List)(d).remove(self.This(d));
  }
};

// GraphEdge.srcElement and dstElement: the opposite ends (the element's
// out-edges, in-edges) are views of the element's edge list, which is all
// that stores them; so the edge joins or leaves that list itself, where the
// list's raw view would find it: edits go to the list of the element's write
// record in d, the test of what it holds to its read record's. The list
// keeps a loop's edge while the edge's other end still names the element
// and the list holds it for that end. The edge's type is deduced, so that
// only the edge's own accessors, which use this end, need GraphEdge.h.
template <GraphElement (NSInterface::GraphEdgeIntf::*OtherEnd)(Deviant) const>
struct EdgeListEnd {
  typedef NSInterface::GraphElementIntf Element;
  typedef Element* (Element::*Lookup)(Deviant, const Element*) const;

  template <class Self, class V>
  static void attach(Self& self, Deviant d, const V& v) {
    auto edge = self.This(d);
    if (!heldForOtherEnd(edge, d, v.getIntf())) storedEdges(v.getIntf(), d, &Element::getWriteDeviantI).push_back(edge);
  }
  template <class Self, class V>
  static void release(Self& self, Deviant d, const V& old) {
    auto edge = self.This(d);
    if (!heldForOtherEnd(edge, d, old.getIntf()))
      storedEdges(old.getIntf(), d, &Element::getWriteDeviantI).remove(edge);
  }

 private:
  // The list of element's read or write record in d (the object itself
  // answers when it has no records, as for the raw view).
  static NIMBA::Sequence<GraphEdge> storedEdges(Element* element, Deviant d, Lookup lookup) {
    Element* record = (element->*lookup)(d, element);
    return (record ? record : element)->getEdges(d);
  }
  template <class Edge>
  static bool heldForOtherEnd(const Edge& edge, Deviant d, Element* element) {
    return ((*edge).*OtherEnd)(d).getIntf() == element &&
           storedEdges(element, d, &Element::getReadDeviantI).contains(edge);
  }
};

// GraphElement.semanticModel: the bridge takes the element as its container;
// an old bridge lets go only when it still names this element.
struct BridgeOfElementEnd {
  template <class Self, class V>
  static void attach(Self& self, Deviant d, const V& v) {
    v->setOnlyGraphElement(d, self.This(d));
  }
  template <class Self, class V>
  static void release(Self& self, Deviant d, const V& old) {
    if (old->hasGraphElement(d) && sameObject(old->getGraphElement(d), self.This(d))) old->removeOnlyGraphElement(d);
  }
};

// Diagram.owner: the bridge's diagram end, then its graph-element end (both
// the bridge's one container).
struct BridgeOfDiagramEnd {
  template <class Self, class V>
  static void attach(Self& self, Deviant d, const V& v) {
    v->setOnlyDiagram(d, self.This(d));
    v->setOnlyGraphElement(d, castToGraphElement(self.This(d)));
  }
  template <class Self, class V>
  static void release(Self& self, Deviant d, const V& old) {
    GraphElement g = castToGraphElement(self.This(d));
    if (old->hasDiagram(d) && sameObject(old->getDiagram(d), self.This(d))) old->removeOnlyDiagram(d);
    if (old->hasGraphElement(d) && sameObject(old->getGraphElement(d), g)) old->removeOnlyGraphElement(d);
  }
};

// The bridge ends share the bridge's one container, so both release it the
// same way: the old owner's semanticModel is emptied whatever it names (on a
// Diagram that is its owner field).
struct ReleaseBridgeOwner {
  template <class Self, class V>
  static void release(Self&, Deviant d, const V& old) {
    old->removeOnlySemanticModel(d);
  }
};

// SemanticModelBridge.diagram: the new diagram's owner field.
struct OwnerOfBridgeEnd : ReleaseBridgeOwner {
  template <class Self, class V>
  static void attach(Self& self, Deviant d, const V& v) {
    v->setOnlyOwner(d, self.This(d));
  }
};

// SemanticModelBridge.graphElement: the new element's semanticModel.
struct SemanticModelOfBridgeEnd : ReleaseBridgeOwner {
  template <class Self, class V>
  static void attach(Self& self, Deviant d, const V& v) {
    v->setOnlySemanticModel(d, self.This(d));
  }
};

// A composite end also takes the removed part out of the owner's containees.
template <class Self, class V>
void removeContainee(Self& self, Deviant d, const V& old) {
  self.getContaineeNIMBAs(d).remove(asClassObject(old));
}

}  // namespace accessors
}  // namespace NSImplementation
}  // namespace TRAMEL
