// An example host: loads the TRAMEL package library as hosts do and reports
// what it found.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "libtramel_datamodel.so";
  void* lib = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return 1;
  }
  std::printf("loaded %s\n", path);
  void* entry = dlsym(lib, "TRAMEL_getConfiguration");
  std::printf("TRAMEL_getConfiguration: %s\n", entry ? "found" : "not found");
  return 0;
}
