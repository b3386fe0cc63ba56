// The checks every by-id operation makes first (object, id 0), the unserved
// ids, and the has-queries answered without the object.
#include <vector>

#include "ByIdFixture.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/NSImplementation/CoreSemanticModelBridgeImpl.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/ElementTagImpl.h"
#include "TRAMEL/NSImplementation/FactoryImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphElementImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"
#include "TRAMEL/NSImplementation/SemanticModelBridgeImpl.h"
#include "TRAMEL/NSImplementation/TerminalNodeImpl.h"
#include "TRAMEL/NSImplementation/TestStubModelImpl.h"

namespace byidtest {
namespace {

// One operation of a record, called with an object and an id.
struct Operation {
  const char* name;
  // Arguments beyond object, deviant and id are bound inside the lambdas, and results are dropped,
  // so getters, setters and removers can run in one loop. A test can therefore judge an operation
  // only by the failure it throws.
  std::function<void(const NIMBA::IntrospectiveMethods&, ClassObjectIntf*, Deviant, unsigned int)> call;
};

std::vector<Operation> allOperations() {
  NIMBA::Object value;
  return {
      {"getSingleValued", [](const NIMBA::IntrospectiveMethods& r, ClassObjectIntf* o, Deviant d,
                             unsigned id) { r.fGetSingleValued(o, d, id); }},
      {"hasSingleValued", [](const NIMBA::IntrospectiveMethods& r, ClassObjectIntf* o, Deviant d,
                             unsigned id) { r.fHasSingleValued(o, d, id); }},
      {"setSingleValued", [value](const NIMBA::IntrospectiveMethods& r, ClassObjectIntf* o, Deviant d,
                                  unsigned id) { r.fSetSingleValued(o, d, id, value); }},
      {"setOnlySingleValued", [value](const NIMBA::IntrospectiveMethods& r, ClassObjectIntf* o, Deviant d,
                                      unsigned id) { r.fSetOnlySingleValued(o, d, id, value); }},
      {"removeSingleValued", [](const NIMBA::IntrospectiveMethods& r, ClassObjectIntf* o, Deviant d,
                                unsigned id) { r.fRemoveSingleValued(o, d, id); }},
      {"removeOnlySingleValued", [](const NIMBA::IntrospectiveMethods& r, ClassObjectIntf* o, Deviant d,
                                    unsigned id) { r.fRemoveOnlySingleValued(o, d, id); }},
      {"getMultiValued", [](const NIMBA::IntrospectiveMethods& r, ClassObjectIntf* o, Deviant d,
                            unsigned id) { r.fGetMultiValued(o, d, id, true); }},
      {"getOnlyMultiValued", [](const NIMBA::IntrospectiveMethods& r, ClassObjectIntf* o, Deviant d,
                                unsigned id) { r.fGetOnlyMultiValued(o, d, id, false); }},
  };
}

class ChecksTest : public ByIdTest {
 protected:
  // Every class with its record and an object of it (an abstract class: an
  // object of a concrete subclass).
  struct Subject {
    // Used both in the trace and in the expected failure text, so it has to be the class name that
    // the record prints.
    const char* name;
    const NIMBA::IntrospectiveMethods* record;
    // Raw pointer taken from a handle in keep; use it only while keep still holds that handle.
    ClassObjectIntf* object;
  };
  std::vector<Subject> subjects() {
    keep.push_back(stub(root));
    keep.push_back(TRAMEL::Factory(new FactoryImpl(model), root));
    keep.push_back(diagram(root));
    keep.push_back(node(root));
    keep.push_back(element(root));
    keep.push_back(edge(root));
    keep.push_back(node(root));
    keep.push_back(terminal(root));
    keep.push_back(bridge(root));
    keep.push_back(coreBridge(root));
    keep.push_back(tag(root));
    const char* names[] = {
        "TestStubModel", "Factory",   "Diagram",      "DiagramElement",      "GraphElement",
        "GraphEdge",     "GraphNode", "TerminalNode", "SemanticModelBridge", "CoreSemanticModelBridge",
        "ElementTag"};
    const NIMBA::IntrospectiveMethods* records[] = {&BYID_RECORD(TestStubModel),
                                                    &BYID_RECORD(Factory),
                                                    &BYID_RECORD(Diagram),
                                                    &BYID_RECORD(DiagramElement),
                                                    &BYID_RECORD(GraphElement),
                                                    &BYID_RECORD(GraphEdge),
                                                    &BYID_RECORD(GraphNode),
                                                    &BYID_RECORD(TerminalNode),
                                                    &BYID_RECORD(SemanticModelBridge),
                                                    &BYID_RECORD(CoreSemanticModelBridge),
                                                    &BYID_RECORD(ElementTag)};
    std::vector<Subject> out;
    for (size_t i = 0; i < keep.size(); ++i) out.push_back({names[i], records[i], keep[i].getIntf()});
    return out;
  }

  // The handles are dropped before the base class tears down, so that none of them outlives what
  // it cleans up. Left to the destructor, they would be released only after TearDown had finished.
  void TearDown() override {
    keep.clear();
    ByIdTest::TearDown();
  }

  // Handles behind the pointers in Subject, held as the common base type so that objects of
  // different classes fit in one list.
  std::vector<NIMBA::ClassObject> keep;
};

// Runs 11 classes times 8 operations, 88 calls. Id 0 is refused even by hasSingleValued and the
// two many-valued getters, which answer other unserved ids with false or an empty result instead
// of failing.
TEST_F(ChecksTest, IdZeroFailsInEveryOperationOfEveryClass) {
  for (const Subject& s : subjects()) {
    for (const Operation& op : allOperations()) {
      SCOPED_TRACE(std::string(s.name) + "::" + op.name);
      // The text for id 0 ends at "illegal property", while the text for an unserved nonzero id
      // goes on with "with id" and the number.
      EXPECT_TRUE(failsAt(thrownText([&] { op.call(*s.record, s.object, root, 0); }),
                          std::string("TRAMEL.") + s.name + "::" + op.name + " on illegal property", s.name));
    }
  }
}

// A null object and an object of an unrelated, sibling or superclass type must give the same
// failure, naming the class of the record that was called and not the class of the object.
TEST_F(ChecksTest, NullObjectAndObjectOfAnotherClassAreIllegalInEveryOperation) {
  TRAMEL::ElementTag t = tag(root);
  TRAMEL::GraphNode n = node(root);
  struct Case {
    const char* className;
    // The record is chosen independently of the object, which is what lets a case pair a record
    // with an object that it must refuse.
    const NIMBA::IntrospectiveMethods* record;
    ClassObjectIntf* object;
  } cases[] = {
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(t)},
      {"DiagramElement", &BYID_RECORD(DiagramElement), nullptr},
      {"ElementTag", &BYID_RECORD(ElementTag), classObject(n)},
      {"GraphEdge", &BYID_RECORD(GraphEdge), classObject(n)},  // a sibling class
      {"Diagram", &BYID_RECORD(Diagram), classObject(n)},      // a superclass object
      {"TestStubModel", &BYID_RECORD(TestStubModel), classObject(n)},
  };
  for (const Case& c : cases) {
    for (const Operation& op : allOperations()) {
      SCOPED_TRACE(std::string(c.className) + "::" + op.name);
      // The object is checked before the id.
      EXPECT_TRUE(failsAt(thrownText([&] { op.call(*c.record, c.object, root, 0); }), "illegal object", c.className));
      // Id 1 is one that the DiagramElement record serves, so here the object alone is at fault.
      // In the call above both object and id are wrong, and the object's message has to win.
      EXPECT_TRUE(failsAt(thrownText([&] { op.call(*c.record, c.object, root, 1); }), "illegal object", c.className));
    }
  }
}

// An object that passed a class's check does not let an object of another
// class through after it, in either order.
TEST_F(ChecksTest, ObjectOfAnotherClassIsIllegalAfterOneOfTheClassPassed) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::GraphNode n = node(root);
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::ElementTag t = tag(root);
  struct Case {
    const char* className;
    const NIMBA::IntrospectiveMethods* record;
    ClassObjectIntf* passes;
    ClassObjectIntf* refused;
  } cases[] = {
      {"GraphNode", &BYID_RECORD(GraphNode), classObject(dg), classObject(e)},
      {"GraphNode", &BYID_RECORD(GraphNode), classObject(n), classObject(e)},
      {"Diagram", &BYID_RECORD(Diagram), classObject(dg), classObject(n)},
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), classObject(t)},
      {"ElementTag", &BYID_RECORD(ElementTag), classObject(t), classObject(n)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    for (int round = 0; round < 2; ++round) {
      EXPECT_NO_THROW(c.record->fHasSingleValued(c.passes, root, 1));
      EXPECT_TRUE(
          failsAt(thrownText([&] { c.record->fHasSingleValued(c.refused, root, 1); }), "illegal object", c.className));
      EXPECT_TRUE(
          failsAt(thrownText([&] { c.record->fGetSingleValued(c.refused, root, 1); }), "illegal object", c.className));
    }
  }
}

// Nothing is set on these objects, and the ids used belong to properties for which has answers
// true regardless. A true result therefore shows that the object check let the subclass through.
TEST_F(ChecksTest, ObjectsOfSubclassesPassTheObjectCheck) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::TerminalNode tn = terminal(root);
  TRAMEL::CoreSemanticModelBridge cb = coreBridge(root);
  EXPECT_TRUE(BYID_RECORD(DiagramElement).fHasSingleValued(classObject(dg), root, 1));
  EXPECT_TRUE(BYID_RECORD(DiagramElement).fHasSingleValued(classObject(e), root, 2));
  // The terminal node is tested against GraphElement, a class further up than its direct kind, so
  // the check has to accept indirect subclasses too.
  EXPECT_TRUE(BYID_RECORD(GraphElement).fHasSingleValued(classObject(tn), root, 6));
  EXPECT_TRUE(BYID_RECORD(SemanticModelBridge).fHasSingleValued(classObject(cb), root, 1));
}

// The operations that refuse an id they do not serve, by class and id.
TEST_F(ChecksTest, UnservedIdsFailWithTheOperationsMessage) {
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::GraphNode n = node(root);
  TRAMEL::ElementTag t = tag(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  TRAMEL::CoreSemanticModelBridge cb = coreBridge(root);
  std::vector<Operation> ops = allOperations();
  auto op = [&](const std::string& name) -> const Operation& {
    for (const Operation& o : ops)
      if (name == o.name) return o;
    throw std::logic_error(name);
  };
  struct Case {
    const char* className;
    const NIMBA::IntrospectiveMethods* record;
    ClassObjectIntf* object;
    const char* operation;
    unsigned int id;
  } cases[] = {
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), "getSingleValued", 7},  // tag: many
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), "setSingleValued", 9},  // diagram: read-only
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), "setOnlySingleValued", 9},
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), "removeSingleValued", 3},  // derived
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), "removeOnlySingleValued", 5},
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), "removeOnlySingleValued", 1},  // isVisible
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), "setOnlySingleValued", 1},
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), "getSingleValued", 10},  // past the last
      {"DiagramElement", &BYID_RECORD(DiagramElement), classObject(n), "removeSingleValued", 1000},
      {"Diagram", &BYID_RECORD(Diagram), classObject(dg), "setOnlySingleValued", 1},  // locked
      {"Diagram", &BYID_RECORD(Diagram), classObject(dg), "getSingleValued", 3},      // ownedTag
      {"Diagram", &BYID_RECORD(Diagram), classObject(dg), "setSingleValued", 4},
      {"ElementTag", &BYID_RECORD(ElementTag), classObject(t), "setOnlySingleValued", 1},  // name
      {"ElementTag", &BYID_RECORD(ElementTag), classObject(t), "removeOnlySingleValued", 1},
      {"ElementTag", &BYID_RECORD(ElementTag), classObject(t), "setOnlySingleValued", 2},
      {"ElementTag", &BYID_RECORD(ElementTag), classObject(t), "removeOnlySingleValued", 2},
      {"GraphElement", &BYID_RECORD(GraphElement), classObject(n), "removeSingleValued", 5},  // font: derived
      {"GraphElement", &BYID_RECORD(GraphElement), classObject(n), "getSingleValued", 1},     // contained
      {"GraphNode", &BYID_RECORD(GraphNode), classObject(n), "getSingleValued", 6},           // inherited
      {"GraphNode", &BYID_RECORD(GraphNode), classObject(n), "setSingleValued", 1},
      {"GraphEdge", &BYID_RECORD(GraphEdge), classObject(e), "setSingleValued", 2},  // anchors
      {"GraphEdge", &BYID_RECORD(GraphEdge), classObject(e), "getSingleValued", 6},  // GraphElement's 6
      {"SemanticModelBridge", &BYID_RECORD(SemanticModelBridge), classObject(b), "setOnlySingleValued", 1},
      {"SemanticModelBridge", &BYID_RECORD(SemanticModelBridge), classObject(b), "removeOnlySingleValued", 1},
      {"CoreSemanticModelBridge", &BYID_RECORD(CoreSemanticModelBridge), classObject(cb), "getSingleValued", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "::" + c.operation + " id " + std::to_string(c.id));
    EXPECT_TRUE(failsAt(thrownText([&] { op(c.operation).call(*c.record, c.object, root, c.id); }),
                        std::string("TRAMEL.") + c.className + "::" + c.operation + " on illegal property with id " +
                            std::to_string(c.id),
                        c.className));
  }
}

// 4294967295 is 2^32 - 1, which has all 32 bits set and reads as -1 when taken as a signed int.
// Ids up to 2147483647 print the same either way, so only a large id shows the conversion.
TEST_F(ChecksTest, TheUnservedMessagePrintsTheIdAsASignedNumber) {
  TRAMEL::GraphNode n = node(root);
  EXPECT_TRUE(failsAt(thrownText([&] { BYID_RECORD(GraphNode).fGetSingleValued(classObject(n), root, 4294967295u); }),
                      "TRAMEL.GraphNode::getSingleValued on illegal property with id -1", "GraphNode"));
}

TEST_F(ChecksTest, HasAnswersConstantsForStoredAndDerivedPropertiesAndFalseForUnservedIds) {
  TRAMEL::GraphNode n = node(root);
  struct Case {
    unsigned int id;
    bool answer;
  } cases[] = {{1, true},  {2, true},  {6, true},   {3, false},   {4, false},
               {5, false}, {7, false}, {10, false}, {1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.answer, BYID_RECORD(DiagramElement).fHasSingleValued(classObject(n), root, c.id));
  }
  // Classes without own properties answer false for every nonzero id.
  TRAMEL::TestStubModel s = stub(root);
  for (unsigned int id : {1u, 2u, 6u, 100u}) {
    EXPECT_FALSE(BYID_RECORD(GraphNode).fHasSingleValued(classObject(n), root, id));
    EXPECT_FALSE(BYID_RECORD(TestStubModel).fHasSingleValued(classObject(s), root, id));
  }
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::ElementTag t = tag(root);
  TRAMEL::GraphEdge e = edge(root);
  // Per class, the ids and what has answers for them.
  struct ClassCase {
    const char* record;
    const NIMBA::IntrospectiveMethods& methods;
    ClassObjectIntf* object;
    std::vector<std::pair<unsigned int, bool>> answers;
  } classCases[] = {
      {"Diagram", BYID_RECORD(Diagram), classObject(dg), {{1, true}, {2, true} /* owner: required */, {3, false}}},
      {"ElementTag", BYID_RECORD(ElementTag), classObject(t), {{1, true}, {2, false}}},
      {"GraphElement",
       BYID_RECORD(GraphElement),
       classObject(n),
       {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true}}},
      {"GraphEdge", BYID_RECORD(GraphEdge), classObject(e), {{1, true}, {2, false}, {3, true}, {4, true}}},
  };
  for (const ClassCase& c : classCases) {
    for (const auto& answer : c.answers) {
      SCOPED_TRACE(std::string(c.record) + " id " + std::to_string(answer.first));
      EXPECT_EQ(answer.second, c.methods.fHasSingleValued(c.object, root, answer.first));
    }
  }
}

// For an optional reference the record has to ask the object, so the answer changes from false to
// true once the reference is set.
TEST_F(ChecksTest, HasAsksTheObjectForOptionalReferences) {
  TRAMEL::GraphNode parent = node(root);
  TRAMEL::GraphNode child = node(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  EXPECT_FALSE(BYID_RECORD(DiagramElement).fHasSingleValued(classObject(child), root, 8));
  EXPECT_FALSE(BYID_RECORD(SemanticModelBridge).fHasSingleValued(classObject(b), root, 2));
  EXPECT_FALSE(BYID_RECORD(SemanticModelBridge).fHasSingleValued(classObject(b), root, 3));
  // The one-sided setters are enough, because has is asked only of the child and of the bridge,
  // the objects whose own end is written here.
  child->setOnlyContainer(root, parent);
  b->setOnlyGraphElement(root, parent);
  EXPECT_TRUE(BYID_RECORD(DiagramElement).fHasSingleValued(classObject(child), root, 8));
  // Compared with the typed accessor and not with a constant: what matters is that the record
  // passes on the object's own answer, whatever that is for a node outside a diagram.
  EXPECT_EQ(child->hasDiagram(root), BYID_RECORD(DiagramElement).fHasSingleValued(classObject(child), root, 9));
  EXPECT_TRUE(BYID_RECORD(SemanticModelBridge).fHasSingleValued(classObject(b), root, 3));
  // The answer is the object's in the deviant given.
  Deviant third = model->createDeviant();
  // The container is removed in the third deviant only. A record that ignored its deviant argument
  // would give the same answer to both checks below, and one of them would fail.
  child->removeOnlyContainer(third);
  EXPECT_FALSE(BYID_RECORD(DiagramElement).fHasSingleValued(classObject(child), third, 8));
  EXPECT_TRUE(BYID_RECORD(DiagramElement).fHasSingleValued(classObject(child), root, 8));
}

}  // namespace
}  // namespace byidtest
