// What an object answers that keeps the interface defaults (as state records do).
#include <gtest/gtest.h>

#include <string>

#include "TestObjects.h"
// Every class: the tests here go over each of them.
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/FactoryCreations.h"

using namespace frame_test;

namespace {

// The level above I: its superclass, then NIMBA's levels down to ObjectIntf.
template <class I>
struct LevelAbove {
  // TRAMEL's classes name their superclass in ClassTraits; the two specializations below supply
  // the steps inside NIMBA. ObjectIntf needs none because the walk stops there.
  typedef typename TRAMEL::ClassTraits<I>::Super type;
};
template <>
struct LevelAbove<NIMBA::NSInterface::FactoryObjectIntf> {
  typedef NIMBA::NSInterface::ClassObjectIntf type;
};
template <>
struct LevelAbove<NIMBA::NSInterface::ClassObjectIntf> {
  typedef NIMBA::NSInterface::ObjectIntf type;
};

// Every state-lookup pair of every level of I answers null.
template <class I, class Level = I>
void expectNullLookups(const Record<I>& record, NIMBA::Deviant d) {
  // The pointer's static type picks the overload, so the same record is asked once per level.
  EXPECT_EQ(record.getReadDeviantI(d, static_cast<const Level*>(&record)), nullptr);
  EXPECT_EQ(record.getWriteDeviantI(d, static_cast<const Level*>(&record)), nullptr);
  // Must be if constexpr: with a plain if, the call for ObjectIntf would still be instantiated and
  // would ask ClassTraits for a superclass of ObjectIntf.
  if constexpr (!std::is_same<Level, NIMBA::NSInterface::ObjectIntf>::value) {
    expectNullLookups<I, typename LevelAbove<Level>::type>(record, d);
  }
}

template <class I>
void expectDefaults(const std::string& lumoWhere) {
  SCOPED_TRACE(lumoWhere);
  NIMBA::Model model = newModel();
  NIMBA::Deviant root = model.getDeviant();
  Record<I> record;
  // Three incRef calls and one decRef would leave 2 on a counting object; the defaults stay at 0,
  // so a record's lifetime never depends on handles.
  for (int i = 0; i < 3; ++i) record.incRef();
  EXPECT_EQ(record.numRef(), 0);
  record.decRef();
  EXPECT_EQ(record.numRef(), 0);
  EXPECT_FALSE(record.deviant_isValid(root));
  EXPECT_FALSE(record.deviant_isValid(NIMBA::Deviant()));
  EXPECT_TRUE(record.getRootDeviant().isNull());
  EXPECT_EQ(record.getListOfReferences(), nullptr);
  EXPECT_EQ(record.deviant_getCopyOfDeviation(root), nullptr);
  EXPECT_EQ(record.internal_getDeviation(root), nullptr);
  EXPECT_EQ(record.internal_createDeviation(root), nullptr);

  // A state handed to the defaults is neither stored nor deleted.
  Record<I> state;
  // The state is a local, so a default that deleted it would break the numRef() call below and its
  // own end of scope.
  record.internal_setDeviation(root, &state);
  record.deviant_destroyState(&state);
  record.internal_destroyDeviation(root);
  record.deviant_markModelDestroyed();
  record.deviant_commitTransientState(root);
  EXPECT_EQ(record.internal_getDeviation(root), nullptr);
  EXPECT_EQ(state.numRef(), 0);

  expectNullLookups<I>(record, root);

  // The detail after the last colon is empty, but the colon and space still belong to the text.
  const std::string text = "Assertion failed: Internal Error at " + lumoWhere + ": ";
  for (bool immutable : {true, false}) {
    try {
      record.getLumoName(immutable);
      // Reached only if nothing was thrown. It records a failure without returning, so the other
      // value of immutable is still tried.
      ADD_FAILURE() << "getLumoName answered";
    } catch (const NIMBA::Exception& e) {
      EXPECT_EQ(std::string(e.what()), text);
    }
  }
}

}  // namespace

// Each location is compared as literal text, number included, so a change in what a default
// reports must be repeated here.
TEST(InterfaceDefaults, EveryClass) {
  const std::string at = "export/include/tramel_datamodel/TRAMEL/NSInterface/";
  expectDefaults<DiagramElementIntf>(at + "DiagramElementIntf:106");
  expectDefaults<GraphElementIntf>(at + "GraphElementIntf:107");
  expectDefaults<GraphNodeIntf>(at + "GraphNodeIntf:107");
  expectDefaults<DiagramIntf>(at + "DiagramIntf:107");
  expectDefaults<TerminalNodeIntf>(at + "TerminalNodeIntf:107");
  expectDefaults<GraphEdgeIntf>(at + "GraphEdgeIntf:108");
  expectDefaults<ElementTagIntf>(at + "ElementTagIntf:105");
  expectDefaults<SemanticModelBridgeIntf>(at + "SemanticModelBridgeIntf:105");
  expectDefaults<CoreSemanticModelBridgeIntf>(at + "CoreSemanticModelBridgeIntf:105");
  expectDefaults<TestStubModelIntf>(at + "TestStubModelIntf:105");
  expectDefaults<FactoryIntf>(at + "FactoryIntf:116");
}

TEST(InterfaceDefaults, AbstractClassCopiesNothing) {
  NIMBA::Model model = newModel();
  Record<DiagramElementIntf> target;
  Record<DiagramElementIntf> source;
  // The qualified name switches off virtual dispatch, so the interface's own body runs even if
  // Record overrides it.
  target.DiagramElementIntf::internal_deviationAssign(model.getDeviant(), &source, model.getDeviant());
  EXPECT_EQ(target.numRef(), 0);
}
