#pragma once
// The destroy passes of every implementation object, written once:
//   destroy(d)                      writability check, then the two passes;
//   unlinkAssociations(d)           cuts the links to objects the object does
//                                   not own and hands the call to its parts;
//   destroyWithContents(d, top)     empties the composite ends, destroys the
//                                   parts, leaves container and object list,
//                                   and marks the object absent in d.
// A class differs only in its steps: DestroySteps<XIntf> lists them in order.
// Every step runs guarded: a NIMBA::Exception ends that step and the pass
// goes on with the next; any other exception leaves the pass.
#include <algorithm>
#include <vector>

#include "NSTemplates/Sequences.h"
#include "TRAMEL/Handles.h"
#include "TRAMEL/PropertyIds.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {
namespace destroypass {

typedef NIMBA::Deviant Deviant;
// The parts a destroyWithContents gathers; each entry holds a reference
// until the pass ends.
typedef std::vector<NIMBA::ClassObject> Collected;

template <class... Steps>
struct StepList {};

// Marks an object as in pass Pass while the guard lives; first() is false
// when it was already (a list that leads back to an object whose pass is
// running: raw contained lists can be written into a ring), and the object
// is then not entered again.
template <int Pass>
class Entering {
 public:
  explicit Entering(const void* object) {
    std::vector<const void*>& objects = running();
    fFirst = std::find(objects.begin(), objects.end(), object) == objects.end();
    if (fFirst) objects.push_back(object);
  }
  ~Entering() {
    if (fFirst) running().pop_back();
  }
  Entering(const Entering&) = delete;
  Entering& operator=(const Entering&) = delete;
  bool first() const { return fFirst; }

 private:
  static std::vector<const void*>& running() {
    static std::vector<const void*> objects;
    return objects;
  }
  bool fFirst;
};
enum { kUnlinkPass, kDestroyPass };

template <class Body>
void guarded(Body&& body) {
  try {
    body();
  } catch (const NIMBA::Exception&) {
    // The step is abandoned; the pass goes on.
  }
}

// Non-null, and the object exists in the handle's own deviant.
template <class H>
bool valid(const H& h) {
  return NIMBA::isValidObject(h);
}

// A handle of any class-object level as a NIMBA::ClassObject, same deviant.
template <class H>
NIMBA::ClassObject asClassObject(const H& h) {
  return NIMBA::ClassObject(h.getIntf(), h.getDeviant());
}

// The list's elements at this moment, in order; later edits of the list do
// not change it.
template <class T>
std::vector<T> snapshot(const NIMBA::Sequence<T>& list) {
  return NIMBA::toVector(list);
}

// The record of self in d for writing (reading), from the class's own pair.
template <class Intf>
Intf* writeState(Intf* self, const Deviant& d) {
  return self->getWriteDeviantI(d, static_cast<const Intf*>(self));
}
template <class Intf>
Intf* readState(Intf* self, const Deviant& d) {
  return self->getReadDeviantI(d, static_cast<const Intf*>(self));
}

// ------------------------------------------------------------ unlink steps
// Each: run(self, w, d), w being self's write state in d.

template <class Part>
void unlinkIfValid(const Part& part, const Deviant& d) {
  if (valid(part)) part->unlinkAssociations(d);
}
template <class T>
void unlinkEach(const NIMBA::Sequence<T>& parts, const Deviant& d) {
  if (parts.empty()) return;
  for (const T& part : snapshot(parts)) part->unlinkAssociations(d);
}

// A composite single end: the part is unlinked, the end stays set.
struct UnlinkOwner {
  template <class Intf>
  static void run(Intf*, Intf* w, const Deviant& d) {
    unlinkIfValid(w->getOwner(d), d);
  }
};
struct UnlinkSemanticModel {
  template <class Intf>
  static void run(Intf*, Intf* w, const Deviant& d) {
    unlinkIfValid(w->getSemanticModel(d), d);
  }
};

// A composite list: every part is unlinked, the list stays as it is.
struct UnlinkOwnedTags {
  template <class Intf>
  static void run(Intf*, Intf* w, const Deviant& d) {
    unlinkEach(w->getOwnedTags(d), d);
  }
};
struct UnlinkContained {
  template <class Intf>
  static void run(Intf*, Intf* w, const Deviant& d) {
    unlinkEach(w->getContained(d), d);
  }
};

struct UnlinkStereotypes {
  template <class Intf>
  static void run(Intf*, Intf* w, const Deviant& d) {
    if (!w->hasAppliedStereotypeInstances(d)) return;
    unlinkEach(w->getAppliedStereotypeInstances(d), d);
  }
};

// The link records of every object still listed are withdrawn, then the
// list is emptied (touching no opposite end).
template <class T>
void withdrawAndClear(const NIMBA::Sequence<T>& list, const NIMBA::IntrospectiveMethods* end, int propertyId,
                      const Deviant& d) {
  for (T other : NIMBA::SequenceForEachRange<T>(list)) { d.removeReferred(other.getDeviant(), end, propertyId); }
  list.clear();
}

// A many-to-many end: this object leaves the raw opposite list of every
// valid object it lists; then the records are withdrawn and the list emptied.
template <class T, class Me, class OppositeList>
void cutEach(const NIMBA::Sequence<T>& list, const Me& me, OppositeList oppositeOf,
             const NIMBA::IntrospectiveMethods* end, int propertyId, const Deviant& d) {
  if (list.empty()) return;
  for (const T& other : snapshot(list)) {
    if (valid(other)) oppositeOf(other).remove(me);
  }
  withdrawAndClear(list, end, propertyId, d);
}

// The edges attached to a graph element: an edge that ends at this element
// loses that end; then the edges' records are withdrawn and the list emptied.
struct UnlinkEdges {
  template <class Intf>
  static void run(Intf* self, Intf* w, const Deviant& d) {
    NIMBA::Sequence<GraphEdge> edges = w->getEdges(d);
    if (edges.empty()) return;
    GraphElement me = self->This(d);
    for (const GraphEdge& e : snapshot(edges)) {
      if (!valid(e)) continue;
      if (e->hasSrcElement(d) && e->getSrcElement(d) == me) e->setOnlySrcElement(d, GraphElement());
      if (e->hasDstElement(d) && e->getDstElement(d) == me) e->setOnlyDstElement(d, GraphElement());
    }
    withdrawAndClear(edges, &NSInterface::GraphElementIntf::sIntrospectiveMethods, GraphElementPropertyId::EDGE, d);
  }
};

// The element leaves its tags' element lists; a tag its elements' tag lists.
struct UnlinkTags {
  template <class Intf>
  static void run(Intf* self, Intf* w, const Deviant& d) {
    cutEach(w->getTags(d), DiagramElement(self->This(d)),
            [&](const ElementTag& t) { return t->getElementsWithoutAssociation(d); },
            &NSInterface::DiagramElementIntf::sIntrospectiveMethods, DiagramElementPropertyId::TAG, d);
  }
};
struct UnlinkElements {
  template <class Intf>
  static void run(Intf* self, Intf* w, const Deviant& d) {
    cutEach(w->getElements(d), self->This(d),
            [&](const DiagramElement& e) { return e->getTagsWithoutAssociation(d); },
            &NSInterface::ElementTagIntf::sIntrospectiveMethods, ElementTagPropertyId::ELEMENT, d);
  }
};

// An edge's own source (destination) end: the edge leaves the element's
// edge list and the stored end is emptied, with no upkeep on either side.
template <bool kSource>
struct UnlinkEdgeEnd {
  template <class Intf>
  static void run(Intf* self, Intf* w, const Deviant& d) {
    GraphElement end = kSource ? w->getSrcElement(d) : w->getDstElement(d);
    if (!valid(end)) return;
    end->getEdgesWithoutAssociation(d).remove(self->This(d));
    d.removeReferred(end.getDeviant(), &NSInterface::GraphEdgeIntf::sIntrospectiveMethods,
                     kSource ? GraphEdgePropertyId::SRC_ELEMENT : GraphEdgePropertyId::DST_ELEMENT);
    if (kSource)
      w->setSrcElement(d, GraphElement());
    else
      w->setDstElement(d, GraphElement());
  }
};
typedef UnlinkEdgeEnd<true> UnlinkSrcElement;
typedef UnlinkEdgeEnd<false> UnlinkDstElement;

// ----------------------------------------------------------- collect steps
// Each: run(self, d, parts) appends the parts of one composite end and
// empties the end.

template <class T>
void collectAndClear(const NIMBA::Sequence<T>& list, Collected& parts) {
  if (list.empty()) return;
  for (T part : NIMBA::SequenceForEachRange<T>(list)) { parts.push_back(asClassObject(part)); }
  list.clear();
}

// A composite single end: a valid part is gathered and the end emptied
// (with the upkeep of its opposite ends); otherwise the end keeps its value.
template <class EmptyEnd>
void collectAndEmpty(const SemanticModelBridge& part, EmptyEnd emptyEnd, Collected& parts) {
  if (!valid(part)) return;
  parts.push_back(asClassObject(part));
  emptyEnd();
}
struct CollectOwner {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    collectAndEmpty(self->getOwner(d), [&] { self->setOnlyOwner(d, SemanticModelBridge()); }, parts);
  }
};
struct CollectSemanticModel {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    collectAndEmpty(self->getSemanticModel(d), [&] { self->setOnlySemanticModel(d, SemanticModelBridge()); }, parts);
  }
};

struct CollectOwnedTags {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    collectAndClear(self->getOwnedTagsWithoutAssociation(d), parts);
  }
};
struct CollectContained {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    collectAndClear(self->getContainedWithoutAssociation(d), parts);
  }
};

// Only when the record in d holds stereotype instances is the list fetched.
struct CollectStereotypes {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    if (!readState(self, d)->hasAppliedStereotypeInstances(d)) return;
    collectAndClear(self->getAppliedStereotypeInstancesWithoutAssociation(d), parts);
  }
};

// ------------------------------------------------------- per-class steps

// Unlink: the unlink steps in order; Collect: the composite ends gathered.
template <class Intf>
struct DestroySteps {
  // Classes without composite ends or links of their own.
  typedef StepList<UnlinkStereotypes> Unlink;
  typedef StepList<CollectStereotypes> Collect;
};

struct GraphElementSteps {
  typedef StepList<UnlinkContained, UnlinkSemanticModel, UnlinkStereotypes, UnlinkEdges, UnlinkTags> Unlink;
  typedef StepList<CollectContained, CollectSemanticModel, CollectStereotypes> Collect;
};
template <>
struct DestroySteps<NSInterface::GraphElementIntf> : GraphElementSteps {};
template <>
struct DestroySteps<NSInterface::GraphNodeIntf> : GraphElementSteps {};
template <>
struct DestroySteps<NSInterface::TerminalNodeIntf> : GraphElementSteps {};

template <>
struct DestroySteps<NSInterface::GraphEdgeIntf> {
  typedef StepList<UnlinkContained, UnlinkSemanticModel, UnlinkStereotypes, UnlinkSrcElement, UnlinkDstElement,
                   UnlinkEdges, UnlinkTags>
      Unlink;
  typedef GraphElementSteps::Collect Collect;
};

// A diagram's semantic model is its owner.
template <>
struct DestroySteps<NSInterface::DiagramIntf> {
  typedef StepList<UnlinkOwner, UnlinkOwnedTags, UnlinkContained, UnlinkStereotypes, UnlinkEdges, UnlinkTags> Unlink;
  typedef StepList<CollectOwner, CollectOwnedTags, CollectContained, CollectStereotypes> Collect;
};

template <>
struct DestroySteps<NSInterface::ElementTagIntf> {
  typedef StepList<UnlinkStereotypes, UnlinkElements> Unlink;
  typedef StepList<CollectStereotypes> Collect;
};

// The object leaves its container's containee view. A diagram element in a
// graph element can be only in its contained list (the view's other parts
// hold stereotypes, bridges and tags), so it leaves that list directly
// without the view being built; anything else leaves through the view.
inline void leaveContainer(const NIMBA::ClassObject& container, const NIMBA::ClassObject& own, const Deviant& d) {
  const GraphElement graph = castToGraphElement(container);
  const DiagramElement element = castToDiagramElement(own);
  if (!graph.isNull() && !element.isNull()) {
    graph->getContainedWithoutAssociation(d).remove(element);
    return;
  }
  container->getContaineeNIMBAsWithoutAssociation(d).remove(own);
}

// ------------------------------------------------------------ the passes

template <class Intf>
struct Passes {
  typedef DestroySteps<Intf> Steps;

  static void destroy(Intf* self, const Deviant& d) {
    NIMBA::DeviantAssertions::assertWritableIfEnabled(d, self);
    if (!self->deviant_isValid(d)) return;
    // An object without a model in d would fail only when it leaves the
    // object list, after its parts and links were gone: refuse it first,
    // with the same failure, while nothing has changed.
    (void)*self->getModelNIMBA(d);
    // Held while the passes run: cutting the object's links may drop what
    // else referred to it.
    NIMBA::ClassObject keepAlive(self, d);
    self->unlinkAssociations(d);
    self->destroyWithContents(d, true);
  }

  static void unlinkAssociations(Intf* self, const Deviant& d) {
    if (!self->deviant_isValid(d)) return;
    Entering<kUnlinkPass> entering(static_cast<const NIMBA::NSInterface::ClassObjectIntf*>(self));
    if (!entering.first()) return;
    Intf* w = writeState(self, d);
    unlinkSteps(typename Steps::Unlink(), self, w, d);
  }

  static void destroyWithContents(Intf* self, const Deviant& d, bool topLevel) {
    if (!self->deviant_isValid(d)) return;
    Entering<kDestroyPass> entering(static_cast<const NIMBA::NSInterface::ClassObjectIntf*>(self));
    if (!entering.first()) return;
    Collected parts;
    collectSteps(typename Steps::Collect(), self, d, parts);
    for (const NIMBA::ClassObject& part : parts) {
      if (!valid(part)) continue;
      guarded([&] { part->destroyWithContents(d, false); });
    }

    NIMBA::ClassObject own = asClassObject(self->This(d));
    Intf* w = writeState(self, d);
    if (!topLevel) {
      // The owner's pass has taken this object out of its lists already.
      w->setContainerNIMBA(d, NIMBA::ClassObject());
    } else {
      NIMBA::ClassObject container = w->getContainerNIMBA(d);
      if (valid(container)) {
        leaveContainer(container, own, d);
        d.removeReferred(container.getDeviant(), &NIMBA::NSInterface::ClassObjectIntf::sIntrospectiveMethods,
                         NIMBA::CLASS_OBJECT_CONTAINER);
        w->setContainerNIMBA(d, NIMBA::ClassObject());
      }
    }

    NIMBA::Model model = self->getModelNIMBA(d);
    model->getObjectsWithoutAssociation(d).remove(own);

    guarded([&] {
      writeState(self, d)->destroy(d);
      if (self->deviant_isValid(d)) self->internal_destroyDeviation(d);
    });
  }

 private:
  template <class... S>
  static void unlinkSteps(StepList<S...>, Intf* self, Intf* w, const Deviant& d) {
    (guarded([&] { S::run(self, w, d); }), ...);
  }
  template <class... S>
  static void collectSteps(StepList<S...>, Intf* self, const Deviant& d, Collected& parts) {
    (guarded([&] { S::run(self, d, parts); }), ...);
  }
};

}  // namespace destroypass
}  // namespace NSImplementation
}  // namespace TRAMEL
