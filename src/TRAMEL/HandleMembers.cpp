// The out-of-line members of the handle classes.
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"
#include "TRAMEL/Handles.h"
#include "TRAMEL/MetaRegistry.h"

namespace TRAMEL {

// The meta class from the class's slot, in the meta registry's root deviant;
// before the package is registered the slot is null and so is the class.
#define TRAMEL_META_CLASS_(Name, Super, Index, HandleLine, LumoLine, Concrete)             \
  ::NIMBA::ImmutableClass Immutable##Name::MetaClass() {                                   \
    ::NIMBA::Model registry = ::NIMBA::DomainRegistry::instance().getMetaRegistry();       \
    ::NIMBA::Deviant root = registry->getRootDeviant();                                    \
    return ::NIMBA::ImmutableClass(*NSImplementation::staticGet##Name##Meta(), root);     \
  }
TRAMEL_CLASSES(TRAMEL_META_CLASS_)
#undef TRAMEL_META_CLASS_

}  // namespace TRAMEL
