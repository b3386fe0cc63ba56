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
#include "TRAMEL/NSMetaRegistry/AccessById.h"
#include "TRAMEL/NSMetaRegistry/Schema.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace TRAMEL {
namespace NSImplementation {

// The class's operations by property id (XIntf::IntrospectiveMethodsImpl,
// from its <X>MetaRegistry.cpp), property array and superclass list; the meta
// class is filled in when it is created.
template <class Intf, std::uint32_t Index>
constexpr NIMBA::IntrospectiveMethods classRecord() {
  typedef typename Intf::IntrospectiveMethodsImpl Operations;
  return NIMBA::IntrospectiveMethods{&Operations::getSingleValued,
                                     &Operations::hasSingleValued,
                                     &Operations::setSingleValued,
                                     &Operations::setOnlySingleValued,
                                     &Operations::removeSingleValued,
                                     &Operations::removeOnlySingleValued,
                                     &Operations::getMultiValued,
                                     &Operations::getOnlyMultiValued,
                                     &gPropertyArrays[arrayOffset(Index)],
                                     gSuperClasses[Index],
                                     nullptr,
                                     &TRAMEL::sPackageIntrospectiveMethods};
}

}  // namespace NSImplementation

#define TRAMEL_DEFINE_CLASS_RECORD_(Cls, ...)                                                        \
  NIMBA::IntrospectiveMethods NSInterface::Cls##Intf::sIntrospectiveMethods =                        \
      NSImplementation::classRecord<NSInterface::Cls##Intf, ClassIndex::Cls>();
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
