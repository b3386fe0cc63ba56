#include "TRAMEL/NSImplementation/ImplementationObject.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/ValueObject.h"

namespace TRAMEL {
namespace NSImplementation {

NIMBA::ImmutableObject emptyStringObject() { return NIMBA::ImmutableObject(NIMBA::toObject(NIMBA::String())); }

bool sameType(const std::type_info& a, const std::type_info& b) { return a == b; }

NIMBA::ImmutableClass metaClassOf(NIMBA::NSInterface::ClassIntf** slot) {
  // The registry and its root deviant live as long as the process: asked once.
  static const NIMBA::Deviant sRoot = NIMBA::DomainRegistry::instance().getMetaRegistry()->getRootDeviant();
  return NIMBA::ImmutableClass(*slot, sRoot);
}

}  // namespace NSImplementation
}  // namespace TRAMEL
