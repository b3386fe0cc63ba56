// Package entry: the library's load-time entry, TRAMEL::initialize(), the
// registration object and the configuration entry.
#include <memory>

#include "nimba/NIMBA/Log.h"
#include "nimba/NIMBA/MetaIntf.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Uncounted.h"
#include "TRAMEL/MetaRegistry.h"
#include "TRAMEL/PackageFrame.h"
#include "TRAMEL/Configuration.h"
#include "TRAMEL/Factory.h"
#include "TRAMEL/TypeRegistration.h"

namespace TRAMEL {

namespace {

NSImplementation::PackageState sPackageState;

typedef KESTO::ModuleObjectImpl<NIMBA::Model*, boost::checked_deleter<NIMBA::Model> > NullModelModuleObject;
typedef KESTO::ModuleObjectImpl<InitializerClass*, boost::checked_deleter<InitializerClass> > InitializerModuleObject;

// A NIMBA object made and destroyed once on the first run, so that NIMBA's
// cleanup base is set up before the registry is used.
class InitializeCleanup : public NIMBA::Uncounted<NIMBA::ReferenceCountingIntf> {
 public:
  NIMBA::CooperativeVisitor::internal::VisitMethod getVisitMethod(
      const NIMBA::CooperativeVisitor::internal::VisitTable&) const override {
    return NIMBA::CooperativeVisitor::internal::VisitMethod{0, nullptr};
  }
  void* cast(const NIMBA::CooperativeVisitor::internal::ClassInfo& info) const override {
    return NIMBA::CooperativeVisitor::internal::ChainCast<InitializeCleanup, NIMBA::ReferenceCountingIntf>::cast(this,
                                                                                                                 info);
  }
};

// Keeps NIMBA's meta-registry section open for its own lifetime, so the
// section is closed on every way out.
class MetaRegistrySection {
 public:
  MetaRegistrySection() { NIMBA::Cleanup::beginMetaRegistrySection(); }
  ~MetaRegistrySection() { NIMBA::Cleanup::endMetaRegistrySection(); }
  MetaRegistrySection(const MetaRegistrySection&) = delete;
  MetaRegistrySection& operator=(const MetaRegistrySection&) = delete;
};

void initializeOnLoad() {
  try {
    initialize();
  } catch (const std::exception& e) {
    // Loading must not end the host; the package stays uninitialised and the
    // host's own call of TRAMEL::initialize() reports the failure.
    nimbaLogDebug("TRAMEL initialisation at load failed: %s", e.what());
  }
}

// The library's one load-time entry: the steps run in this order whatever the
// order in which the sources are linked.
struct LoadTimeEntry {
  LoadTimeEntry() {
    NSImplementation::bindClassTagNames();
    NSImplementation::registerExitHandlerOnce();
    initializeOnLoad();
  }
};
LoadTimeEntry sLoadTimeEntry;

}  // namespace

namespace NSImplementation {

bool initializePackage(PackageState& state, ModuleObjectList list, MakeInitializer make) {
  if (state.initialized) return state.initialized;
  nimbaLogDebug("Initializing the TRAMEL meta-registry.");

  // The module objects join the list only when the run completes, so a failed
  // run leaves nothing behind for the retry.
  std::unique_ptr<KESTO::ModuleObject> nullModel(new NullModelModuleObject(nullptr));

  static InitializeCleanup* sInitializeCleanup = new InitializeCleanup();
  if (sInitializeCleanup != nullptr) {
    delete sInitializeCleanup;
    sInitializeCleanup = nullptr;
  }

  NIMBA::initialize();
  MetaRegistrySection section;
  // The registration object is made once; a later run only adds its null model.
  std::unique_ptr<InitializerClass> initializer;
  std::unique_ptr<KESTO::ModuleObject> held;
  if (state.initializer == nullptr) {
    initializer.reset(make());
    held.reset(new InitializerModuleObject(initializer.get()));
  }
  std::lock_guard<std::mutex> lock(NSImplementation::moduleObjectLock());
  KESTO::ModuleObjectDeleter& objects = list();
  objects.append(nullModel.release());
  if (held != nullptr) {
    objects.append(held.release());
    state.initializer = initializer.release();
  }
  state.initialized = true;
  return state.initialized;
}

}  // namespace NSImplementation

bool initialize() {
  return NSImplementation::initializePackage(sPackageState, &NSImplementation::moduleObjects,
                                             [] { return new InitializerClass(); });
}

// The registration itself is the schema's: meta packages, then type names.
InitializerClass::InitializerClass() { NSImplementation::registerTRAMELPackage(); }

InitializerClass::~InitializerClass() { NSImplementation::unregisterTRAMELPackage(); }

NIMBA::FactoryObject createFactoryObject(NIMBA::Model model) {
  Factory factory(NSInterface::FactoryIntf::createNewFactory(model), model.getDeviant());
  NIMBA::NSInterface::FactoryObjectIntf* object =
      NIMBA::visitorCast<NIMBA::NSInterface::FactoryObjectIntf>(factory.getIntf());
  return NIMBA::FactoryObject(object, factory.getDeviant());
}

NIMBA::Model createModel() {
  NIMBA::String untitled(NIMBA::ModelCache::UNTITLED);
  NIMBA::Model model = NIMBA::NSInterface::FactoryIntf::createNewModel();
  const NIMBA::DeviantAssertions::Suspended assertionsOff;
  NIMBA::String uri = NIMBA::ModelCache::instance().getNextAvailableModelUri(untitled.text());
  model->setUri(model.getDeviant(), uri);
  NIMBA::ModelCache::instance().bindModel(uri, model);
  return model;
}

}  // namespace TRAMEL

extern "C" PackageConfiguration TRAMEL_getConfiguration() {
  PackageConfiguration configuration;
  configuration.createFactory = &TRAMEL::createFactoryObject;
  configuration.getMetaModel = &TRAMEL::NSImplementation::staticGetTRAMELMetaModel;
  configuration.createModel = &TRAMEL::createModel;
  return configuration;
}
