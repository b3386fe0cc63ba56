// Compile-time checks that the class table, the level lists and the
// interface classes agree.
#include <type_traits>

#include "TRAMEL/Handles.h"

namespace TRAMEL {
namespace {

template <class... T>
struct Types {};

template <class A, class B>
struct Append;
// B goes at the end, which keeps the lists root first.
template <class... A, class B>
struct Append<Types<A...>, B> {
  typedef Types<A..., B> type;
};

// The lookup levels of I, root first, from the Super column.
template <class I, class = void>
struct LevelsFromTable {
  // Climbs to the top first and appends on the way back: a class directly under ClassObjectIntf
  // yields ObjectIntf, ClassObjectIntf, then itself.
  typedef typename Append<typename LevelsFromTable<typename ClassTraits<I>::Super>::type, I>::type type;
};
// The climb has to end here or at the factory level below, since these two spell out NIMBA's
// levels instead of asking ClassTraits.
template <>
struct LevelsFromTable< ::NIMBA::NSInterface::ClassObjectIntf> {
  typedef Types< ::NIMBA::NSInterface::ObjectIntf, ::NIMBA::NSInterface::ClassObjectIntf> type;
};
template <>
struct LevelsFromTable< ::NIMBA::NSInterface::FactoryObjectIntf> {
  typedef Types< ::NIMBA::NSInterface::ObjectIntf, ::NIMBA::NSInterface::ClassObjectIntf,
                 ::NIMBA::NSInterface::FactoryObjectIntf>
      type;
};

// Takes off the void placeholder that the row check puts in front of a level list.
template <class... T>
struct DropFirst;
template <class First, class... T>
struct DropFirst<Types<First, T...> > {
  typedef Types<T...> type;
};

// The comma comes before the level, so levels L1 and L2 expand to "void , L1 , L2"; the void gives
// the first comma something to follow.
#define TRAMEL_LEVEL_(L) , L
// Level lists are compared as whole types, so a missing, extra or swapped level stops the build.
// The size checks catch a data member that enlarges an interface, and a handle that grows beyond
// one pointer and a Deviant.
#define TRAMEL_CHECK_ROW_(Name, Super, Index, HandleLine, LumoLine, Concrete)                                    \
  static_assert(std::is_base_of<NSInterface::Super##Intf, NSInterface::Name##Intf>::value,                      \
                "the Super column names a base of " #Name "Intf");                                              \
  static_assert(std::is_same<DropFirst<Types<void TRAMEL_LEVELS_##Name(TRAMEL_LEVEL_)> >::type,                 \
                             LevelsFromTable<NSInterface::Name##Intf>::type>::value,                            \
                "TRAMEL_LEVELS_" #Name " follows the Super column");                                            \
  static_assert(sizeof(NSInterface::Name##Intf) == sizeof(::NIMBA::ReferenceCountingIntf),                      \
                "interface classes hold no data");                                                               \
  static_assert(std::is_abstract<NSInterface::Name##Intf>::value, #Name "Intf is abstract");                     \
  static_assert(sizeof(::TRAMEL::Name) == sizeof(void*) + sizeof(::NIMBA::Deviant), "handles are two fields");
TRAMEL_CLASSES(TRAMEL_CHECK_ROW_)
#undef TRAMEL_CHECK_ROW_
#undef TRAMEL_LEVEL_

}  // namespace
}  // namespace TRAMEL
