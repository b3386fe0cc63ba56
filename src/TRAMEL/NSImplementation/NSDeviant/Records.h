/*
 * Assembles the concrete state records at compile time from three layers: an interface class, the
 * field groups stacked on it, and StateRecord on top. Each RecordBase typedef fixes the first two
 * layers; the row list then drives a macro that adds a traits struct and the record class.
 * StateRecord reads the refusal sites from the traits and makes instances through create or
 * createIn, which reach the protected constructor by friendship. The typedefs must come before the
 * expansion, because the macro finds them by pasting the row's name.
 */
#pragma once
// The ten state-record classes: each is its field groups (own class lowest)
// under the common StateRecord part, plus its traits row.
#include "NSTemplates/Sequences.h"
#include "TRAMEL/NSImplementation/FactoryCreations.h"
#include "TRAMEL/NSImplementation/NSDeviant/RecordFields.h"
#include "TRAMEL/NSImplementation/NSDeviant/StateRecord.h"
#include "TRAMEL/NSInterface/CoreSemanticModelBridgeIntf.h"
#include "TRAMEL/NSInterface/FactoryIntf.h"
#include "TRAMEL/NSInterface/GraphNodeIntf.h"
#include "TRAMEL/NSInterface/TerminalNodeIntf.h"
#include "TRAMEL/NSInterface/TestStubModelIntf.h"

namespace TRAMEL {
namespace NSImplementation {

// The field groups of each record, own class first.
typedef DiagramElementFields<GraphElementFields<GraphEdgeFields<NSInterface::GraphEdgeIntf> > > GraphEdgeRecordBase;
// Diagram stacks GraphElementListFields where the graph element records below use
// GraphElementFields. The innermost group, DiagramFields, is the one directly on the interface, so
// reordering the nesting changes the order of the stored fields.
typedef DiagramElementFields<GraphElementListFields<DiagramFields<NSInterface::DiagramIntf> > > DiagramRecordBase;
typedef DiagramElementFields<GraphElementFields<NSInterface::GraphElementIntf> > GraphElementRecordBase;
// GraphNode and TerminalNode have the same groups as GraphElement and differ in the interface
// underneath, which makes them separate types with no conversion between their records.
typedef DiagramElementFields<GraphElementFields<NSInterface::GraphNodeIntf> > GraphNodeRecordBase;
typedef DiagramElementFields<GraphElementFields<NSInterface::TerminalNodeIntf> > TerminalNodeRecordBase;
typedef ElementTagFields<NSInterface::ElementTagIntf> ElementTagRecordBase;
typedef SemanticModelBridgeFields<NSInterface::SemanticModelBridgeIntf> SemanticModelBridgeRecordBase;
// Shares the field group of SemanticModelBridge over its own interface, so a field added to that
// group appears in both records.
typedef SemanticModelBridgeFields<NSInterface::CoreSemanticModelBridgeIntf> CoreSemanticModelBridgeRecordBase;
// No field group: the record adds just the model and container that StateRecord keeps.
typedef NSInterface::TestStubModelIntf TestStubModelRecordBase;
typedef NullFactoryCreations<NSInterface::FactoryIntf> FactoryRecordBase;

// The concrete classes.
#define TRAMEL_RECORD_ROWS(M) \
  M(CoreSemanticModelBridge)  \
  M(Diagram)                  \
  M(ElementTag)               \
  M(Factory)                  \
  M(GraphEdge)                \
  M(GraphElement)             \
  M(GraphNode)                \
  M(SemanticModelBridge)      \
  M(TerminalNode)             \
  M(TestStubModel)

// The sites of the hasObjectId, removeObjectId, setObjectId and getObjectId
// refusals, and of createRootDeviation's.
#define TRAMEL_DECLARE_RECORD_(Name)                                                                 \
  struct Name##DeviantImplTraits {                                                                   \
    typedef ::TRAMEL::sites::Name##Sites Sites;                                                      \
    static constexpr sites::FailureSite kObjectIdSites[4] = {                                        \
        Sites::kRecordHasObjectId, Sites::kRecordRemoveObjectId, Sites::kRecordSetObjectId,          \
        Sites::kRecordGetObjectId};                                                                  \
    static constexpr sites::FailureSite kRootDeviationSite = Sites::kRecordRootDeviation;            \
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
// A row M(GraphEdge) yields GraphEdgeDeviantImplTraits and GraphEdgeDeviantImpl over
// GraphEdgeRecordBase, so a new row needs a typedef and a Sites type of matching names. The order
// of kObjectIdSites is fixed by StateRecord, which indexes it 0 has, 1 remove, 2 set, 3 get.
TRAMEL_RECORD_ROWS(TRAMEL_DECLARE_RECORD_)
#undef TRAMEL_DECLARE_RECORD_

}  // namespace NSImplementation
}  // namespace TRAMEL
