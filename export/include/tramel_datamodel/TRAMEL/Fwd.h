#pragma once
// Forward declarations of the package's classes and their per-class facts,
// generated from the class table.
#include "nimba/NIMBA/Fwd.h"
#include "TRAMEL/ClassTable.h"
#include "TRAMEL/Export.h"

namespace TRAMEL {

// The visitation domain of the package's interface classes; never instantiated.
class TRAMEL_EXPORT VisitationDomain {
 public:
  virtual ~VisitationDomain();
};

namespace NSInterface {
// NIMBA's roots, so that the Super column names them like package classes.
using ::NIMBA::NSInterface::ClassObjectIntf;
using ::NIMBA::NSInterface::FactoryObjectIntf;
#define TRAMEL_FWD_INTF_(Name, Super, Index, HandleLine, LumoLine, Concrete) class Name##Intf;
TRAMEL_CLASSES(TRAMEL_FWD_INTF_)
#undef TRAMEL_FWD_INTF_
}  // namespace NSInterface

#define TRAMEL_FWD_HANDLE_(Name, Super, Index, HandleLine, LumoLine, Concrete) \
  class Immutable##Name;                                                       \
  class Name;
TRAMEL_CLASSES(TRAMEL_FWD_HANDLE_)
#undef TRAMEL_FWD_HANDLE_

// Facts of one interface class: its superclass, package index, names and
// header lines. ClassTraits<I>::Super is NIMBA's root for the package roots.
template <class I>
struct ClassTraits;

#define TRAMEL_TRAITS_(Name_, Super_, Index, HandleLine, LumoLine, Concrete)  \
  template <>                                                                 \
  struct ClassTraits<NSInterface::Name_##Intf> {                              \
    typedef NSInterface::Super_##Intf Super;                                  \
    typedef ::TRAMEL::Name_ Handle;                                           \
    typedef ::TRAMEL::Immutable##Name_ ImmutableHandle;                       \
    static constexpr int kIndex = Index;                                      \
    static constexpr int kHandleLine = HandleLine;                            \
    static constexpr int kLumoLine = LumoLine;                                \
    static constexpr bool kConcrete = Concrete != 0;                          \
    static constexpr const char* kName = #Name_;                              \
    static constexpr const char* kQualifiedName = "TRAMEL." #Name_;           \
    static constexpr const char* kImmutableName = "TRAMEL.Immutable" #Name_;  \
    static constexpr const char* kHandleHeaderPath = TRAMEL_HANDLE_HEADER_PATH(Name_); \
    static constexpr const char* kIntfHeaderPath = TRAMEL_INTF_HEADER_PATH(Name_);     \
    static constexpr const char* kImplSourcePath = TRAMEL_IMPL_SOURCE_PATH(Name_);     \
  };
TRAMEL_CLASSES(TRAMEL_TRAITS_)
#undef TRAMEL_TRAITS_

}  // namespace TRAMEL
