// An example host: loads the TRAMEL package library as hosts do, takes its
// configuration entry, makes a model through it and reports what it got.
#include <dlfcn.h>

#include <cstdio>
#include <exception>

#include "nimba/NIMBA/MetaIntf.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Package.h"
#include "TRAMEL/TRAMEL.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "libtramel_datamodel.so";
  void* lib = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return 1;
  }
  std::printf("loaded %s\n", path);

  typedef PackageConfiguration (*GetConfiguration)();
  GetConfiguration getConfiguration = reinterpret_cast<GetConfiguration>(dlsym(lib, "TRAMEL_getConfiguration"));
  std::printf("TRAMEL_getConfiguration: %s\n", getConfiguration ? "found" : "not found");
  if (!getConfiguration) return 1;

  try {
    PackageConfiguration configuration = getConfiguration();
    std::printf("entries: createFactory %s, getMetaModel %s, createModel %s\n",
                configuration.createFactory ? "set" : "missing", configuration.getMetaModel ? "set" : "missing",
                configuration.createModel ? "set" : "missing");
    if (!configuration.createModel) return 1;

    NIMBA::Model model = configuration.createModel();
    if (!model.isValid()) {
      std::printf("model: none\n");
      return 1;
    }
    std::printf("model: %s (root deviant id %d)\n", model->getUri(model.getDeviant()).c_str(),
                model.getDeviant().getDeviantId());

    if (configuration.createFactory) {
      try {
        NIMBA::FactoryObject factory = configuration.createFactory(model);
        std::printf("factory: %s\n", factory.getIntf() ? "made" : "none");
      } catch (const std::exception& e) {
        std::printf("factory: not available (%s)\n", e.what());
      }
    }
    if (configuration.getMetaModel) {
      NIMBA::Package package = configuration.getMetaModel(model);
      if (package.getIntf())
        std::printf("meta package: %s\n", package->getName(package.getDeviant()).c_str());
      else
        std::printf("meta package: not registered\n");
    }
  } catch (const std::exception& e) {
    std::printf("failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
