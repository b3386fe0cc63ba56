// The implementation object of Factory.
#include "TRAMEL/NSImplementation/FactoryImpl.h"

#include "TRAMEL/Handles.h"

namespace TRAMEL {
namespace NSImplementation {

namespace {
constexpr const char* kFactoryPath = "TRAMEL/NSImplementation/FactoryImpl";
}

FactoryImpl::FactoryImpl(const NIMBA::Model& m) {
  // Held at 1 while references are taken and dropped here.
  fRefCount = 1;
  bool assertionsOff = false;
  bool previous = false;
  try {
    NIMBA::Deviant d = m.getDeviant();
    fRootDeviant = d.getRootDeviant();
    fRootDeviant.addObjectToModel(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(
        static_cast<NIMBA::NSInterface::ObjectIntf*>(this)));
    previous = NIMBA::DeviantAssertions::enableAssertions(false);
    assertionsOff = true;
    deviations.replaceState(d, FactoryDeviantImpl::create());
    NSInterface::FactoryIntf* record = deviations.getState(d);
    record->setModelNIMBA(d, m);
    record->setContainerNIMBA(d, NIMBA::ClassObject(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(
                                                        static_cast<NIMBA::NSInterface::ObjectIntf*>(m.getIntf())),
                                                    d));
    NIMBA::DeviantAssertions::enableAssertions(previous);
  } catch (...) {
    if (assertionsOff) NIMBA::DeviantAssertions::enableAssertions(previous);
    fRefCount = 0;
    throw;
  }
  fRefCount = 0;
}

FactoryImpl::FactoryImpl() { NIMBA::fail(kFactoryPath, 515, "factory cannot be default constructed"); }

FactoryImpl::~FactoryImpl() {}

TRAMEL_DESTROY_PASSES_PENDING(Factory)

// Creation by class belongs with the factory's creation by name; until it is
// built these refuse as not implemented. Weak, so that definitions elsewhere
// replace them.
#define TRAMEL_FACTORY_PENDING_(Op) \
  ::NIMBA::failUnImplemented(kFactoryPath, 1, "The Factory." #Op " operation is not yet implemented!")
#define TRAMEL_FACTORY_WEAK __attribute__((weak))

TRAMEL_FACTORY_WEAK TestStubModel FactoryImpl::createTestStubModel(NIMBA::Deviant) {
  TRAMEL_FACTORY_PENDING_(createTestStubModel);
}
TRAMEL_FACTORY_WEAK Diagram FactoryImpl::createDiagram(NIMBA::Deviant) { TRAMEL_FACTORY_PENDING_(createDiagram); }
TRAMEL_FACTORY_WEAK Diagram FactoryImpl::createDiagram(NIMBA::Deviant, SemanticModelBridge, NIMBA::Boolean) {
  TRAMEL_FACTORY_PENDING_(createDiagram);
}
TRAMEL_FACTORY_WEAK GraphElement FactoryImpl::createGraphElement(NIMBA::Deviant) {
  TRAMEL_FACTORY_PENDING_(createGraphElement);
}
TRAMEL_FACTORY_WEAK GraphElement FactoryImpl::createGraphElement(NIMBA::Deviant, SemanticModelBridge, NIMBA::Boolean) {
  TRAMEL_FACTORY_PENDING_(createGraphElement);
}
TRAMEL_FACTORY_WEAK GraphEdge FactoryImpl::createGraphEdge(NIMBA::Deviant) { TRAMEL_FACTORY_PENDING_(createGraphEdge); }
TRAMEL_FACTORY_WEAK GraphEdge FactoryImpl::createGraphEdge(NIMBA::Deviant, GraphElement, GraphElement,
                                                           SemanticModelBridge, NIMBA::Boolean) {
  TRAMEL_FACTORY_PENDING_(createGraphEdge);
}
TRAMEL_FACTORY_WEAK GraphNode FactoryImpl::createGraphNode(NIMBA::Deviant) { TRAMEL_FACTORY_PENDING_(createGraphNode); }
TRAMEL_FACTORY_WEAK GraphNode FactoryImpl::createGraphNode(NIMBA::Deviant, SemanticModelBridge, NIMBA::Boolean) {
  TRAMEL_FACTORY_PENDING_(createGraphNode);
}
TRAMEL_FACTORY_WEAK TerminalNode FactoryImpl::createTerminalNode(NIMBA::Deviant) {
  TRAMEL_FACTORY_PENDING_(createTerminalNode);
}
TRAMEL_FACTORY_WEAK TerminalNode FactoryImpl::createTerminalNode(NIMBA::Deviant, SemanticModelBridge, NIMBA::Boolean) {
  TRAMEL_FACTORY_PENDING_(createTerminalNode);
}
TRAMEL_FACTORY_WEAK SemanticModelBridge FactoryImpl::createSemanticModelBridge(NIMBA::Deviant) {
  TRAMEL_FACTORY_PENDING_(createSemanticModelBridge);
}
TRAMEL_FACTORY_WEAK SemanticModelBridge FactoryImpl::createSemanticModelBridge(NIMBA::Deviant, NIMBA::String) {
  TRAMEL_FACTORY_PENDING_(createSemanticModelBridge);
}
TRAMEL_FACTORY_WEAK CoreSemanticModelBridge FactoryImpl::createCoreSemanticModelBridge(NIMBA::Deviant) {
  TRAMEL_FACTORY_PENDING_(createCoreSemanticModelBridge);
}
TRAMEL_FACTORY_WEAK CoreSemanticModelBridge FactoryImpl::createCoreSemanticModelBridge(NIMBA::Deviant, NIMBA::String) {
  TRAMEL_FACTORY_PENDING_(createCoreSemanticModelBridge);
}
TRAMEL_FACTORY_WEAK ElementTag FactoryImpl::createElementTag(NIMBA::Deviant) { TRAMEL_FACTORY_PENDING_(createElementTag); }
TRAMEL_FACTORY_WEAK ElementTag FactoryImpl::createElementTag(NIMBA::Deviant, NIMBA::String) {
  TRAMEL_FACTORY_PENDING_(createElementTag);
}

}  // namespace NSImplementation
}  // namespace TRAMEL
