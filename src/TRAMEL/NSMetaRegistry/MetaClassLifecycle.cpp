// The meta class of every class: its slot, and the create, update and destroy
// steps that hand the class's schema to NIMBA. One piece of code serves
// every class, indexed by class index; the named per-class functions are
// generated from the schema (MetaClasses.cpp).
#include "TRAMEL/NSMetaRegistry/MetaClassLifecycle.h"

#include <string>

#include "TRAMEL/FailureSites.h"
#include "TRAMEL/NSMetaRegistry/Schema.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {
namespace {

// Per class index: the meta-class slot, the update's done flag and the empty
// name list handed to NIMBA (the class records: classRecordAt, generated
// with the named functions).
NIMBA::NSInterface::ClassIntf* gSlots[kClassCount + 1] = {};
bool gUpdated[kClassCount + 1] = {};
const char* gNames[kClassCount + 1][1] = {};

}  // namespace

NIMBA::NSInterface::ClassIntf** metaClassSlot(std::uint32_t index) { return &gSlots[index]; }

void createMetaClass(std::uint32_t index, const NIMBA::Factory& factory, const NIMBA::Package& package) {
  const ClassSchema& cls = *classSchema(index);
  linkPropertyDescriptions(index);
  NIMBA::staticCreateMetaClass(gSlots[index], factory, package, cls.properties, cls.propertyCount, cls.name,
                               cls.qualifiedName, cls.isAbstract, gNames[index]);
  classRecordAt(index)->fMetaClass = gSlots[index];
}

void updateMetaClass(std::uint32_t index, const NIMBA::Factory& factory) {
  if (gUpdated[index]) return;
  // Set first, so that the superclass-first chain completes every class once.
  gUpdated[index] = true;
  const ClassSchema& cls = *classSchema(index);
  const MetaRef& super = cls.superClasses[0];
  if (super.fPackageAccessor == &get_TRAMEL_PackageIntrospectiveMethods) updateMetaClass(super.fClassIndex, factory);

  NIMBA::NSInterface::ClassIntf* metaClass = gSlots[index];
  if (metaClass == nullptr) sites::fail(sites::kMetaUpdateByClass[index], NIMBA::kNullRefText);
  NIMBA::Model registry = NIMBA::DomainRegistry::instance().getMetaRegistry();
  NIMBA::Package package = metaClass->getPackage(registry->getRootDeviant());
  NIMBA::staticUpdateMeta(metaClass, factory, package, cls.properties, cls.propertyCount, cls.name, cls.qualifiedName,
                          classRecordAt(index));
}

void destroyMetaClass(std::uint32_t index) {
  const ClassSchema& cls = *classSchema(index);
  NIMBA::NSInterface::ClassIntf* metaClass = gSlots[index];
  if (metaClass == nullptr) return;
  NIMBA::staticDestroyMeta(metaClass, cls.properties, cls.propertyCount, cls.name, cls.qualifiedName);
  forgetMetaClass(index);
}

void forgetMetaClass(std::uint32_t index) {
  gSlots[index] = nullptr;
  gUpdated[index] = false;
  classRecordAt(index)->fMetaClass = nullptr;
}

bool isMetaClassUpdated(std::uint32_t index) { return gUpdated[index]; }

void restoreMetaClass(std::uint32_t index, NIMBA::NSInterface::ClassIntf* metaClass, bool updated) {
  gSlots[index] = metaClass;
  gUpdated[index] = updated;
  classRecordAt(index)->fMetaClass = metaClass;
}

}  // namespace NSImplementation
}  // namespace TRAMEL
