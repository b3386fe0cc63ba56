#pragma once
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexImplForPrimitives.h"
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexImplFwd.h"
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexImplForRefs.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace NIMBA {

// NIMBA's container of T: for a handle class T an ordered list of distinct
// objects holding one count on each (MultiIndexImplForRefs); for a value type
// an ordered list of distinct values (MultiIndexImplForPrimitives). Embedded
// by value in its holder, it is not counted: handles do not keep it alive.
//
// A package declares the containers of its own element types by naming the
// element and instantiating the class, e.g. in its template folder:
//   template <>
//   inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<TRAMEL::GraphEdge>{"TRAMEL", "GraphEdge"};
//   template class NIMBA::MultiIndexImpl<TRAMEL::GraphEdge>;
// and a record holds one as a field: NIMBA::MultiIndexImpl<TRAMEL::GraphEdge> edge;
// handed out as NIMBA::Sequence<TRAMEL::GraphEdge>(&edge, d).
template <class T, bool Unique, class KeyExtractor>
class MultiIndexImpl : public MultiIndexImplBase<T, Unique, KeyExtractor, typename SequenceElement<T>::IsPrimitive> {
 public:
  MultiIndexImpl() {}
  ~MultiIndexImpl() override {}
};

// A free-standing container owned through its count (made with 0, deleted
// when the last count goes), for sequences that no record holds.
template <class T>
class CountedMultiIndexImpl : public ProxyCounted<MultiIndexImpl<T> > {};

// A new empty sequence of T owned by the handles that hold it.
template <class T>
Sequence<T> MakeSequence(const Deviant& d = Deviant()) {
  return Sequence<T>(new CountedMultiIndexImpl<T>(), d);
}

}  // namespace NIMBA
