// Handles: binding to a deviant, reference counts, conversions, dereference.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <type_traits>
#include <string>
#include <utility>

#include "TestObjects.h"
// Every class: the tests here go over each of them.
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/FactoryCreations.h"
#include "TRAMEL/MetaRegistry.h"

using namespace frame_test;

namespace {

// One model with a second deviant, a removed deviant and a foreign model.
class HandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = newModel();
    root = model.getDeviant();
    side = model->createDeviant();
    // Created and then removed, so the handle is not null but names a deviant the model no longer
    // offers. That is a different case from the null deviant.
    removed = model->createDeviant();
    model->removeDeviant(removed);
    foreign = newModel();
  }
  NIMBA::Model model;
  NIMBA::Deviant root, side, removed;
  NIMBA::Model foreign;
};

// Only NIMBA exceptions are turned into text; anything else escapes and fails the test. The
// fallback string matches no expected message, so a call that does not throw shows up as a
// mismatch.
std::string failureText(const std::function<void()>& f) {
  try {
    f();
  } catch (const NIMBA::Exception& e) {
    return e.what();
  }
  return "(no failure)";
}

TEST_F(HandleTest, EmptyHandles) {
  TRAMEL::GraphElement empty;
  EXPECT_EQ(empty.getIntf(), nullptr);
  EXPECT_TRUE(empty.getDeviant().isNull());
  EXPECT_FALSE(empty.isValid());

  // A null pointer gives the null deviant, whatever deviant is passed.
  TRAMEL::GraphElement fromNull(nullptr, root);
  EXPECT_TRUE(fromNull.getDeviant().isNull());

  // setDeviant on an empty handle keeps its deviant.
  empty.setDeviantRaw(side);
  empty.setDeviant(root);
  EXPECT_EQ(empty.getDeviant(), side);
}

// A deviant of the object's own model is taken as given, even a removed one; a null deviant or one
// of another model is replaced by the object's root deviant.
TEST_F(HandleTest, SetDeviantRule) {
  Object<GraphElementIntf> element(root);
  struct Case {
    const char* what;
    NIMBA::Deviant given;
    NIMBA::Deviant bound;
  } cases[] = {
      {"root deviant", root, root},
      {"deviant of the model", side, side},
      {"removed deviant of the model", removed, removed},
      {"deviant of another model", foreign.getDeviant(), root},
      {"null deviant", NIMBA::Deviant(), root},
  };
  // Each row runs through the constructor and through setDeviant, since both must follow the same
  // rule. For example, the foreign deviant ends as root on both paths, while side stays side.
  for (const Case& c : cases) {
    TRAMEL::GraphElement h(&element, c.given);
    EXPECT_EQ(h.getDeviant(), c.bound) << c.what;
    TRAMEL::GraphElement rebound(&element, root);
    rebound.setDeviant(c.given);
    EXPECT_EQ(rebound.getDeviant(), c.bound) << c.what;
  }
  TRAMEL::GraphElement inRemoved(&element, removed);
  // Binding and validity are separate: the removed deviant is accepted by the constructor, but the
  // handle then reports itself invalid.
  EXPECT_FALSE(inRemoved.isValid());
  EXPECT_TRUE(TRAMEL::GraphElement(&element, root).isValid());

  // An object without root deviant (its model is gone) binds to the null deviant.
  Object<GraphElementIntf> orphan;
  for (const Case& c : cases) EXPECT_TRUE(TRAMEL::GraphElement(&orphan, c.given).getDeviant().isNull()) << c.what;
}

TEST_F(HandleTest, ReferenceCountsStayExact) {
  Object<DiagramIntf> diagram(root);
  Object<DiagramIntf> other(root);
  {
    TRAMEL::Diagram a(&diagram, root);
    EXPECT_EQ(diagram.numRef(), 1);
    {
      TRAMEL::Diagram copy(a);
      EXPECT_EQ(diagram.numRef(), 2);
      EXPECT_EQ(copy.getDeviant(), root);
    }
    EXPECT_EQ(diagram.numRef(), 1);

    TRAMEL::Diagram& alias = a;
    a = alias;
    EXPECT_EQ(diagram.numRef(), 1);

    // The same object in another deviant: no reference moves, the deviant is
    // taken as it is (even a foreign one).
    TRAMEL::Diagram inForeign(&diagram, root);
    inForeign.setDeviantRaw(foreign.getDeviant());
    a = inForeign;
    EXPECT_EQ(diagram.numRef(), 2);
    EXPECT_EQ(a.getDeviant(), foreign.getDeviant());

    TRAMEL::Diagram b(&other, side);
    a = b;
    EXPECT_EQ(diagram.numRef(), 1);
    EXPECT_EQ(other.numRef(), 2);
    EXPECT_EQ(a.getDeviant(), side);

    TRAMEL::ImmutableDiagram readOnly(a);
    EXPECT_EQ(other.numRef(), 3);
    a = TRAMEL::Diagram();
    EXPECT_EQ(other.numRef(), 2);
    EXPECT_TRUE(a.getDeviant().isNull());
  }
  EXPECT_EQ(diagram.numRef(), 0);
  EXPECT_EQ(other.numRef(), 0);
}

// A move hands the reference over: the count stays, the source is left
// empty, and a move assignment releases what the target held.
TEST_F(HandleTest, MovesHandTheReferenceOver) {
  Object<DiagramIntf> diagram(root);
  Object<DiagramIntf> other(root);
  {
    TRAMEL::Diagram a(&diagram, side);
    TRAMEL::Diagram moved(std::move(a));
    EXPECT_EQ(diagram.numRef(), 1);
    EXPECT_EQ(moved.getIntf(), &diagram);
    EXPECT_EQ(moved.getDeviant(), side);
    // Reading a after the move is intended: the handle promises to be empty then, not merely in
    // some unspecified state.
    EXPECT_TRUE(a.isNull());

    TRAMEL::Diagram b(&other, root);
    moved = std::move(b);
    // The moved handle held the only reference to diagram, so it falls to 0, while other stays at
    // 1 because b's reference is handed over, not copied.
    EXPECT_EQ(diagram.numRef(), 0);
    EXPECT_EQ(other.numRef(), 1);
    EXPECT_EQ(moved.getDeviant(), root);
    EXPECT_TRUE(b.isNull());

    // The same object moved onto itself or from another handle of it.
    TRAMEL::Diagram& alias = moved;
    // Moving through the alias is a self-move. An assignment that emptied its source without
    // checking would lose the object here.
    moved = std::move(alias);
    EXPECT_EQ(other.numRef(), 1);
    EXPECT_EQ(moved.getIntf(), &other);
    TRAMEL::Diagram second(moved);
    // The copy raised the count to 2. Both handles name the same object, so the move must give up
    // one of the two references, which brings it back to 1.
    moved = std::move(second);
    EXPECT_EQ(other.numRef(), 1);

    TRAMEL::ImmutableDiagram readOnly(&diagram, root);
    TRAMEL::ImmutableDiagram movedReadOnly(std::move(readOnly));
    EXPECT_EQ(diagram.numRef(), 1);
    // The moved-from handle is used as a target, so an emptied handle must accept a new reference;
    // the count stays 1 all the way round.
    readOnly = std::move(movedReadOnly);
    EXPECT_EQ(diagram.numRef(), 1);
    EXPECT_TRUE(movedReadOnly.isNull());
    EXPECT_EQ(readOnly.getIntf(), &diagram);
  }
  EXPECT_EQ(diagram.numRef(), 0);
  EXPECT_EQ(other.numRef(), 0);
  // std::vector moves elements on reallocation only if the move constructor cannot throw;
  // otherwise it copies copyable ones, which would raise and lower every reference count.
  static_assert(std::is_nothrow_move_constructible<TRAMEL::GraphEdge>::value, "containers move handles");
  static_assert(std::is_nothrow_move_constructible<TRAMEL::ImmutableGraphEdge>::value, "containers move handles");
}

TEST_F(HandleTest, FailedCastReleasesTheReference) {
  Object<GraphEdgeIntf> edge(root);
  edge.throwOnCast(true);
  // When a constructor throws, the destructor of that object does not run. Any reference taken
  // before the cast fails must therefore be released by the constructor itself, or the count would
  // stay at 1.
  EXPECT_THROW(TRAMEL::GraphEdge(&edge, root), NIMBA::Exception);
  EXPECT_EQ(edge.numRef(), 0);
}

TEST_F(HandleTest, Conversions) {
  Object<GraphNodeIntf> node(root);
  Object<DiagramIntf> diagram(root);
  diagram.existsIn(side);

  TRAMEL::GraphElement nodeAsElement(&node, side);
  // A cast to a class the object does not have gives an empty handle instead of throwing, and side
  // is not carried over. The one reference left on node belongs to nodeAsElement.
  TRAMEL::Diagram notADiagram = TRAMEL::castToDiagram(nodeAsElement);
  EXPECT_EQ(notADiagram.getIntf(), nullptr);
  EXPECT_TRUE(notADiagram.getDeviant().isNull());
  EXPECT_EQ(node.numRef(), 1);

  TRAMEL::GraphElement diagramAsElement(&diagram, side);
  TRAMEL::Diagram back = TRAMEL::castToDiagram(diagramAsElement);
  EXPECT_EQ(back.getIntf(), &diagram);
  EXPECT_EQ(back.getDeviant(), side);
  EXPECT_EQ(diagram.numRef(), 2);

  TRAMEL::GraphElement widened = TRAMEL::castToGraphElement(back);
  EXPECT_EQ(widened.getIntf(), static_cast<GraphElementIntf*>(&diagram));
  TRAMEL::DiagramElement element = TRAMEL::castToDiagramElement(widened);
  EXPECT_EQ(element.getIntf(), static_cast<DiagramElementIntf*>(&diagram));
  // Each conversion makes a handle with its own reference: diagramAsElement, back, widened and
  // element.
  EXPECT_EQ(diagram.numRef(), 4);

  // Widening is implicit; read-only handles do not widen into mutable ones.
  TRAMEL::GraphElement implicitWide = back;
  TRAMEL::ImmutableDiagramElement implicitReadOnly = back;
  EXPECT_EQ(implicitWide.getIntf(), static_cast<GraphElementIntf*>(&diagram));
  EXPECT_EQ(implicitReadOnly.getDeviant(), side);
  // Checked at compile time, because a conversion that must not exist cannot be tried in running
  // code. The first assertion keeps a read-only handle from yielding a mutable one.
  static_assert(!std::is_convertible<TRAMEL::ImmutableDiagram, TRAMEL::GraphElement>::value, "");
  static_assert(std::is_convertible<TRAMEL::ImmutableDiagram, TRAMEL::ImmutableGraphElement>::value, "");
  static_assert(!std::is_convertible<TRAMEL::GraphElement, TRAMEL::Diagram>::value, "narrowing is explicit");
  static_assert(!std::is_convertible<TRAMEL::ElementTag, TRAMEL::DiagramElement>::value, "unrelated classes");
  // The two implicit conversions added one reference each to the previous 4.
  EXPECT_EQ(diagram.numRef(), 6);
  TRAMEL::GraphElement assigned;
  assigned = back;
  EXPECT_EQ(assigned.getIntf(), static_cast<GraphElementIntf*>(&diagram));
  EXPECT_EQ(assigned.getDeviant(), side);
  EXPECT_EQ(diagram.numRef(), 7);
  // The assigned handle took the seventh reference and gives it back here, so converting
  // assignment neither leaks nor releases twice.
  assigned = TRAMEL::GraphElement();
  EXPECT_EQ(diagram.numRef(), 6);

  // From NIMBA's generic handle, and into it.
  NIMBA::ClassObject generic = back;
  EXPECT_EQ(generic.getIntf(), static_cast<NIMBA::NSInterface::ClassObjectIntf*>(&diagram));
  EXPECT_EQ(generic.getDeviant(), side);
  // The generic handle keeps the object and its deviant, so the round trip ends at the same
  // diagram in side, not in root.
  TRAMEL::Diagram fromGeneric = TRAMEL::castToDiagram(generic);
  EXPECT_EQ(fromGeneric.getIntf(), &diagram);
  EXPECT_EQ(fromGeneric.getDeviant(), side);

  // An empty source gives an empty handle with the null deviant.
  TRAMEL::GraphElement empty;
  // With a null deviant in the source the check below would prove nothing; side makes it visible
  // that the cast drops the deviant when there is no object.
  empty.setDeviantRaw(side);
  TRAMEL::Diagram none = TRAMEL::castToDiagram(empty);
  EXPECT_EQ(none.getIntf(), nullptr);
  EXPECT_TRUE(none.getDeviant().isNull());
}

TEST_F(HandleTest, ThisCarriesTheDeviantPassed) {
  Object<GraphEdgeIntf> edge(root);
  GraphEdgeIntf* mutableIntf = &edge;
  const GraphEdgeIntf* constIntf = &edge;
  // The constness of the pointer selects the overload, so code holding a const interface cannot
  // obtain a mutable handle this way. The raw pointers count nothing, hence the 2 at the end comes
  // from h and ih.
  auto h = mutableIntf->This(side);
  auto ih = constIntf->This(side);
  static_assert(std::is_same<decltype(h), TRAMEL::GraphEdge>::value, "non-const This gives the mutable handle");
  static_assert(std::is_same<decltype(ih), TRAMEL::ImmutableGraphEdge>::value, "const This gives the read-only one");
  EXPECT_EQ(h.getIntf(), &edge);
  EXPECT_EQ(h.getDeviant(), side);
  EXPECT_EQ(ih.getDeviant(), side);
  EXPECT_EQ(edge.numRef(), 2);
}

// Each handle class reports its own header, and the mutable and read-only forms of GraphElement
// report the same one. For GraphEdge, operator* and operator-> give an identical location.
TEST(HandleDereference, EmptyHandlesAreRefusedAtTheirHeader) {
  const std::string prefix = "Assertion failed: Cannot access NULL ref. Use isValid() before calling methods at ";
  struct Case {
    std::function<void()> deref;
    std::string where;
  } cases[] = {
      {[] { TRAMEL::ElementTag().operator->(); }, "export/include/tramel_datamodel/TRAMEL/ElementTag_h:92"},
      {[] { TRAMEL::DiagramElement().operator->(); }, "export/include/tramel_datamodel/TRAMEL/DiagramElement_h:93"},
      {[] { TRAMEL::GraphElement().operator->(); }, "export/include/tramel_datamodel/TRAMEL/GraphElement_h:94"},
      {[] { TRAMEL::ImmutableGraphElement().operator->(); },
       "export/include/tramel_datamodel/TRAMEL/GraphElement_h:94"},
      {[] { TRAMEL::GraphEdge().operator->(); }, "export/include/tramel_datamodel/TRAMEL/GraphEdge_h:95"},
      {[] { *TRAMEL::GraphEdge(); }, "export/include/tramel_datamodel/TRAMEL/GraphEdge_h:95"},
      {[] { TRAMEL::TestStubModel().operator->(); }, "export/include/tramel_datamodel/TRAMEL/TestStubModel_h:90"},
      {[] { TRAMEL::Factory().operator->(); }, "export/include/tramel_datamodel/TRAMEL/Factory_h:96"},
      {[] { TRAMEL::Diagram().operator->(); }, "export/include/tramel_datamodel/TRAMEL/Diagram_h:94"},
      {[] { TRAMEL::GraphNode().operator->(); }, "export/include/tramel_datamodel/TRAMEL/GraphNode_h:94"},
      {[] { TRAMEL::TerminalNode().operator->(); }, "export/include/tramel_datamodel/TRAMEL/TerminalNode_h:94"},
      {[] { TRAMEL::SemanticModelBridge().operator->(); },
       "export/include/tramel_datamodel/TRAMEL/SemanticModelBridge_h:92"},
      {[] { TRAMEL::CoreSemanticModelBridge().operator->(); },
       "export/include/tramel_datamodel/TRAMEL/CoreSemanticModelBridge_h:92"},
  };
  // The whole message is compared, including the trailing colon and space that an empty detail
  // leaves behind.
  for (const Case& c : cases) EXPECT_EQ(failureText(c.deref), prefix + c.where + ": ");
}

TEST(HandleMetaClass, SameWhicheverHandleAsks) {
  NIMBA::ImmutableClass fromClass = TRAMEL::ImmutableDiagramElement::MetaClass();
  NIMBA::ImmutableClass fromMutable = TRAMEL::DiagramElement::MetaClass();
  EXPECT_EQ(fromClass.getIntf(), fromMutable.getIntf());
  // The registry function returns something that points at the metaclass pointer, so it is
  // dereferenced once before comparing.
  EXPECT_EQ(fromClass.getIntf(), *TRAMEL::NSImplementation::staticGetDiagramElementMeta());
  EXPECT_NE(TRAMEL::Diagram::MetaClass().getIntf(), nullptr);
  // Without this check, one metaclass shared by all classes would pass the equality tests above.
  EXPECT_NE(TRAMEL::Diagram::MetaClass().getIntf(), fromClass.getIntf());
}

// A type that is no handle is passed over by the converting constructors
// (no hard error), so overload resolution can pick another candidate.
static_assert(!std::is_constructible<TRAMEL::DiagramElement, const std::exception&>::value,
              "a non-handle must not convert into a handle");
// Counterpart to the refusal above: a constructor template that turned everything away would
// satisfy that assertion but fail this one.
static_assert(std::is_constructible<TRAMEL::DiagramElement, const TRAMEL::GraphNode&>::value,
              "a subclass handle widens");

}  // namespace
