// The state records' own fields and the values NIMBA keeps beside them.
#include <cmath>

#include "StateFixture.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/NSDeviant/DiagramRecord.h"
#include "TRAMEL/NSImplementation/NSDeviant/ElementTagRecord.h"
#include "TRAMEL/NSImplementation/NSDeviant/GraphEdgeRecord.h"

namespace statetest {
namespace {

using NIMBA::NSInterface::ClassObjectIntf;

typedef StateTest RecordTest;

// The records are made directly, without an implementation object or a state table around them, so
// the test itself has to delete them.
TEST_F(RecordTest, NewRecordsHoldTheInitialValues) {
  GraphEdgeDeviantImpl* edgeRecord = GraphEdgeDeviantImpl::create();
  EXPECT_EQ(Point(0, 0), edgeRecord->getPosition(root));
  EXPECT_EQ(Point(0, 0), edgeRecord->getSize(root));
  EXPECT_EQ(0u, edgeRecord->getPath(root).size());
  EXPECT_TRUE(edgeRecord->getSrcElement(root).isNull());
  EXPECT_TRUE(edgeRecord->getSemanticModel(root).isNull());
  EXPECT_TRUE(edgeRecord->getContained(root).empty());
  EXPECT_TRUE(edgeRecord->getTags(root).empty());
  EXPECT_FALSE(edgeRecord->getContainerNIMBA(root).getIntf());
  EXPECT_EQ(NIMBA::String(), edgeRecord->getExternalId(root));
  DiagramDeviantImpl* diagramRecord = DiagramDeviantImpl::create();
  EXPECT_FALSE(diagramRecord->getLocked(root));
  EXPECT_TRUE(diagramRecord->getOwner(root).isNull());
  EXPECT_TRUE(diagramRecord->getOwnedTags(root).empty());
  ElementTagDeviantImpl* tagRecord = ElementTagDeviantImpl::create();
  EXPECT_TRUE(tagRecord->getName(root).empty());
  EXPECT_TRUE(tagRecord->getElements(root).empty());
  delete edgeRecord;
  delete diagramRecord;
  delete tagRecord;
}

TEST_F(RecordTest, ContainerIsCountedUnlessItIsAModel) {
  // These handles add to the counts: box starts at 2, for c.box and c.boxObject, and goes to 3
  // once a record holds it.
  Containers c(*this);
  const TRAMEL::GraphElement& box = c.box;
  const int modelRefs = c.modelRefs;
  GraphEdgeDeviantImpl* record = GraphEdgeDeviantImpl::create();

  record->setContainerNIMBA(root, c.boxObject);
  EXPECT_EQ(3, box.getIntf()->numRef());
  record->setContainerNIMBA(root, c.boxObject);  // the one held: no change
  EXPECT_EQ(3, box.getIntf()->numRef());
  EXPECT_TRUE(record->hasContainerNIMBA(root));

  // Replacing the container releases the old one, so box falls from 3 to 2, while the model that
  // takes its place is not counted.
  record->setContainerNIMBA(root, c.modelObject);
  EXPECT_EQ(2, box.getIntf()->numRef());
  EXPECT_EQ(modelRefs, model.getIntf()->numRef());
  record->setModelNIMBA(root, model);
  EXPECT_EQ(modelRefs, model.getIntf()->numRef());
  // The null deviant gives the model in its root deviant.
  EXPECT_EQ(root, record->getModelNIMBA(Deviant()).getDeviant());
  // The container removed here is the model. Since storing it added no reference, removing it must
  // not release one, or the count would fall below modelRefs.
  record->removeContainerNIMBA(root);
  EXPECT_FALSE(record->hasContainerNIMBA(root));
  EXPECT_EQ(modelRefs, model.getIntf()->numRef());

  // Storing a null object has the same effect as removing the container.
  record->setContainerNIMBA(root, NIMBA::ClassObject());
  EXPECT_FALSE(record->hasContainerNIMBA(root));
  // The record is given a counted container again while it also names the model, so its destructor
  // meets both kinds at once.
  record->setContainerNIMBA(root, c.boxObject);
  delete record;  // releases the container once, and never the model
  EXPECT_EQ(2, box.getIntf()->numRef());
  EXPECT_EQ(modelRefs, model.getIntf()->numRef());
}

TEST_F(RecordTest, ARecordsContainerModelIsNotCalledWhenItIsReleased) {
  // A record outliving its model container: releasing it must not call into
  // the model, so the container's kind is known from when it was stored.
  GraphEdgeDeviantImpl* record = GraphEdgeDeviantImpl::create();
  {
    NIMBA::Model other = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    record->setContainerNIMBA(root, NIMBA::ClassObject(other.getIntf(), other.getDeviant()));
    record->setModelNIMBA(root, other);
    // The model is destroyed while the record still names it twice, as container and as model. The
    // handle goes out of scope right after, so the record is left with pointers it must not
    // follow.
    other->destroyModel();
  }
  delete record;  // the leak and memory checks of this suite see a fault here
}

TEST_F(RecordTest, SparseValuesBelongToEachRecord) {
  GraphEdgeDeviantImpl* first = GraphEdgeDeviantImpl::create();
  GraphEdgeDeviantImpl* second = GraphEdgeDeviantImpl::create();
  first->setExternalId(root, "a");
  second->setExternalId(root, "b");
  EXPECT_EQ(NIMBA::String("a"), first->getExternalId(root));
  EXPECT_EQ(NIMBA::String("b"), second->getExternalId(root));
  // Storing this value takes the entry out of the table, where an emptied tool info list would
  // keep its own.
  second->setExternalId(root, "");
  EXPECT_FALSE(second->hasExternalId(root));
  EXPECT_EQ(0u, ClassObjectIntf::externalId_sparse().count(second));

  // Asking for the lists makes empty entries; has stays false until they
  // hold something.
  first->getAppliedStereotypeInstances(root);
  first->getExternalToolInfos(root);
  EXPECT_FALSE(first->hasAppliedStereotypeInstances(root));
  EXPECT_FALSE(first->hasExternalToolInfos(root));
  EXPECT_EQ(1u, ClassObjectIntf::appliedStereotypeInstance_sparse().count(first));
  second->getExternalToolInfos(root).push_back(NIMBA::ExternalToolInfo("t", "v"));
  EXPECT_TRUE(second->hasExternalToolInfos(root));
  EXPECT_FALSE(first->hasExternalToolInfos(root));

  delete first;
  // first is used as a key from here on and is not followed. Its three entries must have gone with
  // it, while the entry of second stays until second is deleted.
  EXPECT_EQ(0u, ClassObjectIntf::externalId_sparse().count(first));
  EXPECT_EQ(0u, ClassObjectIntf::externalToolInfo_sparse().count(first));
  EXPECT_EQ(0u, ClassObjectIntf::appliedStereotypeInstance_sparse().count(first));
  EXPECT_EQ(1u, ClassObjectIntf::externalToolInfo_sparse().count(second));
  delete second;
  EXPECT_EQ(0u, ClassObjectIntf::externalToolInfo_sparse().count(second));
}

TEST_F(RecordTest, ValueSettersStoreWithoutComparingAndPointsCopyNaN) {
  GraphEdgeDeviantImpl* source = GraphEdgeDeviantImpl::create();
  GraphEdgeDeviantImpl* target = GraphEdgeDeviantImpl::create();
  // NaN is not equal to itself, so the result has to be tested with isnan below; comparing the two
  // points would fail even after a correct copy.
  source->setPosition(root, Point(std::nan(""), 1));
  diagram::Path path;
  path.push_back(Point(1, 2));
  source->setPath(root, path);
  target->internal_deviationAssign(root, source, root);
  EXPECT_TRUE(std::isnan(target->getPosition(root).x));
  EXPECT_EQ(path, target->getPath(root));
  // The target has its own array.
  source->setPath(root, diagram::Path());
  EXPECT_EQ(path, target->getPath(root));
  delete source;
  delete target;
}

TEST_F(RecordTest, ExternalIdsFollowTheObjectsStatePerDeviant) {
  TRAMEL::GraphEdge e = edge(root);
  NIMBA::NSInterface::ClassObjectIntf* object = e.getIntf();
  object->setExternalId(root, "a");
  Deviant d = model->createDeviant();
  EXPECT_EQ(NIMBA::String("a"), object->getExternalId(d));  // read through the root's record
  object->setExternalId(d, "b");                            // d's copy took "a" first
  EXPECT_EQ(NIMBA::String("b"), object->getExternalId(d));
  EXPECT_EQ(NIMBA::String("a"), object->getExternalId(root));
  {
    NIMBA::Transaction t(root);
    object->removeExternalId(root);
    EXPECT_FALSE(object->hasExternalId(root));
    t.rollback();
  }
  EXPECT_EQ(NIMBA::String("a"), object->getExternalId(root));
}

}  // namespace
}  // namespace statetest
