// The property-by-property copy between state records.
#include <map>
#include <new>

#include "StateFixture.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphElementImpl.h"
#include "TRAMEL/NSImplementation/NSDeviant/CoreSemanticModelBridgeRecord.h"
#include "TRAMEL/NSImplementation/NSDeviant/DiagramRecord.h"
#include "TRAMEL/NSImplementation/NSDeviant/ElementTagRecord.h"
#include "TRAMEL/NSImplementation/NSDeviant/GraphEdgeRecord.h"
#include "TRAMEL/SemanticModelBridge.h"

namespace statetest {
namespace {

using NIMBA::NSInterface::ClassObjectIntf;

// A GraphEdge record that counts the calls of its writers and can be made to
// fail in one of its readers.
class SpyEdgeRecord : public GraphEdgeDeviantImpl {
 public:
  std::map<std::string, int> calls;
  std::string failingReader;    // throws NIMBA::Exception
  std::string allocationFault;  // throws std::bad_alloc

#define SPY_WRITER_(Op, Type)                  \
  void Op(Deviant d, const Type& v) override { \
    ++calls[#Op];                              \
    GraphEdgeDeviantImpl::Op(d, v);            \
  }
  SPY_WRITER_(setIsVisible, NIMBA::Boolean)
  SPY_WRITER_(setPosition, Point)
  SPY_WRITER_(setSize, Point)
  SPY_WRITER_(setPath, diagram::Path)
  SPY_WRITER_(setSrcElement, TRAMEL::GraphElement)
  SPY_WRITER_(setDstElement, TRAMEL::GraphElement)
  SPY_WRITER_(setSemanticModel, TRAMEL::SemanticModelBridge)
  SPY_WRITER_(setModelNIMBA, NIMBA::Model)
  SPY_WRITER_(setContainerNIMBA, NIMBA::ClassObject)
  SPY_WRITER_(setExternalId, NIMBA::String)
#undef SPY_WRITER_
  void removeContainerNIMBA(Deviant d) override {
    // Clearing has its own key, apart from setContainerNIMBA, so a test can tell a copy that
    // removes the container from one that sets it.
    ++calls["removeContainerNIMBA"];
    GraphEdgeDeviantImpl::removeContainerNIMBA(d);
  }
  void removeExternalId(Deviant d) override {
    ++calls["removeExternalId"];
    GraphEdgeDeviantImpl::removeExternalId(d);
  }
  diagram::Path getPath(Deviant d) const override {
    // The check runs before the base class is asked, so an injected failure leaves the caller with
    // no value at all.
    reader("getPath");
    return GraphEdgeDeviantImpl::getPath(d);
  }
  TRAMEL::GraphElement getSrcElement(Deviant d) const override {
    reader("getSrcElement");
    return GraphEdgeDeviantImpl::getSrcElement(d);
  }
  int writes() const {
    int n = 0;
    for (const auto& c : calls) n += c.second;
    return n;
  }

 private:
  void reader(const char* name) const {
    // A match with failingReader raises the library's own exception, a match with allocationFault
    // a foreign one. The copy goes on after the first kind and lets the second through. If both
    // fields name the same reader, the first one wins.
    if (failingReader == name) NIMBA::fail("test", 1, "refused read");
    if (allocationFault == name) throw std::bad_alloc();
  }
};

class RecordCopyTest : public StateTest {
 protected:
  // Copies source into a fresh target in the root deviant.
  static void copyInto(GraphEdgeIntf* target, GraphEdgeIntf* source, const Deviant& d) {
    target->internal_deviationAssign(d, source, d);
  }
  static size_t sparseEntries(ClassObjectIntf* record) {
    return ClassObjectIntf::externalId_sparse().count(record) +
           ClassObjectIntf::externalToolInfo_sparse().count(record) +
           ClassObjectIntf::appliedStereotypeInstance_sparse().count(record);
  }
};

TEST_F(RecordCopyTest, NewRecordIntoNewRecordWritesOnlyPointsAndPath) {
  GraphEdgeDeviantImpl* source = GraphEdgeDeviantImpl::create();
  SpyEdgeRecord target;
  copyInto(&target, source, root);
  std::map<std::string, int> expected = {
      {"setPosition", 1}, {"setSize", 1}, {"setPath", 1}, {"removeContainerNIMBA", 1}, {"removeExternalId", 1}};
  EXPECT_EQ(expected, target.calls);
  EXPECT_EQ(0u, sparseEntries(&target));
  EXPECT_EQ(0u, sparseEntries(source));
  delete source;
}

TEST_F(RecordCopyTest, SingleReferencesMoveCountsOnlyWhenTheObjectsDiffer) {
  TRAMEL::GraphElement a = element(root);
  TRAMEL::GraphElement b = element(root);
  TRAMEL::GraphElement none;
  struct Case {
    const char* name;
    const TRAMEL::GraphElement& source;
    const TRAMEL::GraphElement& target;
    int deltaA, deltaB, setterCalls;
  } cases[] = {
      {"none into none", none, none, 0, 0, 0},
      {"A into none", a, none, 1, 0, 1},
      {"A into A", a, a, 0, 0, 0},
      {"A into B", a, b, 1, -1, 1},
      {"none into B", none, b, 0, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GraphEdgeDeviantImpl* source = GraphEdgeDeviantImpl::create();
    {
      SpyEdgeRecord target;
      source->setSrcElement(root, c.source);
      target.setSrcElement(root, c.target);
      target.calls.clear();
      int a0 = a.getIntf()->numRef(), b0 = b.getIntf()->numRef();
      copyInto(&target, source, root);
      EXPECT_EQ(c.setterCalls, target.calls["setSrcElement"]);
      EXPECT_EQ(c.source.getIntf(), target.getSrcElement(root).getIntf());
      EXPECT_EQ(a0 + c.deltaA, a.getIntf()->numRef());
      EXPECT_EQ(b0 + c.deltaB, b.getIntf()->numRef());
    }
    delete source;
  }
  EXPECT_EQ(1, a.getIntf()->numRef());
  EXPECT_EQ(1, b.getIntf()->numRef());
}

TEST_F(RecordCopyTest, ListsAreAssignedInTheSourcesOrderWhenTheyDiffer) {
  TRAMEL::GraphElement a = element(root);
  TRAMEL::GraphElement b = element(root);
  TRAMEL::GraphElement c = element(root);
  GraphEdgeDeviantImpl* source = GraphEdgeDeviantImpl::create();
  GraphEdgeDeviantImpl* target = GraphEdgeDeviantImpl::create();
  source->getContained(root).push_back(a);
  source->getContained(root).push_back(b);
  target->getContained(root).push_back(b);
  target->getContained(root).push_back(a);
  target->getContained(root).push_back(c);
  EXPECT_EQ(3, a.getIntf()->numRef());
  EXPECT_EQ(2, c.getIntf()->numRef());
  copyInto(target, source, root);
  {
    NIMBA::Sequence<TRAMEL::DiagramElement> copied = target->getContained(root);
    ASSERT_EQ(2u, copied.size());
    EXPECT_EQ(a.getIntf(), copied.at(0).getIntf());
    EXPECT_EQ(b.getIntf(), copied.at(1).getIntf());
  }
  // The copy shares the source's list, which holds one count on each of its
  // elements however many records share it.
  EXPECT_EQ(2, a.getIntf()->numRef());
  EXPECT_EQ(2, b.getIntf()->numRef());
  EXPECT_EQ(1, c.getIntf()->numRef());
  // Equal lists: nothing is written.
  copyInto(target, source, root);
  EXPECT_EQ(2, a.getIntf()->numRef());
  // A change in the copy makes its own list, counting each element again;
  // the source keeps its two.
  target->getContained(root).push_back(c);
  EXPECT_EQ(3, a.getIntf()->numRef());
  EXPECT_EQ(3, b.getIntf()->numRef());
  EXPECT_EQ(2, c.getIntf()->numRef());
  EXPECT_EQ(2u, source->getContained(root).size());
  delete target;
  delete source;
  EXPECT_EQ(1, a.getIntf()->numRef());
  EXPECT_EQ(1, b.getIntf()->numRef());
}

TEST_F(RecordCopyTest, ContainerModelAndExternalIdFollowTheSource) {
  Containers c(*this);
  const TRAMEL::GraphElement& box = c.box;
  const int modelRefs = c.modelRefs;
  GraphEdgeDeviantImpl* source = GraphEdgeDeviantImpl::create();
  SpyEdgeRecord target;

  source->setContainerNIMBA(root, c.boxObject);
  source->setModelNIMBA(root, model);
  source->setExternalId(root, "x-1");
  copyInto(&target, source, root);
  EXPECT_TRUE(target.hasContainerNIMBA(root));
  EXPECT_EQ(box.getIntf(), target.getContainerNIMBA(root).getIntf());
  EXPECT_EQ(model.getIntf(), target.getModelNIMBA(root).getIntf());
  EXPECT_EQ(NIMBA::String("x-1"), target.getExternalId(root));
  EXPECT_EQ(4, box.getIntf()->numRef());  // two handles, two records
  // Both records now name the model, yet its count has not moved: a record keeps its model without
  // holding a reference.
  EXPECT_EQ(modelRefs, model.getIntf()->numRef());

  // The same values again: nothing is written.
  target.calls.clear();
  copyInto(&target, source, root);
  EXPECT_EQ(0, target.calls["setContainerNIMBA"] + target.calls["setModelNIMBA"] + target.calls["setExternalId"]);
  EXPECT_EQ(4, box.getIntf()->numRef());

  // A source without them clears the target; a model container is never counted.
  GraphEdgeDeviantImpl* bare = GraphEdgeDeviantImpl::create();
  // The target still holds all three values, so this copy has something to take away for each of
  // them.
  copyInto(&target, bare, root);
  EXPECT_FALSE(target.hasContainerNIMBA(root));
  EXPECT_TRUE(target.getModelNIMBA(root).isNull());
  EXPECT_FALSE(target.hasExternalId(root));
  EXPECT_EQ(0u, sparseEntries(&target));
  EXPECT_EQ(3, box.getIntf()->numRef());
  target.setContainerNIMBA(root, c.modelObject);
  EXPECT_TRUE(target.hasContainerNIMBA(root));
  delete bare;
  delete source;
  // The two handles in c are left. The target is still alive, but its container is now the model,
  // so it holds nothing of box.
  EXPECT_EQ(2, box.getIntf()->numRef());
}

// Between two records of the same type the fields are copied directly; the
// external id still follows the source, set or cleared, whether or not any
// other record has one.
TEST_F(RecordCopyTest, ExternalIdFollowsTheSourceBetweenPlainRecords) {
  GraphEdgeDeviantImpl* source = GraphEdgeDeviantImpl::create();
  GraphEdgeDeviantImpl* target = GraphEdgeDeviantImpl::create();
  GraphEdgeDeviantImpl* bare = GraphEdgeDeviantImpl::create();
  copyInto(target, bare, root);
  EXPECT_FALSE(target->hasExternalId(root));
  source->setExternalId(root, "x-2");
  copyInto(target, source, root);
  EXPECT_EQ(NIMBA::String("x-2"), target->getExternalId(root));
  // The target holds "x-2" and the source has no id. A copy that carried over just the ids that
  // are set would leave the old one in place.
  copyInto(target, bare, root);
  EXPECT_FALSE(target->hasExternalId(root));
  EXPECT_EQ(0u, sparseEntries(target));
  delete source;
  // No record holds an id now: copying leaves the target without one too.
  target->setExternalId(root, "");
  copyInto(target, bare, root);
  EXPECT_EQ(0u, sparseEntries(target));
  delete bare;
  delete target;
}

// A deviant's first write copies the root's external id and tool infos with
// the rest; changing them there leaves the root's.
TEST_F(RecordCopyTest, FirstWriteInADeviantCarriesTheSparseValues) {
  TRAMEL::GraphEdge e = edge(root);
  e->setExternalId(root, "e-1");
  e->getExternalToolInfos(root).push_back(NIMBA::ExternalToolInfo("tool", "v"));
  Deviant d = model->createDeviant();
  // Writing the position is what gives d its own record. The id and the tool infos are kept in
  // tables beside the record, so they reach d only if the copy takes them along.
  e->setPosition(d, Point(3, 3));
  EXPECT_EQ(NIMBA::String("e-1"), e->getExternalId(d));
  EXPECT_TRUE(e->hasExternalToolInfos(d));
  e->setExternalId(d, "");
  // The getter gives access to the list kept for d's record, so clearing it changes that list in
  // place. The root's list still has its entry below, which shows that the two are separate.
  e->getExternalToolInfos(d).clear();
  EXPECT_FALSE(e->hasExternalId(d));
  EXPECT_EQ(NIMBA::String("e-1"), e->getExternalId(root));
  EXPECT_TRUE(e->hasExternalToolInfos(root));
  model->removeDeviant(d);
  e->setExternalId(root, "");
}

TEST_F(RecordCopyTest, ToolInfosAreCopiedAndAnEmptySourceListCountsAsNone) {
  GraphEdgeDeviantImpl* source = GraphEdgeDeviantImpl::create();
  GraphEdgeDeviantImpl* target = GraphEdgeDeviantImpl::create();
  // An entry that exists but is empty counts as none: no entry is made.
  source->getExternalToolInfos(root);
  copyInto(target, source, root);
  EXPECT_EQ(0u, ClassObjectIntf::externalToolInfo_sparse().count(target));

  source->getExternalToolInfos(root).push_back(NIMBA::ExternalToolInfo("tool", "v"));
  copyInto(target, source, root);
  ASSERT_TRUE(target->hasExternalToolInfos(root));
  EXPECT_EQ(NIMBA::ExternalToolInfo("tool", "v"), target->getExternalToolInfos(root).at(0));

  source->getExternalToolInfos(root).clear();
  copyInto(target, source, root);
  EXPECT_FALSE(target->hasExternalToolInfos(root));
  EXPECT_EQ(1u, ClassObjectIntf::externalToolInfo_sparse().count(target));  // kept, now empty
  delete target;
  delete source;
  // Entries are keyed by address, so one left behind would be found again by a later record made
  // at the same place.
  EXPECT_EQ(0u, ClassObjectIntf::externalToolInfo_sparse().count(target));
}

TEST_F(RecordCopyTest, EachUnitGoesOnAfterAFailingOne) {
  TRAMEL::GraphElement a = element(root);
  SpyEdgeRecord source;
  source.failingReader = "getSrcElement";
  source.setSrcElement(root, a);
  source.setDstElement(root, a);
  source.getContained(root).push_back(a);
  source.setPosition(root, Point(1, 2));
  source.setExternalId(root, "id");
  source.getExternalToolInfos(root).push_back(NIMBA::ExternalToolInfo("tool", "v"));
  GraphEdgeDeviantImpl* target = GraphEdgeDeviantImpl::create();
  // The copy does not throw although one reader does. The failed field keeps its initial null and
  // the other values checked below still arrive.
  copyInto(target, &source, root);
  EXPECT_TRUE(target->getSrcElement(root).isNull());
  EXPECT_EQ(a.getIntf(), target->getDstElement(root).getIntf());
  EXPECT_EQ(1u, target->getContained(root).size());
  EXPECT_EQ(Point(1, 2), target->getPosition(root));
  EXPECT_EQ(NIMBA::String("id"), target->getExternalId(root));
  EXPECT_TRUE(target->hasExternalToolInfos(root));
  delete target;
}

TEST_F(RecordCopyTest, AForeignFailureLeavesTheCopyAndFreesTheHalfMadeRecord) {
  TRAMEL::GraphEdge owner = edge(root);
  TRAMEL::GraphElement a = element(root);
  // The spy is made on the heap and not deleted here, because it becomes the owner's root state.
  SpyEdgeRecord* spy = new SpyEdgeRecord();
  spy->setDstElement(root, a);
  impl(owner)->internal_setDeviation(root, spy);
  spy->allocationFault = "getPath";
  // std::bad_alloc is not the library's exception, so it ends the copy and reaches the caller,
  // unlike the refused read in the test before.
  EXPECT_THROW(impl(owner)->deviant_getCopyOfDeviation(root), std::bad_alloc);
  // The half-made copy is gone (the leak check of this suite sees it); the
  // source holds its reference, nothing else does.
  EXPECT_EQ(2, a.getIntf()->numRef());
  spy->allocationFault.clear();
}

TEST_F(RecordCopyTest, CopyOfEachRecordKindIsEqualInItsOwnValues) {
  using namespace TRAMEL::NSInterface;
  DiagramDeviantImpl* diagram = DiagramDeviantImpl::create();
  diagram->setLocked(root, true);
  DiagramDeviantImpl* diagramCopy = DiagramDeviantImpl::create();
  // true differs from the value a new diagram record starts with, so finding it in the copy proves
  // that it was carried over.
  diagramCopy->internal_deviationAssign(root, diagram, root);
  EXPECT_TRUE(diagramCopy->getLocked(root));

  ElementTagDeviantImpl* tag = ElementTagDeviantImpl::create();
  tag->setName(root, "t");
  ElementTagDeviantImpl* tagCopy = ElementTagDeviantImpl::create();
  tagCopy->internal_deviationAssign(root, tag, root);
  EXPECT_EQ(NIMBA::String("t"), tagCopy->getName(root));

  CoreSemanticModelBridgeDeviantImpl* bridge = CoreSemanticModelBridgeDeviantImpl::create();
  bridge->setPresentation(root, "p");
  CoreSemanticModelBridgeDeviantImpl* bridgeCopy = CoreSemanticModelBridgeDeviantImpl::create();
  bridgeCopy->internal_deviationAssign(root, bridge, root);
  EXPECT_EQ(NIMBA::String("p"), bridgeCopy->getPresentation(root));
  for (ObjectIntf* r : std::initializer_list<ObjectIntf*>{diagram, diagramCopy, tag, tagCopy, bridge, bridgeCopy})
    delete r;
}

}  // namespace
}  // namespace statetest
