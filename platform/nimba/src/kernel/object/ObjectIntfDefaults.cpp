#include "nimba/NIMBA/NSInterface/ObjectIntf.h"

namespace NIMBA {
namespace NSInterface {

// Interface classes and state records answer no state; implementation
// objects override these with their state-table lookups.
ObjectIntf* ObjectIntf::getReadDeviantI(Deviant, const ObjectIntf*) const { return nullptr; }
ObjectIntf* ObjectIntf::getWriteDeviantI(Deviant, const ObjectIntf*) const { return nullptr; }

}  // namespace NSInterface
}  // namespace NIMBA
