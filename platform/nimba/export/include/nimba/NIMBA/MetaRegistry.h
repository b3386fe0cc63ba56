#pragma once
// The meta registry: the one model that holds every package's meta objects,
// its meta factory, and the calls through which a package creates, completes
// and tears down its meta classes.
#include <string>

#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/Factory.h"
#include "nimba/NIMBA/Package.h"
#include "nimba/NIMBA/PrimitiveType.h"

namespace NIMBA {

class NIMBA_EXPORT DomainRegistry {
 public:
  static DomainRegistry& instance();

  // The meta-registry model, bound to its root deviant.
  Model getMetaRegistry() const;
  // The meta factory, bound to the registry's root deviant.
  Factory getMetaRegistryFactory() const;
  // "http://www.nimba.org/domains/" + the package name, as UTF-16 text.
  std::u16string getDomainCanonicalUri(const String& packageName) const;

  // The top-level package of that name in the registry; empty when none.
  Package findPackage(const String& name) const;
  // A package by qualified name ("TRAMEL", "A.B"); empty when none.
  Package findPackageByQualifiedName(const String& qualifiedName) const;
  // The meta class bound to an introspection record; empty when none.
  ImmutableClass findClass(const IntrospectiveMethods* record) const;

 private:
  DomainRegistry();
};

// Creates the meta class `name` in `package` from the own property
// descriptions properties[1..count] and writes it into `slot`. The class is
// appended to the package's types. A slot that already holds a live class is
// kept and the call does nothing; a slot left pointing at a class that a
// rollback removed gets a new class. Every argument is checked before anything
// is made. `names` (further names, null-terminated) is accepted and unused.
NIMBA_EXPORT void staticCreateMetaClass(NSInterface::ClassIntf*& slot, const Factory& factory, const Package& package,
                                        MetaPropertyDescription** properties, unsigned long count, const char* name,
                                        const char* qualifiedName, bool isAbstract, const char** names);

// Completes the meta class: resolves its superclasses from the record's list
// and binds the record to it, from then on reached by property id through it.
NIMBA_EXPORT void staticUpdateMeta(NSInterface::ClassIntf* metaClass, const Factory& factory, const Package& package,
                                   MetaPropertyDescription** properties, unsigned long count, const char* name,
                                   const char* qualifiedName, const IntrospectiveMethods* record);

// Tears the meta class down: its properties and itself leave the registry.
NIMBA_EXPORT void staticDestroyMeta(NSInterface::ClassIntf* metaClass, MetaPropertyDescription** properties,
                                    unsigned long count, const char* name, const char* qualifiedName);

// Sets up NIMBA (the meta registry and its factory); later calls do nothing.
NIMBA_EXPORT void initialize();

// A call log of the meta-class operations, for tests that check their order:
// entries "create <qualified name>", "update <qualified name>",
// "destroy <qualified name>". Off by default.
NIMBA_EXPORT void setMetaCallLogging(bool enabled);
NIMBA_EXPORT const std::vector<std::string>& metaCallLog();
NIMBA_EXPORT void clearMetaCallLog();

// The process clipboard: objects copied for a later paste.
class NIMBA_EXPORT ClipboardManagerImpl {
 public:
  void add(const ClassObject& object);
  const std::vector<ClassObject>& contents() const { return fContents; }
  // Drops every held object (and its reference).
  void clear();

 private:
  std::vector<ClassObject> fContents;
};

class NIMBA_EXPORT ClipboardManager {
 public:
  static ClipboardManagerImpl& instance();
};

}  // namespace NIMBA
