#pragma once
// The factory's implementation object: the shared pattern, built from the
// model it creates objects in.
#include "TRAMEL/NSImplementation/ImplementationObject.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"
#include "TRAMEL/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {

TRAMEL_IMPLEMENTATION_TRAITS(Factory, 282, 0)

class TRAMEL_EXPORT FactoryImpl
    : public ImplementationObject<FactoryImpl, NSInterface::FactoryIntf, FactoryDeviantImpl, FactoryImplTraits> {
 public:
  // Binds the factory to m's model and gives it its record in m's deviant,
  // with the model as its model and container.
  explicit FactoryImpl(const NIMBA::Model& m);
  // A factory needs its model: always refused.
  FactoryImpl();
  ~FactoryImpl() override;
  TRAMEL_DESTROY_PASSES

  // Every record of a factory, the root one included, is made by create().
  static FactoryDeviantImpl* createRootDeviation(NIMBA::Deviant) = delete;

  TestStubModel createTestStubModel(NIMBA::Deviant d) override;
  Diagram createDiagram(NIMBA::Deviant d) override;
  Diagram createDiagram(NIMBA::Deviant d, SemanticModelBridge owner, NIMBA::Boolean isVisible) override;
  GraphElement createGraphElement(NIMBA::Deviant d) override;
  GraphElement createGraphElement(NIMBA::Deviant d, SemanticModelBridge semanticModel,
                                  NIMBA::Boolean isVisible) override;
  GraphEdge createGraphEdge(NIMBA::Deviant d) override;
  GraphEdge createGraphEdge(NIMBA::Deviant d, GraphElement srcElement, GraphElement dstElement,
                            SemanticModelBridge semanticModel, NIMBA::Boolean isVisible) override;
  GraphNode createGraphNode(NIMBA::Deviant d) override;
  GraphNode createGraphNode(NIMBA::Deviant d, SemanticModelBridge semanticModel, NIMBA::Boolean isVisible) override;
  TerminalNode createTerminalNode(NIMBA::Deviant d) override;
  TerminalNode createTerminalNode(NIMBA::Deviant d, SemanticModelBridge semanticModel,
                                  NIMBA::Boolean isVisible) override;
  SemanticModelBridge createSemanticModelBridge(NIMBA::Deviant d) override;
  SemanticModelBridge createSemanticModelBridge(NIMBA::Deviant d, NIMBA::String presentation) override;
  CoreSemanticModelBridge createCoreSemanticModelBridge(NIMBA::Deviant d) override;
  CoreSemanticModelBridge createCoreSemanticModelBridge(NIMBA::Deviant d, NIMBA::String presentation) override;
  ElementTag createElementTag(NIMBA::Deviant d) override;
  ElementTag createElementTag(NIMBA::Deviant d, NIMBA::String name) override;
};

}  // namespace NSImplementation
}  // namespace TRAMEL
