#pragma once
// The views of the many-valued ends: raw views of the stored lists,
// association views that keep the opposite end in step, the edge views
// filtered by source or destination, single ends as sequences and the
// combined anchor and containee views. Every call builds fresh views (or
// hands out their description); none is kept in the object or its state.
#include <atomic>
#include <typeinfo>

#include "NSTemplates/Sequences.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSMetaRegistry/ReflectiveList.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/SmallBlocks.h"
#include "nimba/kernel/containers/sequence/CombinedSequence.h"
#include "nimba/kernel/containers/sequence/DeviantSequences.h"

namespace TRAMEL {
namespace NSImplementation {

// The root record of object when it is one of the package's implementation
// objects, d reads that record plainly (Deviations::rootRecordToRead) and it
// is of the class's own record type; null in every other case.
TRAMEL_EXPORT NIMBA::NSInterface::ClassObjectIntf* plainOwnRootRecord(const NIMBA::NSInterface::ClassObjectIntf* object,
                                                                      const NIMBA::Deviant& d);

namespace views {

using NIMBA::IntrospectiveMethods;

// Whether the end (record, id) is single-valued, read from its description at
// every call.
inline bool isSingleValuedEnd(const IntrospectiveMethods& record, unsigned int id) {
  return (record.fProperties[id]->fFlags & NIMBA::PROPERTY_MULTI_VALUED) == 0;
}

// A handle as a NIMBA::Object: its interface viewed as ObjectIntf (a base of
// every interface: no cast), its deviant.
template <class H>
NIMBA::Object objectOf(const H& handle) {
  return NIMBA::Object(handle.getIntf(), handle.getDeviant());
}

// The end whose getter is Get (a list of T on Intf), and the list a record
// of Intf keeps for it, reached by one virtual call instead of the lookup by
// id. A record is taken as an Intf without a walk of its cast table when its
// type is the last one seen to be one; a record that is no Intf (or not at
// Intf's own address) is left to the lookup by id. The object (an Intf: the
// end's owner) whose own root record d reads plainly is read from that record
// without its lookups.
template <auto Get>
struct ListEnd;
// Reads the list Get answers of object's own root record, when d reads that
// record plainly, straight from the record's field, and keeps the read in
// recipe (the route's keepPlainRead); made for every stored list in the
// generated PlainListReads.h.
template <auto Get>
bool keepPlainListRead(const NIMBA::NSInterface::ClassObjectIntf* object, const NIMBA::Deviant& d,
                       const NIMBA::Generic::ViewRecipe& recipe);
template <class Intf, class T, NIMBA::Sequence<T> (Intf::*Get)(NIMBA::Deviant)>
struct ListEnd<Get> {
  typedef Intf Owner;
  typedef T Element;
  // The list of the object's own record read plainly (an Intf, as the
  // object is).
  static NIMBA::Generic::SequenceIntf* plainRecordList(NIMBA::NSInterface::ClassObjectIntf* record,
                                                       const NIMBA::Deviant& d) {
    // The list lives in the record; the handle holds no count that keeps it.
    return (static_cast<Intf*>(record)->*Get)(d).getIntf();
  }
  // The list of any record that is an Intf.
  static NIMBA::Generic::SequenceIntf* recordList(NIMBA::NSInterface::ClassObjectIntf* record,
                                                  const NIMBA::Deviant& d) {
    static std::atomic<const std::type_info*> knownType{nullptr};
    const std::type_info* type = &typeid(*record);
    if (type != knownType.load(std::memory_order_relaxed)) {
      const Intf* self = NIMBA::visitorCast<Intf>(record);
      if (self == nullptr || self != static_cast<const Intf*>(record)) return nullptr;
      knownType.store(type, std::memory_order_relaxed);
    }
    return plainRecordList(record, d);
  }
  static constexpr NIMBA::ListRoute kRoute = {&recordList, &plainOwnRootRecord, &plainRecordList,
                                              &NIMBA::CooperativeVisitor::internal::GetClassInfo<typename T::IntfType>,
                                              &keepPlainListRead<Get>};
};

// The stored list of end (record, id) of object in d; Get is the end's
// getter.
template <auto Get>
NIMBA::Sequence<typename ListEnd<Get>::Element> rawView(const NIMBA::NSInterface::ClassObjectIntf* object,
                                                        NIMBA::Deviant d, const IntrospectiveMethods& record,
                                                        unsigned int id) {
  return NIMBA::Sequence<typename ListEnd<Get>::Element>::describedBy(d, [&](NIMBA::Generic::ViewRecipe& recipe) {
    NIMBA::describeRawView(recipe, const_cast<NIMBA::NSInterface::ClassObjectIntf*>(object), d, &record, id,
                           &ListEnd<Get>::kRoute);
  });
}

// The association view of inner on behalf of self (see associationView).
template <class Self>
NIMBA::Generic::SequenceIntf* makeAssociationView(Self* self, NIMBA::Deviant d, NIMBA::Generic::SequenceIntf* inner,
                                                  const IntrospectiveMethods& opposite, unsigned int oppositeId) {
  NIMBA::Generic::SmartPtr<NIMBA::Generic::SequenceIntf> held(inner);
  typedef decltype(self->This(d)) SelfHandle;  // self bound to d as This binds it, without a cast
  NIMBA::Object owner = objectOf(SelfHandle(self, d, NIMBA::KnownClassTag()));
  bool single = isSingleValuedEnd(opposite, oppositeId);
  return new NIMBA::GenericAssociationSequence(owner, held.get(), &opposite, oppositeId, single);
}

// The association view over a described raw view, described in turn: read
// in place as the raw view is; made over the raw view made then.
template <class Self>
struct AssociationRecipe {
  static NIMBA::Generic::SequenceIntf* make(NIMBA::Generic::ViewRecipe&& recipe) {
    Self* self = static_cast<Self*>(recipe.object.get());
    const NIMBA::Deviant d = recipe.deviant;
    const IntrospectiveMethods& opposite = *recipe.opposite;
    const unsigned int oppositeId = recipe.oppositeId;
    NIMBA::Generic::SequenceIntf* inner = NIMBA::makeRawView(std::move(recipe));
    return makeAssociationView(self, d, inner, opposite, oppositeId);
  }
  static constexpr NIMBA::Generic::ViewRecipeKind kind = {&NIMBA::readRawViewInPlace, &make, &NIMBA::readRawViewList,
                                                          true};
};

// inner wrapped so that edits also update the opposite end (record, id) of
// each element, on behalf of self (an interface with This).
template <class T, class Self>
NIMBA::Sequence<T> associationView(Self* self, NIMBA::Deviant d, NIMBA::Sequence<T> inner,
                                   const IntrospectiveMethods& opposite, unsigned int oppositeId) {
  const NIMBA::Generic::ViewRecipe* raw = inner.recipe();
  if (raw != nullptr && raw->kind == &NIMBA::kRawViewRecipe &&
      raw->object.get() == static_cast<const NIMBA::NSInterface::ClassObjectIntf*>(self)) {
    NIMBA::Generic::ViewRecipe recipe(std::move(*const_cast<NIMBA::Generic::ViewRecipe*>(raw)));
    recipe.kind = &AssociationRecipe<Self>::kind;
    recipe.opposite = &opposite;
    recipe.oppositeId = oppositeId;
    return NIMBA::Sequence<T>(std::move(recipe), d);
  }
  return NIMBA::Sequence<T>(makeAssociationView(self, d, inner.getIntf(), opposite, oppositeId), d);
}

// A single-valued end of object as a sequence of zero or one element.
template <class T>
NIMBA::Sequence<T> singleEnd(const NIMBA::NSInterface::ClassObjectIntf* object, NIMBA::Deviant d,
                             const IntrospectiveMethods& record, unsigned int id, int flag = 1) {
  NIMBA::ImmutableClassObject handle(object, d);
  return NIMBA::Sequence<T>(new NIMBA::GenericPropertyToSequenceProxy(handle, &record, id, flag), d);
}

// A view of R combined from its parts, in order, bound to d; the part
// handles are released, the last first.
template <class R, class... P>
NIMBA::Sequence<R> combined(NIMBA::Deviant d, NIMBA::Sequence<P>... parts) {
  NIMBA::Sequence<R> result = NIMBA::combined_sequence_internal::makeCombinedSequenceOf<R>(parts...);
  NIMBA::destroySequenceHandleArray(parts...);
  result.setDeviant(d);
  return result;
}

// The containee view combined from its parts.
template <class... P>
NIMBA::Sequence<NIMBA::ClassObject> containees(NIMBA::Deviant d, NIMBA::Sequence<P>... parts) {
  return combined<NIMBA::ClassObject>(d, parts...);
}

// The parts of a described containee view: the applied stereotype
// instances, a list the record stores (Get its getter) and a single-valued
// end, each read as the part's view reads it.
using NIMBA::combined_sequence_internal::CombinedPartRecipe;
using NIMBA::combined_sequence_internal::CombinedRecipe;
constexpr CombinedPartRecipe kStereotypesPart = {CombinedPartRecipe::kSparseList, nullptr, 0, nullptr,
                                                 &NIMBA::appliedStereotypeLists};
template <auto Get>
constexpr CombinedPartRecipe listPart(const IntrospectiveMethods& record, unsigned int id) {
  return {CombinedPartRecipe::kStoredList, &record, id, &ListEnd<Get>::kRoute, nullptr};
}
constexpr CombinedPartRecipe singleEndPart(const IntrospectiveMethods& record, unsigned int id) {
  return {CombinedPartRecipe::kSingleEnd, &record, id, nullptr, nullptr};
}
// The containee view recipe describes for object in d: its loops read the
// parts in place, its other calls go to the view recipe makes.
inline NIMBA::Sequence<NIMBA::ClassObject> describedContainees(const CombinedRecipe& recipe,
                                                               const NIMBA::NSInterface::ClassObjectIntf* object,
                                                               NIMBA::Deviant d) {
  return NIMBA::combined_sequence_internal::describedCombinedSequence(
      recipe, const_cast<NIMBA::NSInterface::ClassObjectIntf*>(object), d);
}

// The out-edge and in-edge filters: the context is the element whose edges
// are viewed; an edge is shown when its source (destination) is that very
// object.
struct EdgeFilterClosure {
  ImmutableGraphElement self;
  // Made on its own for the filters that free it: from NIMBA's per-thread
  // pool of small blocks.
  static void* operator new(size_t size) { return NIMBA::small_blocks::allocate(size); }
  static void operator delete(void* block, size_t size) noexcept { NIMBA::small_blocks::release(block, size); }
};
TRAMEL_EXPORT void destroyEdgeFilterClosure(void* closure);
TRAMEL_EXPORT extern const NIMBA::filtered_sequence_internal::FilterPolicy outEdgeFilter;
TRAMEL_EXPORT extern const NIMBA::filtered_sequence_internal::FilterPolicy inEdgeFilter;
// The same filters for the edge views, which hold their closures themselves.
TRAMEL_EXPORT extern const NIMBA::filtered_sequence_internal::FilterPolicy outEdgeView;
TRAMEL_EXPORT extern const NIMBA::filtered_sequence_internal::FilterPolicy inEdgeView;

// The edges of self's edge list whose end the view's filter tests is self;
// the list is read once at the call (refusing a list that cannot be read in
// d) unless readNow is false. The handle holds the view described: a loop
// reads the edge list in place through the filter's test, and the view
// (which holds self twice, in its raw view and its test's context) is made
// at the first other call; the description holds self once.
TRAMEL_EXPORT NIMBA::Sequence<GraphEdge> filteredEdges(const NSInterface::GraphElementIntf* self, NIMBA::Deviant d,
                                                       const NIMBA::filtered_sequence_internal::FilterPolicy& view,
                                                       bool readNow = true);
// The out-edge (out true) or in-edge end of self: its filtered edges (as
// filteredEdges with outEdgeView or inEdgeView hands them out) in their
// association view, where an edge added (removed) gets (loses) self as its
// source (destination); made, the views hold self once more as their owner.
TRAMEL_EXPORT NIMBA::Sequence<GraphEdge> edgeEnd(NSInterface::GraphElementIntf* self, NIMBA::Deviant d, bool out,
                                                 bool readNow = true);
// The out-edge and in-edge ends read by name: an edge of the element's edge
// list is tested with the element itself as the context; the view is made
// without reading the list.
TRAMEL_EXPORT extern const byid::ListSubset<NSInterface::GraphElementIntf> kOutEdgeSubset;
TRAMEL_EXPORT extern const byid::ListSubset<NSInterface::GraphElementIntf> kInEdgeSubset;

}  // namespace views

}  // namespace NSImplementation
}  // namespace TRAMEL
