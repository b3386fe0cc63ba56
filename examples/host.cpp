// An example host: loads the TRAMEL package library as hosts do, takes its
// configuration entry, makes a model and a factory through it, builds a small
// diagram and prints it. The host is built apart from the library and knows
// it only through NIMBA: objects are made by class name through the
// factory's createFromString and their properties are set and read by name
// through NIMBA's reflective access.
#include <dlfcn.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/MetaIntf.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Package.h"
#include "nimba/NIMBA/TypeInfoRegistry.h"
#include "nimba/NIMBA/ValueObject.h"
#include "TRAMEL/Configuration.h"

namespace {

typedef NIMBA::NSInterface::ClassObjectIntf ClassObjectIntf;

// The text of a failure, for the report lines.
std::string failureOf(const std::exception& e) {
  std::string text = e.what();
  return text.size() > 160 ? text.substr(0, 157) + "..." : text;
}

// Runs one step of the build; a step the library cannot do yet is reported
// and the build goes on.
bool step(const char* what, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    std::printf("  (%s: not available: %s)\n", what, failureOf(e).c_str());
    return false;
  }
}

ClassObjectIntf* classObjectOf(const NIMBA::Object& o) { return NIMBA::visitorCast<ClassObjectIntf>(o.getIntf()); }

NIMBA::Object asObject(const NIMBA::ClassObject& o) { return NIMBA::Object(o.getIntf(), o.getDeviant()); }

// "Diagram #3" for a model object.
std::string nameOf(const ClassObjectIntf* o, NIMBA::Deviant d) {
  if (o == nullptr) return "none";
  std::string name = o->getLumoName(false);
  const std::string prefix = "TRAMEL.";
  if (name.compare(0, prefix.size(), prefix) == 0) name = name.substr(prefix.size());
  return name + " #" + std::to_string(o->getObjectId(d).value());
}

// A property value as text: a model object by class and id, a value by its
// text form.
std::string textOf(const NIMBA::Object& value, NIMBA::Deviant d) {
  if (value.isNull()) return "none";
  if (const ClassObjectIntf* o = classObjectOf(value)) return nameOf(o, d);
  if (NIMBA::NSInterface::ValueObjectIntf* v = NIMBA::visitorCast<NIMBA::NSInterface::ValueObjectIntf>(value.getIntf()))
    return "\"" + NIMBA::ImmutableValueObject(v, value.getDeviant()).toString().narrow() + "\"";
  return "?";
}

// The package's own properties of a class, superclasses' first.
void collectProperties(const NIMBA::ImmutableClass& cls, NIMBA::Deviant md,
                       std::vector<NIMBA::ImmutableProperty>& out) {
  if (cls.isNull()) return;
  const std::string qualified = cls->getQualifiedName(md).narrow();
  if (qualified.compare(0, 7, "TRAMEL.") != 0) return;
  for (const NIMBA::ImmutableClass& super : cls->getSuperClasses(md)) collectProperties(super, md, out);
  for (const NIMBA::ImmutableProperty& p : cls->getOwnProperties(md)) out.push_back(p);
}

// One object: class, id and every property value, by name.
void printObject(ClassObjectIntf* o, NIMBA::Deviant d) {
  std::printf("  %s\n", nameOf(o, d).c_str());
  NIMBA::ImmutableClass cls;
  if (!step("meta class", [&] { cls = o->getMetaClass(); }) || cls.isNull()) return;
  std::vector<NIMBA::ImmutableProperty> properties;
  if (!step("properties", [&] { collectProperties(cls, cls.getDeviant(), properties); })) return;
  for (const NIMBA::ImmutableProperty& p : properties) {
    const std::string name = p->getName(p.getDeviant()).narrow();
    std::string text;
    try {
      std::vector<std::string> values;
      for (const NIMBA::Object& v : o->get(d, p)) values.push_back(textOf(v, d));
      if (p->isMultiValued(p.getDeviant())) {
        text = "[";
        for (size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + values[i];
        text += "]";
      } else {
        text = values.empty() ? "none" : values.front();
      }
    } catch (const NIMBA::UnImplementedException&) {
      text = "(not implemented)";  // a derived property the package does not provide
    } catch (const std::exception& e) {
      text = "(not available: " + failureOf(e) + ")";
    }
    std::printf("    %s = %s\n", name.c_str(), text.c_str());
  }
}

// The containment tree below `container` (null: the model's top level).
void printTree(const std::vector<ClassObjectIntf*>& objects, const ClassObjectIntf* container,
               const ClassObjectIntf* modelObject, NIMBA::Deviant d, int depth) {
  for (ClassObjectIntf* o : objects) {
    const ClassObjectIntf* in = nullptr;
    try {
      in = o->getContainerNIMBA(d).getIntf();
    } catch (const std::exception&) {
    }
    if (in == modelObject) in = nullptr;
    if (in != container) continue;
    std::printf("  %*s%s\n", 2 * depth, "", nameOf(o, d).c_str());
    printTree(objects, o, modelObject, d, depth + 1);
  }
}

// Builds a diagram with an owner bridge, two graph nodes, an edge between
// them and a tag, then prints every object of the model and the containment.
void buildAndPrintDiagram(const NIMBA::Model& model, const NIMBA::FactoryObject& factory) {
  const NIMBA::Deviant d = model.getDeviant();
  std::map<std::string, NIMBA::ClassObject> made;
  auto create = [&](const std::string& key, const char* className) {
    step(className, [&] {
      NIMBA::Object o = factory->createFromString(d, NIMBA::String(className));
      if (ClassObjectIntf* c = classObjectOf(o)) made[key] = NIMBA::ClassObject(c, o.getDeviant());
    });
  };
  auto value = [&](const char* type, const char* text) {
    return factory->createFromString(d, NIMBA::String(type), NIMBA::String(text));
  };
  auto set = [&](const std::string& key, const char* property, const std::function<NIMBA::Object()>& v) {
    if (made.count(key) == 0) return;
    const std::string what = key + "." + property;
    step(what.c_str(), [&] { made[key]->setOrAdd(d, NIMBA::String(property), v()); });
  };
  auto ref = [&](const std::string& key) { return [&made, key] { return asObject(made[key]); }; };

  create("owner", "TRAMEL.CoreSemanticModelBridge");
  create("diagram", "TRAMEL.Diagram");
  create("source", "TRAMEL.GraphNode");
  create("target", "TRAMEL.GraphNode");
  create("edge", "TRAMEL.GraphEdge");
  create("tag", "TRAMEL.ElementTag");
  std::printf("built: %zu objects\n", made.size());

  set("owner", "presentation", [&] { return value("NIMBA.String", "Class diagram"); });
  set("diagram", "owner", ref("owner"));
  set("diagram", "isVisible", [&] { return value("NIMBA.Boolean", "true"); });
  set("diagram", "size", [&] { return value("RUNE.DPoint", "400,300"); });
  const char* positions[] = {"20,40", "220,40"};
  int at = 0;
  for (const char* node : {"source", "target"}) {
    set(node, "position", [&] { return value("RUNE.DPoint", positions[at]); });
    set(node, "size", [&] { return value("RUNE.DPoint", "80,40"); });
    set(node, "isVisible", [&] { return value("NIMBA.Boolean", "true"); });
    set("diagram", "contained", ref(node));
    ++at;
  }
  set("edge", "srcElement", ref("source"));
  set("edge", "dstElement", ref("target"));
  set("edge", "isVisible", [&] { return value("NIMBA.Boolean", "true"); });
  set("diagram", "contained", ref("edge"));
  set("tag", "name", [&] { return value("NIMBA.String", "reviewed"); });
  set("tag", "element", ref("source"));
  set("diagram", "ownedTag", ref("tag"));

  std::vector<NIMBA::ClassObject> list;
  model->getObjectList(d, list);
  std::vector<ClassObjectIntf*> objects;
  for (const NIMBA::ClassObject& o : list) objects.push_back(o.getIntf());
  std::printf("objects: %zu\n", objects.size());
  for (ClassObjectIntf* o : objects) printObject(o, d);
  std::printf("containment:\n");
  printTree(objects, nullptr, model.getIntf(), d, 0);
}

}  // namespace

// The registered package: its classes with their own properties.
void printPackage(const NIMBA::Package& package) {
  const NIMBA::Deviant d = package.getDeviant();
  std::printf("meta package: %s (%s)\n", package->getName(d).c_str(), package->getUri(d).c_str());
  for (const NIMBA::Type& type : package->getOwnedTypeList(d)) {
    auto* cls = NIMBA::visitorCast<NIMBA::NSInterface::ClassIntf>(type.getIntf());
    if (!cls) continue;
    std::printf("  class %s%s\n", cls->getQualifiedName(d).c_str(), cls->isAbstract(d) ? " (abstract)" : "");
    for (const NIMBA::ImmutableProperty& p : cls->getOwnProperties(d))
      std::printf("    %u %s%s\n", p->getPropertyId(d), p->getName(d).c_str(), p->isMultiValued(d) ? " [*]" : "");
  }
}

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "libtramel_datamodel.so.0";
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

    if (configuration.getMetaModel) {
      NIMBA::Package package = configuration.getMetaModel(model);
      if (package.getIntf())
        printPackage(package);
      else
        std::printf("meta package: not registered\n");
      std::printf("type names: %zu\n", NIMBA::TypeInfoRegistry::registeredNames().size());
    }
    if (configuration.createFactory) {
      NIMBA::FactoryObject factory;
      try {
        factory = configuration.createFactory(model);
        std::printf("factory: %s\n", factory.getIntf() ? "made" : "none");
      } catch (const std::exception& e) {
        std::printf("factory: not available (%s)\n", failureOf(e).c_str());
      }
      if (factory.getIntf()) buildAndPrintDiagram(model, factory);
    }
    NIMBA::ModelCache::instance().unbindModel(model->getUri(model.getDeviant()));
    model->destroyModel();
  } catch (const std::exception& e) {
    std::printf("failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
