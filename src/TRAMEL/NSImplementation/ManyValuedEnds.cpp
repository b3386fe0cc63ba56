#include "TRAMEL/NSImplementation/ManyValuedEnds.h"

#include <memory>
#include <typeinfo>

#include "TRAMEL/NSImplementation/AttributeAccess.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/PlainListReads.h"
#include "TRAMEL/NSImplementation/PlainRecords.h"
#include "TRAMEL/PropertyIds.h"

namespace TRAMEL {
namespace NSImplementation {

NIMBA::NSInterface::ClassObjectIntf* plainOwnRootRecord(const NIMBA::NSInterface::ClassObjectIntf* object,
                                                        const NIMBA::Deviant& d) {
  const NIMBA::NSInterface::ClassObjectIntf* found = nullptr;
  readPlainRoot(object, d, [&](const auto*, const auto* record) { found = record; });
  return const_cast<NIMBA::NSInterface::ClassObjectIntf*>(found);
}

namespace views {

using NIMBA::Generic::Ref;

void destroyEdgeFilterClosure(void* closure) { delete static_cast<EdgeFilterClosure*>(closure); }

namespace {

// The edge of an element of the edge list; the handle refuses an element
// that is no edge when it is read.
GraphEdge edgeOf(const NIMBA::ReferenceCountingIntf* object, const NIMBA::Deviant& d) {
  return GraphEdge(const_cast<NSInterface::GraphEdgeIntf*>(NIMBA::visitorCast<NSInterface::GraphEdgeIntf>(object)), d);
}
GraphEdge edgeOf(const Ref& ref) { return edgeOf(ref.object(), ref.deviant()); }

// The end an edge stores, read in one load: for an edge object whose root
// record the ref's deviant reads plainly (the usual read in the root), the
// record's field; false for any other edge, deviant or record, which the
// accessors answer.
template <bool kSource>
bool plainStoredEnd(const NIMBA::ReferenceCountingIntf* object, const NIMBA::Deviant& d,
                    const NSInterface::GraphElementIntf*& end) {
  if (object == nullptr || !isSurelyOwnRecord<GraphEdgeImpl>(object)) return false;
  const GraphEdgeDeviantImpl* fields = static_cast<const GraphEdgeImpl*>(object)->ownRootRecordToRead(d);
  if (fields == nullptr) return false;
  end = kSource ? fields->storedSrcElement() : fields->storedDstElement();
  // A loop over the view reads the edge's other end next, and counts it.
  __builtin_prefetch(kSource ? fields->storedDstElement() : fields->storedSrcElement());
  return true;
}

// Whether the edge's end it reads in d is self (the very object, whatever
// deviant either handle carries). An edge the list still names but that does
// not exist in d has no ends there. The end is read through the accessors
// out of line: the usual read, of the stored end, needs no handle.
template <GraphElement (NSInterface::GraphEdgeIntf::*End)(NIMBA::Deviant) const>
[[gnu::noinline]] bool showsEdgeByAccessor(const NIMBA::ReferenceCountingIntf* object, const NIMBA::Deviant& d,
                                           const NSInterface::GraphElementIntf* self) {
  GraphEdge edge = edgeOf(object, d);
  if (!edge.isNull() && !edge.isValid()) return false;
  GraphElement end = (edge.operator->()->*End)(edge.getDeviant());
  return end.getIntf() != nullptr && end.getIntf() == self;
}
template <GraphElement (NSInterface::GraphEdgeIntf::*End)(NIMBA::Deviant) const, bool kSource>
inline bool showsEdge(const NIMBA::ReferenceCountingIntf* object, const NIMBA::Deviant& d,
                      const NSInterface::GraphElementIntf* self) {
  const NSInterface::GraphElementIntf* stored = nullptr;
  if (plainStoredEnd<kSource>(object, d, stored)) return stored != nullptr && stored == self;
  return showsEdgeByAccessor<End>(object, d, self);
}

// Shows the edge when the end it reads is the closure's element.
template <GraphElement (NSInterface::GraphEdgeIntf::*End)(NIMBA::Deviant) const, bool kSource>
Ref filterEdge(void* closure, const Ref& ref) {
  const EdgeFilterClosure* context = static_cast<const EdgeFilterClosure*>(closure);
  if (!showsEdge<End, kSource>(ref.object(), ref.deviant(), context->self.getIntf())) return Ref();
  return Ref(const_cast<NIMBA::ReferenceCountingIntf*>(ref.object()), ref.deviant(), &NIMBA::Generic::manageObjectRef,
             nullptr);
}
// The same test for an element of the edge list read in place, with the
// element whose edges are viewed as the context.
template <GraphElement (NSInterface::GraphEdgeIntf::*End)(NIMBA::Deviant) const, bool kSource>
bool edgeOfElement(const NIMBA::NSInterface::ClassObjectIntf* element, const NIMBA::Deviant& d, const void* self) {
  return showsEdge<End, kSource>(element, d, static_cast<const NSInterface::GraphElementIntf*>(self));
}
const void* selfOfClosure(const void* closure) {
  return static_cast<const EdgeFilterClosure*>(closure)->self.getIntf();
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

using NIMBA::filtered_sequence_internal::FilterPolicy;

constexpr FilterPolicy kOutEdges = {&destroyEdgeFilterClosure,
                                    &filterEdge<&NSInterface::GraphEdgeIntf::getSrcElement, true>,
                                    &keepEdge<&NSInterface::GraphEdgeIntf::getDstElement>,
                                    0,
                                    &edgeOfElement<&NSInterface::GraphEdgeIntf::getSrcElement, true>,
                                    &selfOfClosure};
constexpr FilterPolicy kInEdges = {&destroyEdgeFilterClosure,
                                   &filterEdge<&NSInterface::GraphEdgeIntf::getDstElement, false>,
                                   &keepEdge<&NSInterface::GraphEdgeIntf::getSrcElement>,
                                   0,
                                   &edgeOfElement<&NSInterface::GraphEdgeIntf::getDstElement, false>,
                                   &selfOfClosure};
// The same filter for a view that holds its closure itself: nothing to free.
constexpr FilterPolicy heldClosure(FilterPolicy filter) {
  filter.destroyClosure = nullptr;
  return filter;
}

const FilterPolicy outEdgeFilter = kOutEdges;
const FilterPolicy inEdgeFilter = kInEdges;
const FilterPolicy outEdgeView = heldClosure(kOutEdges);
const FilterPolicy inEdgeView = heldClosure(kInEdges);

namespace {

// The out-edge or in-edge view: a filtered view of the edge list that holds
// its closure itself and tells whether it holds an edge by the list's own
// membership test and one test of the filter, instead of walking the view.
class EdgeView : public NIMBA::filtered_sequence_internal::GenericFilteredSequence {
 public:
  // The policy frees no closure: the view's own goes with it.
  EdgeView(NIMBA::Generic::SequenceIntf* edges, const FilterPolicy* policy, const ImmutableGraphElement& self,
           const NIMBA::Deviant& d)
      : GenericFilteredSequence(edges, policy, &fContext, d), fContext{self} {}

  bool generic_contains(const NIMBA::Deviant& d, Ref ref) const override {
    // Only an object reference to an edge: anything else the walk compares.
    if (ref.isNull() || ref.equality() != nullptr ||
        NIMBA::visitorCast<NSInterface::GraphEdgeIntf>(ref.object()) == nullptr)
      return GenericFilteredSequence::generic_contains(d, ref);
    if (getInner()->generic_empty(d)) return false;  // reads the list as a walk would
    if (toView(ref.boundTo(d)).isNull()) return false;
    return getInner()->generic_contains(d, ref);
  }

 private:
  EdgeFilterClosure fContext;
};

// The edge view over edges, the raw view of self's edge list made for d.
EdgeView* makeEdgeView(const NSInterface::GraphElementIntf* self, const NIMBA::Deviant& d,
                       NIMBA::Generic::SequenceIntf* edges, const FilterPolicy& view) {
  NIMBA::Generic::SmartPtr<NIMBA::Generic::SequenceIntf> held(edges);
  return new EdgeView(
      edges, &view, ImmutableGraphElement(const_cast<NSInterface::GraphElementIntf*>(self), d, NIMBA::KnownClassTag()),
      d);
}

NSInterface::GraphElementIntf* selfOf(const NIMBA::Generic::ViewRecipe& recipe) {
  return static_cast<NSInterface::GraphElementIntf*>(recipe.object.get());
}

// The edge view made of its description (in its association view when the
// description names an opposite end), with the description's identity.
NIMBA::Generic::SequenceIntf* makeDescribedEdgeView(NIMBA::Generic::ViewRecipe&& recipe) {
  NSInterface::GraphElementIntf* self = selfOf(recipe);
  const NIMBA::Deviant d = recipe.deviant;
  const FilterPolicy& view = *static_cast<const FilterPolicy*>(recipe.filter);
  const uintptr_t identity = recipe.identity;
  const IntrospectiveMethods* opposite = recipe.opposite;
  const unsigned int oppositeId = recipe.oppositeId;
  NIMBA::Generic::SmartPtr<NIMBA::Generic::SequenceIntf> raw(NIMBA::makeRawView(std::move(recipe)));
  std::unique_ptr<EdgeView> filtered(makeEdgeView(self, d, raw.get(), view));
  filtered->setIdentity(identity);
  if (opposite == nullptr) return filtered.release();
  return makeAssociationView(self, d, filtered.release(), *opposite, oppositeId);
}

// A described edge view reads the edge list in place as its raw view would,
// through the filter's test with the element itself as the context.
const NIMBA::Generic::ViewRecipeKind kEdgeViewRecipe = {&NIMBA::readFilteredViewInPlace, &makeDescribedEdgeView,
                                                        nullptr, true};

// The edge view of self described, in the association view that keeps the
// opposite end (record, id) when there is one.
NIMBA::Sequence<GraphEdge> describedEdges(const NSInterface::GraphElementIntf* self, NIMBA::Deviant d,
                                          const FilterPolicy& view, bool readNow, const IntrospectiveMethods* opposite,
                                          unsigned int oppositeId) {
  return NIMBA::Sequence<GraphEdge>::describedBy(d, [&](NIMBA::Generic::ViewRecipe& recipe) {
    NIMBA::describeRawView(recipe, const_cast<NSInterface::GraphElementIntf*>(self), d,
                           &NSInterface::GraphElementIntf::sIntrospectiveMethods,
                           ::TRAMEL::GraphElementPropertyId::EDGE,
                           &ListEnd<&NSInterface::GraphElementIntf::getEdges>::kRoute);
    // Refuses a list that cannot be read there, as the made view would; the
    // read is kept for the loop's begin and end (taken here straight from the
    // typed record where it can be).
    if (readNow && !keepPlainListRead<&NSInterface::GraphElementIntf::getEdges>(self, d, recipe))
      NIMBA::readRawViewList(recipe, d)->generic_empty(d);
    recipe.kind = &kEdgeViewRecipe;
    recipe.filter = &view;
    recipe.shown = view.shown;
    recipe.context = self;
    recipe.identity = NIMBA::Generic::newViewIdentity();
    recipe.opposite = opposite;
    recipe.oppositeId = oppositeId;
  });
}

}  // namespace

NIMBA::Sequence<GraphEdge> filteredEdges(const NSInterface::GraphElementIntf* self, NIMBA::Deviant d,
                                         const FilterPolicy& view, bool readNow) {
  return describedEdges(self, d, view, readNow, nullptr, 0);
}

NIMBA::Sequence<GraphEdge> edgeEnd(NSInterface::GraphElementIntf* self, NIMBA::Deviant d, bool out, bool readNow) {
  return describedEdges(self, d, out ? outEdgeView : inEdgeView, readNow,
                        &NSInterface::GraphEdgeIntf::sIntrospectiveMethods,
                        out ? GraphEdgePropertyId::SRC_ELEMENT : GraphEdgePropertyId::DST_ELEMENT);
}

namespace {
template <bool kOut>
NIMBA::Sequence<NIMBA::Object> unreadEdgeEnd(NSInterface::GraphElementIntf* self, const NIMBA::Deviant& d) {
  NIMBA::Sequence<GraphEdge> view = edgeEnd(self, d, kOut, false);
  return NIMBA::Sequence<NIMBA::Object>(view.getIntf(), d);
}
}  // namespace

const byid::ListSubset<NSInterface::GraphElementIntf> kOutEdgeSubset = {
    &edgeOfElement<&NSInterface::GraphEdgeIntf::getSrcElement, true>, &unreadEdgeEnd<true>};
const byid::ListSubset<NSInterface::GraphElementIntf> kInEdgeSubset = {
    &edgeOfElement<&NSInterface::GraphEdgeIntf::getDstElement, false>, &unreadEdgeEnd<false>};

}  // namespace views

}  // namespace NSImplementation
}  // namespace TRAMEL
