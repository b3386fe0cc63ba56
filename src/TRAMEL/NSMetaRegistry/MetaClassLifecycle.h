#pragma once
// The meta-class steps by class index, behind the named per-class functions.
#include <cstdint>

#include "TRAMEL/MetaRegistry.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"

namespace TRAMEL {
namespace NSImplementation {

TRAMEL_EXPORT NIMBA::NSInterface::ClassIntf** metaClassSlot(std::uint32_t classIndex);
// The class's introspection record (XIntf::sIntrospectiveMethods); null outside 1..kClassCount.
TRAMEL_EXPORT NIMBA::IntrospectiveMethods* classRecordAt(std::uint32_t classIndex);

// Links the descriptions, has NIMBA create the meta class into the slot and
// records it as the class record's fMetaClass.
void createMetaClass(std::uint32_t classIndex, const NIMBA::Factory& factory, const NIMBA::Package& package);
// Once per class, superclass first: completes the meta class and binds the record.
void updateMetaClass(std::uint32_t classIndex, const NIMBA::Factory& factory);
// Tears the meta class down and forgets it (slot, done flag, fMetaClass).
void destroyMetaClass(std::uint32_t classIndex);
// Forgets the meta class without telling NIMBA: after a rollback removed it.
void forgetMetaClass(std::uint32_t classIndex);
// Whether the class's update has run; and putting back a slot and flag kept
// from before a teardown that was rolled back.
bool isMetaClassUpdated(std::uint32_t classIndex);
void restoreMetaClass(std::uint32_t classIndex, NIMBA::NSInterface::ClassIntf* metaClass, bool updated);

}  // namespace NSImplementation
}  // namespace TRAMEL
