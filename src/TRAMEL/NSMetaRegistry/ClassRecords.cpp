// The introspection record of every class (XIntf::sIntrospectiveMethods), the
// TRAMEL package record with its class table, and the package accessors
// through which the schema's references name a package. The records are
// constant-initialised; only fMetaClass changes, when a meta class is made.
#include <string>

#include "KESTO/MetaPackage.h"
#include "RUNE/MetaPackage.h"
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
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace TRAMEL {
namespace NSImplementation {
namespace {

using NIMBA::Deviant;
using NIMBA::NSInterface::ClassObjectIntf;

// Access by property id is not provided yet: each of a class's operations
// refuses with the unimplemented failure of the class's meta registry.
template <std::uint32_t Index>
struct RefusedAccess {
  [[noreturn]] static void refuse(const char* operation) {
    const char* name = classSchema(Index)->name;
    const std::string path = std::string("TRAMEL/NSMetaRegistry/") + name + "MetaRegistry";
    const std::string message = std::string("The ") + name + "." + operation + " operation is not yet implemented!";
    NIMBA::failUnImplemented(path.c_str(), 40, message.c_str());
  }
  static NIMBA::Object getSingleValued(const ClassObjectIntf*, Deviant, unsigned int) { refuse("getSingleValued"); }
  static bool hasSingleValued(const ClassObjectIntf*, Deviant, unsigned int) { refuse("hasSingleValued"); }
  static void setSingleValued(ClassObjectIntf*, Deviant, unsigned int, const NIMBA::Object&) {
    refuse("setSingleValued");
  }
  static void setOnlySingleValued(ClassObjectIntf*, Deviant, unsigned int, const NIMBA::Object&) {
    refuse("setOnlySingleValued");
  }
  static void removeSingleValued(ClassObjectIntf*, Deviant, unsigned int) { refuse("removeSingleValued"); }
  static void removeOnlySingleValued(ClassObjectIntf*, Deviant, unsigned int) { refuse("removeOnlySingleValued"); }
  static NIMBA::Sequence<NIMBA::Object> getMultiValued(ClassObjectIntf*, Deviant, unsigned int, bool) {
    refuse("getMultiValued");
  }
  static NIMBA::Sequence<NIMBA::Object> getOnlyMultiValued(ClassObjectIntf*, Deviant, unsigned int, bool) {
    refuse("getOnlyMultiValued");
  }
};

}  // namespace

// Refusing operations, the class's property array and superclass list; the
// meta class is filled in when it is created.
template <std::uint32_t Index>
constexpr NIMBA::IntrospectiveMethods classRecord() {
  return NIMBA::IntrospectiveMethods{&RefusedAccess<Index>::getSingleValued,
                                     &RefusedAccess<Index>::hasSingleValued,
                                     &RefusedAccess<Index>::setSingleValued,
                                     &RefusedAccess<Index>::setOnlySingleValued,
                                     &RefusedAccess<Index>::removeSingleValued,
                                     &RefusedAccess<Index>::removeOnlySingleValued,
                                     &RefusedAccess<Index>::getMultiValued,
                                     &RefusedAccess<Index>::getOnlyMultiValued,
                                     &gPropertyArrays[arrayOffset(Index)],
                                     gSuperClasses[Index],
                                     nullptr,
                                     &TRAMEL::sPackageIntrospectiveMethods};
}

}  // namespace NSImplementation

#define TRAMEL_DEFINE_CLASS_RECORD_(Cls, ...)                                                        \
  NIMBA::IntrospectiveMethods NSInterface::Cls##Intf::sIntrospectiveMethods =                        \
      NSImplementation::classRecord<ClassIndex::Cls>();
TRAMEL_CLASSES(TRAMEL_DEFINE_CLASS_RECORD_)
#undef TRAMEL_DEFINE_CLASS_RECORD_

namespace {
#define TRAMEL_CLASS_TABLE_ENTRY_(Cls, ...) &NSInterface::Cls##Intf::sIntrospectiveMethods,
const NIMBA::IntrospectiveMethods* const kClassTable[ClassIndex::TableSize] = {
    nullptr, TRAMEL_CLASSES(TRAMEL_CLASS_TABLE_ENTRY_) nullptr};
#undef TRAMEL_CLASS_TABLE_ENTRY_
}  // namespace

const PackageIntrospectiveMethods sPackageIntrospectiveMethods = {kClassTable, ClassIndex::TableSize};

const PackageIntrospectiveMethods* get_TRAMEL_PackageIntrospectiveMethods() { return &sPackageIntrospectiveMethods; }
const PackageIntrospectiveMethods* get_NIMBA_PackageIntrospectiveMethods() {
  return &NIMBA::sPackageIntrospectiveMethods;
}
const PackageIntrospectiveMethods* get_KESTO_PackageIntrospectiveMethods() {
  return &KESTO::sPackageIntrospectiveMethods;
}
const PackageIntrospectiveMethods* get_RUNE_PackageIntrospectiveMethods() { return &RUNE::sPackageIntrospectiveMethods; }

}  // namespace TRAMEL
