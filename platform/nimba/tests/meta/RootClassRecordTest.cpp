// The record of NIMBA's root class serves every model object's own ends by
// id: 1 model, 2 root model, 3 container, 4 contained elements.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/Failures.h"
#include "../support/TestObject.h"
#include "nimba/NIMBA/MetaRegistry.h"

namespace {

using namespace NIMBA;
using nimbatest::failureText;

TEST(RootClassRecord, ServesTheModelAndContainerEnds) {
  initialize();
  const IntrospectiveMethods& r = NSInterface::ClassObjectIntf::sIntrospectiveMethods;
  Model m = NSInterface::ModelIntf::createNewEmptyModel();
  Deviant d = m.getDeviant();
  nimbatest::TestObject owner = nimbatest::TestObject::create(m);
  nimbatest::TestObject part = nimbatest::TestObject::create(m);

  EXPECT_FALSE(r.fHasSingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER));
  r.fSetOnlySingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER, Object(owner.getIntf(), d));
  EXPECT_TRUE(r.fHasSingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER));
  EXPECT_EQ(r.fGetSingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER).getIntf(), owner.getIntf());
  EXPECT_EQ(r.fGetSingleValued(part.getIntf(), d, 1).getIntf(), m.getIntf());
  r.fRemoveOnlySingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER);
  EXPECT_FALSE(r.fHasSingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER));

  // A value that is no class object, and a container that would hold the
  // object inside itself, are refused and change nothing; a null object
  // empties the end.
  r.fSetOnlySingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER, Object(owner.getIntf(), d));
  for (auto set : {r.fSetSingleValued, r.fSetOnlySingleValued}) {
    EXPECT_THROW(set(part.getIntf(), d, CLASS_OBJECT_CONTAINER, String("owner")), Exception);
    EXPECT_THROW(set(owner.getIntf(), d, CLASS_OBJECT_CONTAINER, Object(part.getIntf(), d)), Exception);
    EXPECT_THROW(set(part.getIntf(), d, CLASS_OBJECT_CONTAINER, Object(part.getIntf(), d)), Exception);
    EXPECT_THROW(set(part.getIntf(), d, 1, String("model")), Exception);
    EXPECT_EQ(r.fGetSingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER).getIntf(), owner.getIntf());
    EXPECT_FALSE(r.fHasSingleValued(owner.getIntf(), d, CLASS_OBJECT_CONTAINER));
    EXPECT_EQ(r.fGetSingleValued(part.getIntf(), d, 1).getIntf(), m.getIntf());
  }
  r.fSetSingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER, Object(nullptr, d));
  EXPECT_FALSE(r.fHasSingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER));

  // The contained end is multi-valued: no single value, a sequence instead.
  EXPECT_FALSE(r.fHasSingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINED));
  EXPECT_THROW(r.fGetSingleValued(part.getIntf(), d, CLASS_OBJECT_CONTAINED), Exception);
  EXPECT_FALSE(r.fGetOnlyMultiValued(part.getIntf(), d, CLASS_OBJECT_CONTAINED, false).isNull());
  EXPECT_TRUE(r.fGetMultiValued(part.getIntf(), d, CLASS_OBJECT_CONTAINER, false).isNull());

  // Id 0 and ids past the last property are refused.
  for (unsigned int id : {0u, 5u}) {
    EXPECT_THROW(r.fGetSingleValued(part.getIntf(), d, id), Exception) << id;
    EXPECT_THROW(r.fHasSingleValued(part.getIntf(), d, id), Exception) << id;
  }
}

// Every operation of the record refuses a null object before it looks at the
// id, as the package records do, for every id.
TEST(RootClassRecord, RefusesANullObject) {
  initialize();
  const IntrospectiveMethods& r = NSInterface::ClassObjectIntf::sIntrospectiveMethods;
  Model m = NSInterface::ModelIntf::createNewEmptyModel();
  Deviant d = m.getDeviant();
  nimbatest::TestObject owner = nimbatest::TestObject::create(m);
  const Object value(owner.getIntf(), d);
  const std::vector<std::pair<const char*, std::function<void(unsigned int)> > > operations = {
      {"getSingleValued", [&](unsigned int id) { r.fGetSingleValued(nullptr, d, id); }},
      {"hasSingleValued", [&](unsigned int id) { r.fHasSingleValued(nullptr, d, id); }},
      {"setSingleValued", [&](unsigned int id) { r.fSetSingleValued(nullptr, d, id, value); }},
      {"setOnlySingleValued", [&](unsigned int id) { r.fSetOnlySingleValued(nullptr, d, id, value); }},
      {"removeSingleValued", [&](unsigned int id) { r.fRemoveSingleValued(nullptr, d, id); }},
      {"removeOnlySingleValued", [&](unsigned int id) { r.fRemoveOnlySingleValued(nullptr, d, id); }},
      {"getMultiValued", [&](unsigned int id) { r.fGetMultiValued(nullptr, d, id, false); }},
      {"getOnlyMultiValued", [&](unsigned int id) { r.fGetOnlyMultiValued(nullptr, d, id, false); }},
  };
  for (const auto& op : operations) {
    for (unsigned int id : {0u, 1u, 2u, 3u, 4u, 5u}) {
      EXPECT_EQ("Assertion failed: illegal object at nimba/kernel/meta/NimbaMetaPackage:16: ",
                failureText([&] { op.second(id); }))
          << op.first << " " << id;
    }
  }
}

}  // namespace
