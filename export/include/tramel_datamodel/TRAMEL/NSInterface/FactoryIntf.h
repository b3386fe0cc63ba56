#pragma once
#include "TRAMEL/NSInterface/InterfaceSupport.h"

namespace TRAMEL {
namespace NSInterface {

// The creator of the package's objects in one model.
class TRAMEL_EXPORT FactoryIntf : public FactoryObjectIntf {
  TRAMEL_ROW_Factory(TRAMEL_INTERFACE_COMMON)

  // A new factory of the model with no reference taken: the caller's handle
  // takes the first one.
  static FactoryIntf* createNewFactory(::NIMBA::Model model);
  // A new empty model, bound in NIMBA's model cache under the next free
  // untitled URI.
  static ::NIMBA::Model createNewModel();

  virtual size_t getObjectSize() const = 0;

  // Creation by class, without and with the required property values.
  virtual ::TRAMEL::TestStubModel createTestStubModel(::NIMBA::Deviant d) = 0;
  virtual ::TRAMEL::Diagram createDiagram(::NIMBA::Deviant d) = 0;
  virtual ::TRAMEL::Diagram createDiagram(::NIMBA::Deviant d, ::TRAMEL::SemanticModelBridge owner,
                                          ::NIMBA::Boolean isVisible) = 0;
  virtual ::TRAMEL::GraphElement createGraphElement(::NIMBA::Deviant d) = 0;
  virtual ::TRAMEL::GraphElement createGraphElement(::NIMBA::Deviant d, ::TRAMEL::SemanticModelBridge semanticModel,
                                                    ::NIMBA::Boolean isVisible) = 0;
  virtual ::TRAMEL::GraphEdge createGraphEdge(::NIMBA::Deviant d) = 0;
  virtual ::TRAMEL::GraphEdge createGraphEdge(::NIMBA::Deviant d, ::TRAMEL::GraphElement srcElement,
                                              ::TRAMEL::GraphElement dstElement,
                                              ::TRAMEL::SemanticModelBridge semanticModel,
                                              ::NIMBA::Boolean isVisible) = 0;
  virtual ::TRAMEL::GraphNode createGraphNode(::NIMBA::Deviant d) = 0;
  virtual ::TRAMEL::GraphNode createGraphNode(::NIMBA::Deviant d, ::TRAMEL::SemanticModelBridge semanticModel,
                                              ::NIMBA::Boolean isVisible) = 0;
  virtual ::TRAMEL::TerminalNode createTerminalNode(::NIMBA::Deviant d) = 0;
  virtual ::TRAMEL::TerminalNode createTerminalNode(::NIMBA::Deviant d, ::TRAMEL::SemanticModelBridge semanticModel,
                                                    ::NIMBA::Boolean isVisible) = 0;
  virtual ::TRAMEL::SemanticModelBridge createSemanticModelBridge(::NIMBA::Deviant d) = 0;
  virtual ::TRAMEL::SemanticModelBridge createSemanticModelBridge(::NIMBA::Deviant d,
                                                                  ::NIMBA::String presentation) = 0;
  virtual ::TRAMEL::CoreSemanticModelBridge createCoreSemanticModelBridge(::NIMBA::Deviant d) = 0;
  virtual ::TRAMEL::CoreSemanticModelBridge createCoreSemanticModelBridge(::NIMBA::Deviant d,
                                                                          ::NIMBA::String presentation) = 0;
  virtual ::TRAMEL::ElementTag createElementTag(::NIMBA::Deviant d) = 0;
  virtual ::TRAMEL::ElementTag createElementTag(::NIMBA::Deviant d, ::NIMBA::String name) = 0;

  TRAMEL_LOOKUP_PAIR(Factory)
};

}  // namespace NSInterface
}  // namespace TRAMEL
