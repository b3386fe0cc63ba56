#pragma once
// The ten state-record classes: each is its field groups (own class lowest)
// under the common StateRecord part, plus its traits row.
#include "NSTemplates/Sequences.h"
#include "TRAMEL/NSImplementation/NSDeviant/RecordFields.h"
#include "TRAMEL/NSImplementation/NSDeviant/StateRecord.h"
#include "TRAMEL/NSInterface/CoreSemanticModelBridgeIntf.h"
#include "TRAMEL/NSInterface/FactoryIntf.h"
#include "TRAMEL/NSInterface/GraphNodeIntf.h"
#include "TRAMEL/NSInterface/TerminalNodeIntf.h"
#include "TRAMEL/NSInterface/TestStubModelIntf.h"

namespace TRAMEL {
namespace NSImplementation {

// The creation operations of a factory: M(Handle, operation, the argument
// types after the deviant: owner or semantic model and visibility; source,
// destination, semantic model and visibility; presentation; name).
#define TRAMEL_FACTORY_CREATIONS(M)                                                              \
  M(TestStubModel, createTestStubModel)                                                          \
  M(Diagram, createDiagram)                                                                      \
  M(Diagram, createDiagram, SemanticModelBridge, NIMBA::Boolean)                                 \
  M(GraphElement, createGraphElement)                                                            \
  M(GraphElement, createGraphElement, SemanticModelBridge, NIMBA::Boolean)                       \
  M(GraphEdge, createGraphEdge)                                                                  \
  M(GraphEdge, createGraphEdge, GraphElement, GraphElement, SemanticModelBridge, NIMBA::Boolean) \
  M(GraphNode, createGraphNode)                                                                  \
  M(GraphNode, createGraphNode, SemanticModelBridge, NIMBA::Boolean)                             \
  M(TerminalNode, createTerminalNode)                                                            \
  M(TerminalNode, createTerminalNode, SemanticModelBridge, NIMBA::Boolean)                       \
  M(SemanticModelBridge, createSemanticModelBridge)                                              \
  M(SemanticModelBridge, createSemanticModelBridge, NIMBA::String)                               \
  M(CoreSemanticModelBridge, createCoreSemanticModelBridge)                                      \
  M(CoreSemanticModelBridge, createCoreSemanticModelBridge, NIMBA::String)                       \
  M(ElementTag, createElementTag)                                                                \
  M(ElementTag, createElementTag, NIMBA::String)

// The factory's record creates nothing: every creation answers a null handle.
template <class Base>
class FactoryRecordOperations : public Base {
 public:
#define TRAMEL_NULL_CREATION_(Handle, Op, ...) \
  Handle Op(NIMBA::Deviant, ##__VA_ARGS__) override { return Handle(); }
  TRAMEL_FACTORY_CREATIONS(TRAMEL_NULL_CREATION_)
#undef TRAMEL_NULL_CREATION_
};

// The field groups of each record, own class first.
typedef DiagramElementFields<GraphElementFields<GraphEdgeFields<NSInterface::GraphEdgeIntf> > > GraphEdgeRecordBase;
typedef DiagramElementFields<GraphElementListFields<DiagramFields<NSInterface::DiagramIntf> > > DiagramRecordBase;
typedef DiagramElementFields<GraphElementFields<NSInterface::GraphElementIntf> > GraphElementRecordBase;
typedef DiagramElementFields<GraphElementFields<NSInterface::GraphNodeIntf> > GraphNodeRecordBase;
typedef DiagramElementFields<GraphElementFields<NSInterface::TerminalNodeIntf> > TerminalNodeRecordBase;
typedef ElementTagFields<NSInterface::ElementTagIntf> ElementTagRecordBase;
typedef SemanticModelBridgeFields<NSInterface::SemanticModelBridgeIntf> SemanticModelBridgeRecordBase;
typedef SemanticModelBridgeFields<NSInterface::CoreSemanticModelBridgeIntf> CoreSemanticModelBridgeRecordBase;
typedef NSInterface::TestStubModelIntf TestStubModelRecordBase;
typedef FactoryRecordOperations<NSInterface::FactoryIntf> FactoryRecordBase;

// Row: M(Name, lines of the hasObjectId, removeObjectId, setObjectId and
// getObjectId refusals in the record's source).
#define TRAMEL_RECORD_ROWS(M)                       \
  M(CoreSemanticModelBridge, 350, 359, 368, 376)    \
  M(Diagram, 548, 557, 566, 574)                    \
  M(ElementTag, 368, 377, 386, 394)                 \
  M(Factory, 356, 365, 374, 382)                    \
  M(GraphEdge, 590, 599, 608, 616)                  \
  M(GraphElement, 500, 509, 518, 526)               \
  M(GraphNode, 501, 510, 519, 527)                  \
  M(SemanticModelBridge, 350, 359, 368, 376)        \
  M(TerminalNode, 501, 510, 519, 527)               \
  M(TestStubModel, 319, 328, 337, 345)

#define TRAMEL_DECLARE_RECORD_(Name, hasLine, removeLine, setLine, getLine)                          \
  struct Name##DeviantImplTraits {                                                                   \
    static constexpr const char* kPath = TRAMEL_DEVIANT_SOURCE_PATH(Name);                           \
    static constexpr int kObjectIdLines[4] = {hasLine, removeLine, setLine, getLine};                \
    static constexpr int kRootDeviationLine = kRecordRootDeviationLine;                              \
  };                                                                                                 \
  class TRAMEL_EXPORT Name##DeviantImpl                                                              \
      : public StateRecord<Name##RecordBase, Name##DeviantImpl, Name##DeviantImplTraits> {           \
    friend class StateRecord<Name##RecordBase, Name##DeviantImpl, Name##DeviantImplTraits>;          \
                                                                                                     \
   public:                                                                                           \
    ~Name##DeviantImpl() override;                                                                   \
                                                                                                     \
   protected:                                                                                        \
    Name##DeviantImpl();                                                                             \
  };
TRAMEL_RECORD_ROWS(TRAMEL_DECLARE_RECORD_)
#undef TRAMEL_DECLARE_RECORD_

}  // namespace NSImplementation
}  // namespace TRAMEL
