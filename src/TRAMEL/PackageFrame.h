#pragma once
// Package-lifetime objects shared by the visitor support and the package
// initializer (private to the library; exported for the package tests).
#include <mutex>

#include "kesto/KESTO/ModuleObject.h"
#include "TRAMEL/Export.h"

namespace TRAMEL {
class InitializerClass;

namespace NSImplementation {

// The library's module-object list, created on first need; never null.
// Creating it and inserting into it happen under moduleObjectLock(), as cast
// tables may be built from several threads.
KESTO::ModuleObjectDeleter& moduleObjects();
std::mutex& moduleObjectLock();
// The list as it stands (null before first need), for tests.
TRAMEL_EXPORT KESTO::ModuleObjectDeleter* getModuleObjectDeleter();

// The load state of the package: set once initialisation has completed.
struct PackageState {
  bool initialized = false;
  InitializerClass* initializer = nullptr;
};
typedef InitializerClass* (*MakeInitializer)();
typedef KESTO::ModuleObjectDeleter& (*ModuleObjectList)();

// The work of TRAMEL::initialize() on the given state: the registration
// object comes from `make`, the module objects go to `list`. On failure the
// state is unchanged, the meta-registry section is closed and no module
// object was added, so a later call starts afresh.
TRAMEL_EXPORT bool initializePackage(PackageState& state, ModuleObjectList list, MakeInitializer make);

// Binds "TRAMEL.Immutable<X>" and "TRAMEL.<X>" of every class to its class
// info, in package-index order.
void bindClassTagNames();
// The same for the class I alone; defined in CastTables.h and made in I's
// <X>InterfaceMembers.cpp, so that the caller needs no class complete.
template <class I>
void bindTagNamesOf();
// Registers the exit handler that disposes of the module-object list, once.
void registerExitHandlerOnce();

}  // namespace NSImplementation
}  // namespace TRAMEL
