// Cooperative visitor support: the module-object list that holds the cast
// tables (CastTables.h), its exit handler, and the class-name bindings.
#include <type_traits>

#include "TRAMEL/Fwd.h"
#include "TRAMEL/PackageFrame.h"

// Declared by hand from the C++ ABI. Unlike atexit, it ties the handler to the library named by
// the handle, so the handler also runs when that library is unloaded.
extern "C" int __cxa_atexit(void (*fn)(void*), void* arg, void* dso);
extern "C" void* __dso_handle;

namespace TRAMEL {

VisitationDomain::~VisitationDomain() {}

namespace NSImplementation {

namespace {

// Null before the first need and again after the exit handler has run.
KESTO::ModuleObjectDeleter* sModuleObjectDeleter = nullptr;
bool sExitHandlerRegistered = false;

void destroyModuleObjectDeleter(void*) {
  // Deleting null does nothing, so the handler also copes with a list that was never created.
  delete sModuleObjectDeleter;
  sModuleObjectDeleter = nullptr;
}

}  // namespace

std::mutex& moduleObjectLock() {
  // A local static, so the lock is ready on first use whatever the order of static initialisation.
  static std::mutex sLock;
  return sLock;
}

// Takes no lock itself: the caller must hold moduleObjectLock(), as initializePackage() does, or
// two threads could each create a list.
KESTO::ModuleObjectDeleter& moduleObjects() {
  if (sModuleObjectDeleter == nullptr) sModuleObjectDeleter = new KESTO::ModuleObjectDeleter();
  return *sModuleObjectDeleter;
}

KESTO::ModuleObjectDeleter* getModuleObjectDeleter() { return sModuleObjectDeleter; }

void bindClassTagNames() {
  forEachInterface(PackageInterfaces(), [](auto* tag) { bindTagNamesOf<std::remove_pointer_t<decltype(tag)> >(); });
}

void registerExitHandlerOnce() {
  if (sExitHandlerRegistered) return;
  sExitHandlerRegistered = true;
  __cxa_atexit(&destroyModuleObjectDeleter, nullptr, &__dso_handle);
}

}  // namespace NSImplementation
}  // namespace TRAMEL
