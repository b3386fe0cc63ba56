#pragma once
// The views of the many-valued ends: raw views of the stored lists,
// association views that keep the opposite end in step, the edge views
// filtered by source or destination, single ends as sequences and the
// combined anchor and containee views. Every call builds fresh views; none is
// kept in the object or its state.
#include "NSTemplates/Sequences.h"
#include "TRAMEL/GraphElement.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/SmallBlocks.h"
#include "nimba/kernel/containers/sequence/CombinedSequence.h"
#include "nimba/kernel/containers/sequence/DeviantSequences.h"

namespace TRAMEL {
namespace NSImplementation {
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

// The stored list of end (record, id) of object in d.
template <class T>
NIMBA::Sequence<T> rawView(const NIMBA::NSInterface::ClassObjectIntf* object, NIMBA::Deviant d,
                           const IntrospectiveMethods& record, unsigned int id) {
  return NIMBA::Sequence<T>(
      new NIMBA::GenericDeviantSequence(const_cast<NIMBA::NSInterface::ClassObjectIntf*>(object), d, &record, id), d);
}

// inner wrapped so that edits also update the opposite end (record, id) of
// each element, on behalf of self (an interface with This).
template <class T, class Self>
NIMBA::Sequence<T> associationView(Self* self, NIMBA::Deviant d, const NIMBA::Sequence<T>& inner,
                                   const IntrospectiveMethods& opposite, unsigned int oppositeId) {
  typedef decltype(self->This(d)) SelfHandle;  // self bound to d as This binds it, without a cast
  NIMBA::Object owner = objectOf(SelfHandle(self, d, NIMBA::KnownClassTag()));
  bool single = isSingleValuedEnd(opposite, oppositeId);
  return NIMBA::Sequence<T>(
      new NIMBA::GenericAssociationSequence(owner, inner.getIntf(), &opposite, oppositeId, single), d);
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

// The out-edge and in-edge filters: the context is the element whose edges
// are viewed; an edge is shown when its source (destination) is that very
// object.
struct EdgeFilterClosure {
  ImmutableGraphElement self;
  // Made with each edge view: from NIMBA's per-thread pool of small blocks.
  static void* operator new(size_t size) { return NIMBA::small_blocks::allocate(size); }
  static void operator delete(void* block, size_t size) noexcept { NIMBA::small_blocks::release(block, size); }
};
TRAMEL_EXPORT void destroyEdgeFilterClosure(void* closure);
TRAMEL_EXPORT extern const NIMBA::filtered_sequence_internal::FilterPolicy outEdgeFilter;
TRAMEL_EXPORT extern const NIMBA::filtered_sequence_internal::FilterPolicy inEdgeFilter;

// The edges of self's edge list whose end the filter tests is self.
TRAMEL_EXPORT NIMBA::Sequence<GraphEdge> filteredEdges(const NSInterface::GraphElementIntf* self, NIMBA::Deviant d,
                                                       const NIMBA::filtered_sequence_internal::FilterPolicy& filter);

}  // namespace views

}  // namespace NSImplementation
}  // namespace TRAMEL
