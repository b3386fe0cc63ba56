// The meta class of every class: its slot, and the create, update and destroy
// steps that hand the class's schema to NIMBA. One piece of code serves
// every class, indexed by class index; the named per-class functions are
// generated from the schema (MetaClasses.cpp).
#include "TRAMEL/NSMetaRegistry/MetaClassLifecycle.h"

#include <string>

#include "TRAMEL/NSInterface/CoreSemanticModelBridgeIntf.h"
#include "TRAMEL/NSInterface/DiagramElementIntf.h"
#include "TRAMEL/NSInterface/DiagramIntf.h"
#include "TRAMEL/NSInterface/ElementTagIntf.h"
#include "TRAMEL/NSInterface/FactoryIntf.h"
#include "TRAMEL/NSInterface/GraphEdgeIntf.h"
#include "TRAMEL/NSInterface/GraphElementIntf.h"
#include "TRAMEL/NSInterface/GraphNodeIntf.h"
#include "TRAMEL/NSInterface/SemanticModelBridgeIntf.h"
#include "TRAMEL/NSInterface/TerminalNodeIntf.h"
#include "TRAMEL/NSInterface/TestStubModelIntf.h"
#include "TRAMEL/NSMetaRegistry/Schema.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {
namespace {

// Per class index: the meta-class slot, the update's done flag and the empty
// name list handed to NIMBA.
NIMBA::NSInterface::ClassIntf* gSlots[kClassCount + 1] = {};
bool gUpdated[kClassCount + 1] = {};
const char* gNames[kClassCount + 1][1] = {};

#define TRAMEL_RECORD_ENTRY_(Cls, ...) &NSInterface::Cls##Intf::sIntrospectiveMethods,
NIMBA::IntrospectiveMethods* const kRecords[kClassCount + 1] = {nullptr, TRAMEL_CLASSES(TRAMEL_RECORD_ENTRY_)};
#undef TRAMEL_RECORD_ENTRY_

}  // namespace

NIMBA::NSInterface::ClassIntf** metaClassSlot(std::uint32_t index) { return &gSlots[index]; }

NIMBA::IntrospectiveMethods* classRecordAt(std::uint32_t index) {
  return index >= 1 && index <= kClassCount ? kRecords[index] : nullptr;
}

void createMetaClass(std::uint32_t index, const NIMBA::Factory& factory, const NIMBA::Package& package) {
  const ClassSchema& cls = *classSchema(index);
  linkPropertyDescriptions(index);
  NIMBA::staticCreateMetaClass(gSlots[index], factory, package, cls.properties, cls.propertyCount, cls.name,
                               cls.qualifiedName, cls.isAbstract, gNames[index]);
  kRecords[index]->fMetaClass = gSlots[index];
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
                          kRecords[index]);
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
  kRecords[index]->fMetaClass = nullptr;
}

bool isMetaClassUpdated(std::uint32_t index) { return gUpdated[index]; }

void restoreMetaClass(std::uint32_t index, NIMBA::NSInterface::ClassIntf* metaClass, bool updated) {
  gSlots[index] = metaClass;
  gUpdated[index] = updated;
  kRecords[index]->fMetaClass = metaClass;
}

}  // namespace NSImplementation
}  // namespace TRAMEL
