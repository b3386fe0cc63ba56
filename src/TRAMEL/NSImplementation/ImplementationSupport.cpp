/*
 * Free helpers that box an empty string, compare dynamic types and bind a metaclass to the meta
 * registry's root deviant.
 */
#include "TRAMEL/NSImplementation/ImplementationObject.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/ValueObject.h"

namespace TRAMEL {
namespace NSImplementation {

NIMBA::ImmutableObject emptyStringObject() { return NIMBA::ImmutableObject(NIMBA::toObject(NIMBA::String())); }

bool sameType(const std::type_info& a, const std::type_info& b) { return a == b; }

// Reads the slot at every call, so a class stored there later is seen; slot itself must not be
// null.
NIMBA::ImmutableClass metaClassOf(NIMBA::NSInterface::ClassIntf** slot) {
  NIMBA::Model registry = NIMBA::DomainRegistry::instance().getMetaRegistry();
  NIMBA::Deviant root = registry->getRootDeviant();
  return NIMBA::ImmutableClass(*slot, root);
}

}  // namespace NSImplementation
}  // namespace TRAMEL
