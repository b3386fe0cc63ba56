#pragma once
// Compile-time checks that the class facts, the lookup levels of the
// implementation objects and the interface classes agree; each class's
// <X>HandleMembers.cpp applies them to its class.
#include <type_traits>

#include "TRAMEL/HandleSupport.h"
#include "TRAMEL/NSImplementation/ImplementationObject.h"

namespace TRAMEL {
namespace classchecks {

using NSImplementation::Levels;

template <class A, class B>
struct Prepend;
template <class A, class... B>
struct Prepend<A, Levels<B...> > {
  typedef Levels<A, B...> type;
};

// The lookup levels of I followed by Rest, root first, from the superclass
// chain of ClassTraits.
template <class I, class Rest = Levels<void> >
struct LevelsFromTable {
  typedef typename LevelsFromTable<typename ClassTraits<I>::Super, typename Prepend<I, Rest>::type>::type type;
};
template <class Rest>
struct LevelsFromTable< ::NIMBA::NSInterface::ClassObjectIntf, Rest> {
  typedef typename Prepend< ::NIMBA::NSInterface::ObjectIntf,
                            typename Prepend< ::NIMBA::NSInterface::ClassObjectIntf, Rest>::type>::type type;
};
template <class Rest>
struct LevelsFromTable< ::NIMBA::NSInterface::FactoryObjectIntf, Rest> {
  typedef typename LevelsFromTable< ::NIMBA::NSInterface::ClassObjectIntf,
                                    typename Prepend< ::NIMBA::NSInterface::FactoryObjectIntf, Rest>::type>::type type;
};

// Every interface class: a base named by its facts, no data, abstract; its
// handles are two fields and move without throwing (so that containers of
// handles move them instead of copying).
template <class I>
constexpr bool checkClass() {
  static_assert(std::is_base_of<typename ClassTraits<I>::Super, I>::value, "the superclass is a base");
  static_assert(sizeof(I) == sizeof(::NIMBA::ReferenceCountingIntf), "interface classes hold no data");
  static_assert(std::is_abstract<I>::value, "interface classes are abstract");
  static_assert(sizeof(typename ClassTraits<I>::Handle) == sizeof(void*) + sizeof(::NIMBA::Deviant),
                "handles are two fields");
  static_assert(std::is_nothrow_move_constructible<typename ClassTraits<I>::Handle>::value &&
                    std::is_nothrow_move_assignable<typename ClassTraits<I>::Handle>::value &&
                    std::is_nothrow_move_constructible<typename ClassTraits<I>::ImmutableHandle>::value &&
                    std::is_nothrow_move_assignable<typename ClassTraits<I>::ImmutableHandle>::value,
                "handles move without throwing");
  return true;
}

}  // namespace classchecks
}  // namespace TRAMEL
