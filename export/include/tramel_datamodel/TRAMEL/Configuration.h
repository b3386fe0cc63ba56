#pragma once
// The package's initialisation and its configuration entry, without the
// classes: what a host that loads the library, or a test that registers the
// package, needs.
#include "nimba/NIMBA/Factory.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Package.h"
#include "TRAMEL/Export.h"

namespace TRAMEL {

// Initialises the package once (the library does it at load); later calls
// return true at once. A failure leaves by its exception and a later call
// tries again.
TRAMEL_EXPORT bool initialize();

// The package registration object: its constructor registers the package
// with NIMBA, its destructor tears the registration down.
class TRAMEL_EXPORT InitializerClass {
 public:
  InitializerClass();
  ~InitializerClass();
  InitializerClass(const InitializerClass&) = delete;
  InitializerClass& operator=(const InitializerClass&) = delete;
};

// The configuration entries (also reachable through TRAMEL_getConfiguration).
// A factory of the model, as NIMBA's factory object.
TRAMEL_EXPORT ::NIMBA::FactoryObject createFactoryObject(::NIMBA::Model model);
// A new empty model under the next untitled URI, bound in NIMBA's model cache.
TRAMEL_EXPORT ::NIMBA::Model createModel();

}  // namespace TRAMEL

// The package's entry points, in this order.
struct PackageConfiguration {
  ::NIMBA::FactoryObject (*createFactory)(::NIMBA::Model);
  ::NIMBA::Package (*getMetaModel)(::NIMBA::Model);
  ::NIMBA::Model (*createModel)();
};

extern "C" TRAMEL_EXPORT PackageConfiguration TRAMEL_getConfiguration();
