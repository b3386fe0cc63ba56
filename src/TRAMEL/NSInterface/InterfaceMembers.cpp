// The members that every interface class has: destructor, This and the null
// answers of its own state-lookup pair (implementation objects override it).
#include "TRAMEL/Handles.h"

namespace TRAMEL {

VisitationDomain::~VisitationDomain() {}

namespace NSInterface {

#define TRAMEL_INTERFACE_MEMBERS_(Name, Super, Index, HandleLine, LumoLine, Concrete)                        \
  Name##Intf::~Name##Intf() {}                                                                               \
  ::TRAMEL::Name Name##Intf::This(::NIMBA::Deviant d) { return ::TRAMEL::Name(this, d); }                    \
  ::TRAMEL::Immutable##Name Name##Intf::This(::NIMBA::Deviant d) const {                                     \
    return ::TRAMEL::Immutable##Name(this, d);                                                               \
  }                                                                                                          \
  Name##Intf* Name##Intf::getReadDeviantI(::NIMBA::Deviant, const Name##Intf*) const { return nullptr; }     \
  Name##Intf* Name##Intf::getWriteDeviantI(::NIMBA::Deviant, const Name##Intf*) const { return nullptr; }
TRAMEL_CLASSES(TRAMEL_INTERFACE_MEMBERS_)
#undef TRAMEL_INTERFACE_MEMBERS_

}  // namespace NSInterface
}  // namespace TRAMEL
