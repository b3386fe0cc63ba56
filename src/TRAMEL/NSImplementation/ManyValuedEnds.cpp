#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

#include <memory>
#include <typeinfo>

#include "TRAMEL/NSImplementation/AttributeAccess.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/PropertyIds.h"

namespace TRAMEL {
namespace NSImplementation {

namespace views {

using NIMBA::Generic::Ref;

void destroyEdgeFilterClosure(void* closure) { delete static_cast<EdgeFilterClosure*>(closure); }

namespace {

// The edge of an element of the edge list; the handle refuses an element
// that is no edge when it is read.
GraphEdge edgeOf(const Ref& ref) {
  return GraphEdge(NIMBA::visitorCast<NSInterface::GraphEdgeIntf>(ref.object()), ref.deviant());
}

// The end an edge stores, read in one load: for an edge object whose root
// record the ref's deviant reads plainly (the usual read in the root), the
// record's field; false for any other edge, deviant or record, which the
// accessors answer.
template <bool kSource>
bool plainStoredEnd(const Ref& ref, const NSInterface::GraphElementIntf*& end) {
  const NIMBA::ReferenceCountingIntf* object = ref.object();
  if (object == nullptr || !isSurelyOwnRecord<GraphEdgeImpl>(object)) return false;
  const GraphEdgeImpl* edge = static_cast<const GraphEdgeImpl*>(object);
  const NSInterface::GraphEdgeIntf* record = edge->plainRootRecord(ref.deviant());
  if (record == nullptr || !isSurelyOwnRecord<GraphEdgeDeviantImpl>(record)) return false;
  const GraphEdgeDeviantImpl* fields = static_cast<const GraphEdgeDeviantImpl*>(record);
  end = kSource ? fields->storedSrcElement() : fields->storedDstElement();
  return true;
}

// Shows the edge when the end it reads is the closure's element (the very
// object, whatever deviant either handle carries). An edge the list still
// names but that does not exist in the view's deviant has no ends there.
template <GraphElement (NSInterface::GraphEdgeIntf::*End)(NIMBA::Deviant) const, bool kSource>
Ref filterEdge(void* closure, const Ref& ref) {
  const EdgeFilterClosure* context = static_cast<const EdgeFilterClosure*>(closure);
  const NSInterface::GraphElementIntf* stored = nullptr;
  if (plainStoredEnd<kSource>(ref, stored)) {
    if (stored == nullptr || stored != context->self.getIntf()) return Ref();
    return Ref(const_cast<NIMBA::ReferenceCountingIntf*>(ref.object()), ref.deviant(), &NIMBA::Generic::manageObjectRef,
               nullptr);
  }
  GraphEdge edge = edgeOf(ref);
  if (!edge.isNull() && !edge.isValid()) return Ref();
  GraphElement end = (edge.operator->()->*End)(edge.getDeviant());
  if (end.getIntf() == nullptr || end.getIntf() != context->self.getIntf()) return Ref();
  return Ref(edge.getIntf(), edge.getDeviant(), &NIMBA::Generic::manageObjectRef, nullptr);
}

// The edge for the edge list; none while its other end still names the
// closure's element and the list holds it for that end: removing it through
// this view keeps it there, and adding it finds it there. A loop whose ends
// were set one at a time, without the list, is taken like any edge, and so
// is an edge that does not exist in the list's deviant (it has no ends there).
template <GraphElement (NSInterface::GraphEdgeIntf::*OtherEnd)(NIMBA::Deviant) const>
Ref keepEdge(void* closure, const Ref& ref) {
  const EdgeFilterClosure* context = static_cast<const EdgeFilterClosure*>(closure);
  GraphEdge edge = edgeOf(ref);
  if (edge.isNull()) return Ref();
  GraphElement other = edge.isValid() ? (edge.operator->()->*OtherEnd)(edge.getDeviant()) : GraphElement();
  if (other.getIntf() != nullptr && other.getIntf() == context->self.getIntf() &&
      context->self->getEdgesWithoutAssociation(context->self.getDeviant()).contains(edge))
    return Ref();
  return Ref(edge.getIntf(), edge.getDeviant(), &NIMBA::Generic::manageObjectRef, nullptr);
}

}  // namespace

const NIMBA::filtered_sequence_internal::FilterPolicy outEdgeFilter = {
    &destroyEdgeFilterClosure, &filterEdge<&NSInterface::GraphEdgeIntf::getSrcElement, true>,
    &keepEdge<&NSInterface::GraphEdgeIntf::getDstElement>, 0};
const NIMBA::filtered_sequence_internal::FilterPolicy inEdgeFilter = {
    &destroyEdgeFilterClosure, &filterEdge<&NSInterface::GraphEdgeIntf::getDstElement, false>,
    &keepEdge<&NSInterface::GraphEdgeIntf::getSrcElement>, 0};

namespace {

// The out-edge or in-edge view: a filtered view of the edge list that tells
// whether it holds an edge by the list's own membership test and one test of
// the filter, instead of walking the view.
class EdgeView : public NIMBA::filtered_sequence_internal::GenericFilteredSequence {
 public:
  using GenericFilteredSequence::GenericFilteredSequence;

  bool generic_contains(const NIMBA::Deviant& d, Ref ref) const override {
    // Only an object reference to an edge: anything else the walk compares.
    if (ref.isNull() || ref.equality() != nullptr ||
        NIMBA::visitorCast<NSInterface::GraphEdgeIntf>(ref.object()) == nullptr)
      return GenericFilteredSequence::generic_contains(d, ref);
    if (getInner()->generic_empty(d)) return false;  // reads the list as a walk would
    if (toView(ref.boundTo(d)).isNull()) return false;
    return getInner()->generic_contains(d, ref);
  }
};

}  // namespace

NIMBA::Sequence<GraphEdge> filteredEdges(const NSInterface::GraphElementIntf* self, NIMBA::Deviant d,
                                         const NIMBA::filtered_sequence_internal::FilterPolicy& filter) {
  NIMBA::Sequence<GraphEdge> edges = self->getEdgesWithoutAssociation(d);
  std::unique_ptr<EdgeFilterClosure> context(new EdgeFilterClosure{ImmutableGraphElement(self, d)});
  std::unique_ptr<EdgeView> view(new EdgeView(edges.getIntf(), &filter, context.get(), edges.getDeviant()));
  context.release();                                   // the view frees it from now on
  edges.getIntf()->generic_empty(edges.getDeviant());  // refuses a list that cannot be read there
  return NIMBA::Sequence<GraphEdge>(view.release(), d);
}

}  // namespace views

}  // namespace NSImplementation
}  // namespace TRAMEL
