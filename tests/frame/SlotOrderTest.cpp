// The order of the virtual operations, on which NIMBA's calls by position
// rely: each list below must occupy consecutive slots of the class's table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "TestObjects.h"
// Every class: the tests here go over each of them.
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/FactoryCreations.h"

using namespace frame_test;

namespace {

// The slot of a virtual member function (Itanium C++ ABI: the pointer holds
// 1 + the byte offset of the slot).
template <class F>
long slotOf(F f) {
  // Under this ABI the pointer is two words, the function word and an adjustment to this. Only the
  // first is read below.
  static_assert(sizeof(F) == 2 * sizeof(uintptr_t), "member function pointer");
  uintptr_t word;
  // The language has no cast from a member function pointer to an integer, so the bytes are
  // copied.
  std::memcpy(&word, &f, sizeof word);
  // An odd word marks a virtual function. With 8-byte pointers, slot 2 lies at offset 16 and is
  // held as 17, and (17 - 1) / 8 gives 2 again.
  EXPECT_EQ(word & 1u, 1u) << "not a virtual function";
  return long((word - 1) / sizeof(void*));
}

// The first entry is the anchor and is not checked itself; each later one must be exactly one slot
// further. The entry number in a failure counts from 0 in the list after macro expansion.
void expectConsecutive(const char* what, const std::vector<long>& slots) {
  for (size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i], slots[i - 1] + 1) << what << ", entry " << i;
}

#define S(x) slotOf(x)
// The cast selects one overload by its parameter and return type L; without it the name would be
// ambiguous wherever a class has several.
#define READ(C, L) S(static_cast<L* (C::*)(NIMBA::Deviant, const L*) const>(&C::getReadDeviantI))
#define WRITE(C, L) S(static_cast<L* (C::*)(NIMBA::Deviant, const L*) const>(&C::getWriteDeviantI))
// Expands to two list entries, read before write. The write operation is thus the last slot of a
// class's pair, which is why lists for derived classes begin with WRITE of the base.
#define PAIR(C, L) READ(C, L), WRITE(C, L)
// has, remove, set, get [, removeOnly, setOnly]
#define VALUE4(C, P, Getter) S(&C::has##P), S(&C::remove##P), S(&C::set##P), S(&C::Getter)
// Four entries with a get-prefixed getter, then the two "only" forms. VALUE4 takes the getter's
// name separately because some properties use another form, such as isVisible.
#define VALUE6(C, P) VALUE4(C, P, get##P), S(&C::removeOnly##P), S(&C::setOnly##P)
#define MANY(C, P) S(&C::get##P), S(&C::get##P##WithoutAssociation)

using NIMBA::NSInterface::ClassObjectIntf;
using NIMBA::NSInterface::FactoryObjectIntf;
using NIMBA::NSInterface::ObjectIntf;

}  // namespace

TEST(SlotOrder, NimbaBaseOperationsComeFirst) {
  EXPECT_EQ(S(&NIMBA::ReferenceCountingIntf::incRef), 2);
  expectConsecutive(
      "reference counting and visitor",
      {S(&DiagramIntf::incRef), S(&DiagramIntf::decRef), S(&DiagramIntf::numRef), S(&DiagramIntf::getListOfReferences),
       S(&DiagramIntf::getVisitMethod), S(&DiagramIntf::cast), S(&DiagramIntf::unlinkAssociations),
       S(&DiagramIntf::destroyWithContents), S(&DiagramIntf::destroy), S(&DiagramIntf::deviant_isValid)});
  expectConsecutive("deviation operations",
                    {S(&DiagramIntf::internal_destroyDeviation), S(&DiagramIntf::internal_deviationAssign),
                     S(&DiagramIntf::getRootDeviant), S(&DiagramIntf::getLumoName)});
}

TEST(SlotOrder, RootClassesStartWithGetObjectSize) {
  // The first free slot after ClassObjectIntf, whose write operation closes its table. Four root
  // classes must begin exactly there.
  const long afterClassObject = WRITE(ClassObjectIntf, ClassObjectIntf) + 1;
  EXPECT_EQ(S(&DiagramElementIntf::getObjectSize), afterClassObject);
  EXPECT_EQ(S(&ElementTagIntf::getObjectSize), afterClassObject);
  EXPECT_EQ(S(&SemanticModelBridgeIntf::getObjectSize), afterClassObject);
  EXPECT_EQ(S(&TestStubModelIntf::getObjectSize), afterClassObject);
  // The Factory is measured from FactoryObjectIntf instead, since that is the base whose table it
  // extends.
  EXPECT_EQ(S(&FactoryIntf::getObjectSize), WRITE(FactoryObjectIntf, FactoryObjectIntf) + 1);
}

TEST(SlotOrder, OwnOperationsInTableOrder) {
  typedef DiagramElementIntf DE;
  expectConsecutive("DiagramElementIntf", {S(&DE::getObjectSize),
                                           S(&DE::joinTags),
                                           S(&DE::setAllTagsTo),
                                           S(&DE::setAbsPosition),
                                           S(&DE::getAbsPosition),
                                           S(&DE::setOnlyAbsPosition),
                                           S(&DE::setCenter),
                                           S(&DE::getCenter),
                                           S(&DE::setOnlyCenter),
                                           S(&DE::setAbsCenter),
                                           S(&DE::getAbsCenter),
                                           S(&DE::setOnlyAbsCenter),
                                           VALUE6(DE, Container),
                                           S(&DE::hasDiagram),
                                           S(&DE::removeDiagram),
                                           S(&DE::getDiagram),
                                           S(&DE::removeOnlyDiagram),
                                           VALUE4(DE, IsVisible, isVisible),
                                           VALUE6(DE, Position),
                                           VALUE6(DE, Size),
                                           MANY(DE, Tags),
                                           PAIR(DE, DE)});

  typedef GraphElementIntf GE;
  expectConsecutive("GraphElementIntf", {WRITE(DE, DE), MANY(GE, OutEdges), MANY(GE, InEdges), S(&GE::setFont),
                                         S(&GE::getFont), S(&GE::setOnlyFont), MANY(GE, Contained), MANY(GE, Edges),
                                         VALUE6(GE, SemanticModel), PAIR(GE, GE)});
  expectConsecutive("GraphNodeIntf", {WRITE(GE, GE), PAIR(GraphNodeIntf, GraphNodeIntf)});

  typedef DiagramIntf D;
  // The semantic-model operations are overridden in place.
  EXPECT_EQ(S(&D::getSemanticModel), S(&GE::getSemanticModel));
  EXPECT_EQ(S(&D::getContaineeNIMBAs), S(&ClassObjectIntf::getContaineeNIMBAs));
  expectConsecutive("DiagramIntf", {WRITE(GraphNodeIntf, GraphNodeIntf), S(&D::getFullName), S(&D::getName),
                                    VALUE4(D, Locked, getLocked), VALUE6(D, Owner), MANY(D, OwnedTags), PAIR(D, D)});
  expectConsecutive("TerminalNodeIntf",
                    {WRITE(GraphNodeIntf, GraphNodeIntf), PAIR(TerminalNodeIntf, TerminalNodeIntf)});

  typedef GraphEdgeIntf E;
  expectConsecutive("GraphEdgeIntf",
                    {WRITE(GE, GE), S(&E::connect), S(&E::disconnect), S(&E::route), MANY(E, AnchorGraphElements),
                     VALUE6(E, Path), VALUE6(E, SrcElement), VALUE6(E, DstElement), PAIR(E, E)});

  expectConsecutive("ElementTagIntf", {S(&ElementTagIntf::getObjectSize), VALUE4(ElementTagIntf, Name, getName),
                                       MANY(ElementTagIntf, Elements), PAIR(ElementTagIntf, ElementTagIntf)});

  typedef SemanticModelBridgeIntf B;
  expectConsecutive("SemanticModelBridgeIntf", {S(&B::getObjectSize), VALUE6(B, Diagram), VALUE6(B, GraphElement),
                                                VALUE4(B, Presentation, getPresentation), PAIR(B, B)});
  expectConsecutive("CoreSemanticModelBridgeIntf",
                    {WRITE(B, B), PAIR(CoreSemanticModelBridgeIntf, CoreSemanticModelBridgeIntf)});
  expectConsecutive("TestStubModelIntf",
                    {S(&TestStubModelIntf::getObjectSize), PAIR(TestStubModelIntf, TestStubModelIntf)});

  typedef FactoryIntf F;
  typedef NIMBA::Deviant Dv;
  expectConsecutive(
      "FactoryIntf",
      {S(&F::getObjectSize), S(&F::createTestStubModel), S(static_cast<TRAMEL::Diagram (F::*)(Dv)>(&F::createDiagram)),
       S(static_cast<TRAMEL::Diagram (F::*)(Dv, TRAMEL::SemanticModelBridge, NIMBA::Boolean)>(&F::createDiagram)),
       S(static_cast<TRAMEL::GraphElement (F::*)(Dv)>(&F::createGraphElement)),
       S(static_cast<TRAMEL::GraphElement (F::*)(Dv, TRAMEL::SemanticModelBridge, NIMBA::Boolean)>(
           &F::createGraphElement)),
       S(static_cast<TRAMEL::GraphEdge (F::*)(Dv)>(&F::createGraphEdge)),
       S(static_cast<TRAMEL::GraphEdge (F::*)(Dv, TRAMEL::GraphElement, TRAMEL::GraphElement,
                                              TRAMEL::SemanticModelBridge, NIMBA::Boolean)>(&F::createGraphEdge)),
       S(static_cast<TRAMEL::GraphNode (F::*)(Dv)>(&F::createGraphNode)),
       S(static_cast<TRAMEL::GraphNode (F::*)(Dv, TRAMEL::SemanticModelBridge, NIMBA::Boolean)>(&F::createGraphNode)),
       S(static_cast<TRAMEL::TerminalNode (F::*)(Dv)>(&F::createTerminalNode)),
       S(static_cast<TRAMEL::TerminalNode (F::*)(Dv, TRAMEL::SemanticModelBridge, NIMBA::Boolean)>(
           &F::createTerminalNode)),
       S(static_cast<TRAMEL::SemanticModelBridge (F::*)(Dv)>(&F::createSemanticModelBridge)),
       S(static_cast<TRAMEL::SemanticModelBridge (F::*)(Dv, NIMBA::String)>(&F::createSemanticModelBridge)),
       S(static_cast<TRAMEL::CoreSemanticModelBridge (F::*)(Dv)>(&F::createCoreSemanticModelBridge)),
       S(static_cast<TRAMEL::CoreSemanticModelBridge (F::*)(Dv, NIMBA::String)>(&F::createCoreSemanticModelBridge)),
       S(static_cast<TRAMEL::ElementTag (F::*)(Dv)>(&F::createElementTag)),
       S(static_cast<TRAMEL::ElementTag (F::*)(Dv, NIMBA::String)>(&F::createElementTag)), PAIR(F, F)});
}
