// The per-record sparse values NIMBA keeps outside the records: external id,
// tool infos and applied stereotypes, and their forwarding from an object to
// the record of its deviant.
#include <gtest/gtest.h>

#include "CountingElement.h"

using NIMBA::Deviant;
using NIMBA::ExternalToolInfo;
using NIMBA::String;
using NIMBA::NSInterface::ClassObjectIntf;
using namespace seqtest;

namespace {

class SparseValues : public ::testing::Test {
 protected:
  ~SparseValues() override {
    for (ClassObjectIntf* r : {static_cast<ClassObjectIntf*>(&record), static_cast<ClassObjectIntf*>(&second),
                               static_cast<ClassObjectIntf*>(&object)})
      ClassObjectIntf::releaseSparse(r);
  }
  bool hasEntry(const std::map<ClassObjectIntf*, NIMBA::Generic::SequenceIntf*>& map, ClassObjectIntf* r) {
    return map.count(r) != 0;
  }
  Deviant d;
  CountingIntf record, second;  // objects that are their own records
  CountingIntf object;          // an object whose lookups give `record`
};

TEST_F(SparseValues, ExternalIdIsKeptPerRecordAndAnEmptyIdErasesIt) {
  EXPECT_FALSE(record.hasExternalId(d));
  EXPECT_EQ(record.getExternalId(d), String());
  record.setExternalId(d, "id-1");
  second.setExternalId(d, "id-2");
  EXPECT_TRUE(record.hasExternalId(d));
  EXPECT_EQ(record.getExternalId(d), String("id-1"));
  record.setExternalId(d, "");
  EXPECT_FALSE(record.hasExternalId(d));
  // Reading an id cannot tell a stored empty string from no entry, so the map itself is checked.
  EXPECT_EQ(ClassObjectIntf::externalId_sparse().count(&record), 0u);
  EXPECT_EQ(second.getExternalId(d), String("id-2"));
  second.removeExternalId(d);
  EXPECT_FALSE(second.hasExternalId(d));
}

// The list is made by its first write; taking or reading it makes none.
TEST_F(SparseValues, ToolInfosAreMadeOnFirstWriteAndCountOnlyWhenNotEmpty) {
  EXPECT_FALSE(record.hasExternalToolInfos(d));
  EXPECT_FALSE(hasEntry(ClassObjectIntf::externalToolInfo_sparse(), &record));
  NIMBA::Sequence<ExternalToolInfo> infos = record.getExternalToolInfos(d);
  EXPECT_TRUE(infos.empty());
  EXPECT_FALSE(hasEntry(ClassObjectIntf::externalToolInfo_sparse(), &record));
  infos.clear();
  EXPECT_TRUE(hasEntry(ClassObjectIntf::externalToolInfo_sparse(), &record));
  EXPECT_FALSE(record.hasExternalToolInfos(d));
  EXPECT_TRUE(infos.empty());

  record.setExternalToolInfo(d, ExternalToolInfo("tool", "1"));
  record.setExternalToolInfo(d, ExternalToolInfo("tool", "2"));  // one info per tool
  record.setExternalToolInfo(d, ExternalToolInfo("other", "x"));
  EXPECT_TRUE(record.hasExternalToolInfos(d));
  EXPECT_EQ(infos.size(), 2u);
  EXPECT_EQ(record.getExternalToolInfo(d, "tool"), ExternalToolInfo("tool", "2"));
  EXPECT_EQ(record.getExternalToolInfo(d, "none"), ExternalToolInfo());
  record.removeExternalToolInfo(d, ExternalToolInfo("tool", "2"));
  EXPECT_EQ(record.getExternalToolInfo(d, "tool"), ExternalToolInfo());
  EXPECT_EQ(record.getExternalToolInfosWithoutAssociation(d).size(), 1u);
  EXPECT_FALSE(second.hasExternalToolInfos(d));
}

TEST_F(SparseValues, StereotypesAreCountedAndReleasedWithTheRecordEntries) {
  CountingStereotype stereotype;
  EXPECT_FALSE(record.hasAppliedStereotypeInstances(d));
  NIMBA::Sequence<NIMBA::StereotypeObject> applied = record.getAppliedStereotypeInstances(d);
  EXPECT_FALSE(record.hasAppliedStereotypeInstances(d));
  applied.push_back(NIMBA::StereotypeObject(&stereotype, d));
  EXPECT_TRUE(record.hasAppliedStereotypeInstances(d));
  EXPECT_EQ(stereotype.fCount, 1);
  EXPECT_EQ(record.getAppliedStereotypeInstancesWithoutAssociation(d).size(), 1u);
  second.setExternalId(d, "kept");
  CountingStereotype kept;
  second.getAppliedStereotypeInstances(d).push_back(NIMBA::StereotypeObject(&kept, d));
  record.setExternalId(d, "gone");
  record.getExternalToolInfos(d);
  applied = NIMBA::Sequence<NIMBA::StereotypeObject>();

  ClassObjectIntf::releaseSparse(&record);
  EXPECT_EQ(stereotype.fCount, 0);
  EXPECT_FALSE(hasEntry(ClassObjectIntf::appliedStereotypeInstance_sparse(), &record));
  EXPECT_FALSE(hasEntry(ClassObjectIntf::externalToolInfo_sparse(), &record));
  EXPECT_EQ(ClassObjectIntf::externalId_sparse().count(&record), 0u);
  EXPECT_TRUE(hasEntry(ClassObjectIntf::appliedStereotypeInstance_sparse(), &second));
  EXPECT_EQ(second.getExternalId(d), String("kept"));
  ClassObjectIntf::releaseSparse(&second);
  EXPECT_EQ(kept.fCount, 0);
}

TEST_F(SparseValues, AnObjectAnswersFromTheRecordOfItsDeviant) {
  object.fRecord = &record;
  object.setExternalId(d, "via-object");
  object.setExternalToolInfo(d, ExternalToolInfo("tool", "1"));
  CountingStereotype stereotype;
  object.getAppliedStereotypeInstances(d).push_back(NIMBA::StereotypeObject(&stereotype, d));

  EXPECT_EQ(record.getExternalId(d), String("via-object"));
  EXPECT_TRUE(record.hasExternalToolInfos(d));
  EXPECT_TRUE(record.hasAppliedStereotypeInstances(d));
  EXPECT_TRUE(object.hasExternalId(d));
  EXPECT_EQ(object.getExternalToolInfo(d, "tool"), ExternalToolInfo("tool", "1"));
  EXPECT_EQ(object.getExternalToolInfosWithoutAssociation(d).size(), 1u);
  EXPECT_EQ(object.getAppliedStereotypeInstancesWithoutAssociation(d).size(), 1u);
  // The object itself has no entries.
  EXPECT_EQ(ClassObjectIntf::externalId_sparse().count(&object), 0u);
  EXPECT_FALSE(hasEntry(ClassObjectIntf::externalToolInfo_sparse(), &object));
  EXPECT_FALSE(hasEntry(ClassObjectIntf::appliedStereotypeInstance_sparse(), &object));
  object.removeExternalId(d);
  object.removeExternalToolInfo(d, ExternalToolInfo("tool", "1"));
  EXPECT_FALSE(record.hasExternalId(d));
  // Taking out the last info is enough for this answer, whether or not an empty sequence stays in
  // the map.
  EXPECT_FALSE(record.hasExternalToolInfos(d));
  // The local stereotype is destroyed before the fixture's destructor runs, so the sequence that
  // refers to it must be released here.
  ClassObjectIntf::releaseSparse(&record);
  EXPECT_EQ(stereotype.fCount, 0);
}

}  // namespace
