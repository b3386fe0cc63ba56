#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "../support/ModelTests.h"
#include "nimba/NIMBA/Transaction.h"

using namespace nimbatest;
using NIMBA::Deviant;
using NIMBA::Model;
using NIMBA::ModelCache;
using NIMBA::String;
using NIMBA::Transaction;

namespace {

TEST(Model, IdsAreFreshAndBoundPerDeviant) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  int first = m->getNextObjectId(root).value();
  EXPECT_EQ(first + 1, m->getNextObjectId(root).value());
  TestObject a = TestObject::create(m);
  TestObject b = TestObject::create(m);
  EXPECT_LT(first + 1, a.id());
  EXPECT_EQ(a.id() + 1, b.id());
  EXPECT_EQ(b.getIntf(), m->getObjectById(root, b.id()).getIntf());
  m->bindObjectId(root, b, NIMBA::Integer(500));
  EXPECT_EQ(b.getIntf(), m->getObjectById(root, 500).getIntf());
  EXPECT_EQ(501, m->getNextObjectId(root).value());  // never hands out a bound id
  EXPECT_TRUE(m->getObjectById(root, 9999).isNull());
  EXPECT_THROW(m->bindObjectId(root, NIMBA::ClassObject(), 3), NIMBA::Exception);
}

// What creation does in one call: the id is bound as bindObjectId binds it
// and the object appended as appendObject appends it (once), with the same
// refusals.
TEST(Model, EnterNewObjectBindsTheIdAndAppendsOnce) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  TestObject a = TestObject::create(m);
  TestObject b = TestObject::create(m);
  m->getObjects(root).remove(b);
  m->enterNewObject(root, b, NIMBA::Integer(700));
  m->enterNewObject(root, a, NIMBA::Integer(701));
  EXPECT_EQ(b.getIntf(), m->getObjectById(root, 700).getIntf());
  EXPECT_EQ(a.getIntf(), m->getObjectById(root, 701).getIntf());
  EXPECT_EQ(702, m->getNextObjectId(root).value());
  NIMBA::Sequence<NIMBA::ClassObject> list = m->getObjects(root);
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ(a.getIntf(), list[0].getIntf());
  EXPECT_EQ(b.getIntf(), list[1].getIntf());

  Model other = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  TestObject stranger = TestObject::create(other);
  EXPECT_EQ("Assertion failed: cannot bind an object id to an empty handle at nimba/kernel/model/Model:89: ",
            failureText([&] { m->enterNewObject(root, NIMBA::ClassObject(), NIMBA::Integer(3)); }));
  EXPECT_EQ("Assertion failed: cannot bind an object id to an object of another model at nimba/kernel/model/Model:91: ",
            failureText([&] { m->enterNewObject(root, stranger, NIMBA::Integer(3)); }));
  EXPECT_EQ(2u, m->getObjects(root).size());
  EXPECT_TRUE(m->getObjectById(root, 3).isNull());
  other->destroyModel();
}

TEST(Model, ObjectListHoldsOneReferencePerObjectInCreationOrder) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  TestObject a = TestObject::create(m);
  TestObject b = TestObject::create(m);
  EXPECT_EQ(2, a.getIntf()->numRef());  // the handle and the list
  NIMBA::Sequence<NIMBA::ClassObject> list = m->getObjects(root);
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ(a.getIntf(), list[0].getIntf());
  EXPECT_EQ(b.getIntf(), list[1].getIntf());
  list.push_back(a);  // listed once
  EXPECT_EQ(2u, list.size());
  EXPECT_EQ(1u, list.remove(a));
  EXPECT_EQ(0u, list.remove(a));
  EXPECT_EQ(1, a.getIntf()->numRef());
  EXPECT_FALSE(m->containsObject(root, a.getIntf()));
  EXPECT_EQ(m.getIntf(), a->getModelNIMBA(root).getIntf());
}

// A gone object's place in the model goes to the next object made; the id
// bound to the gone one must not find the newcomer, in any version, and the
// newcomer is listed and found under its own id.
TEST(Model, IdOfAGoneObjectFindsNothingAfterItsPlaceIsReused) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  Deviant other = m->createDeviant();
  TestObject keep = TestObject::create(m);
  TestObject gone = TestObject::create(m);
  const int goneId = gone.id();
  const uint32_t goneSlot = gone.getIntf()->memberSlot();
  m->getObjects(root).remove(gone);
  m->setUri(other, "urn:other");  // the deviant's own model state, sharing the ids
  gone = TestObject();            // freed: it leaves the model
  TestObject next = TestObject::create(m);
  EXPECT_EQ(goneSlot, next.getIntf()->memberSlot());
  for (Deviant d : {root, other}) {
    EXPECT_TRUE(m->getObjectById(d, goneId).isNull());
    EXPECT_EQ(keep.getIntf(), m->getObjectById(d, keep.id()).getIntf());
  }
  EXPECT_EQ(next.getIntf(), m->getObjectById(root, next.id()).getIntf());
  NIMBA::Sequence<NIMBA::ClassObject> list = m->getObjects(root);
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ(keep.getIntf(), list[0].getIntf());
  EXPECT_EQ(next.getIntf(), list[1].getIntf());
  EXPECT_TRUE(m->containsObject(root, next.getIntf()));
  // Destroying the model tells and lets go of every member once.
  m->destroyModel();
  EXPECT_EQ(1, keep.getIntf()->numRef());
  EXPECT_EQ(1, next.getIntf()->numRef());
}

// After the largest id is bound no id is left to draw: the draw is refused,
// and no id a host bound (the smallest one included) is bound again.
TEST(Model, NoIdIsDrawnPastTheLargest) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  TestObject smallest = TestObject::create(m);
  TestObject largest = TestObject::create(m);
  m->bindObjectId(root, smallest, NIMBA::Integer(INT32_MIN));
  m->bindObjectId(root, largest, NIMBA::Integer(INT32_MAX));
  const size_t listed = m->getObjects(root).size();
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(
        "Assertion failed: the model has no object id left to draw above 2147483647 at "
        "nimba/kernel/model/Model:86: ",
        failureText([&] { m->getNextObjectId(root); }));
    EXPECT_THROW(TestObject::create(m), NIMBA::Exception);
  }
  EXPECT_EQ(smallest.getIntf(), m->getObjectById(root, INT32_MIN).getIntf());
  EXPECT_EQ(largest.getIntf(), m->getObjectById(root, INT32_MAX).getIntf());
  EXPECT_EQ(listed, m->getObjects(root).size());
}

// A removed deviant holds no model state: every call that may write the
// model's state there is refused as every write in a removed deviant is,
// whether or not it would change anything, and the root is left as it was.
TEST(Model, WritesInARemovedDeviantAreRefusedAndLeaveTheRootAlone) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  TestObject a = TestObject::create(m);
  TestObject b = TestObject::create(m);
  TestObject unlisted = TestObject::create(m);
  m->getObjects(root).remove(unlisted);
  m->setUri(root, "file:root");
  Deviant removed = m->createDeviant();
  m->removeDeviant(removed);
  const int idOfA = a.id();
  const std::vector<std::pair<const char*, std::function<void()> > > writes = {
      {"removeObject", [&] { m->removeObject(removed, a); }},
      {"removeObject of an unlisted object", [&] { m->removeObject(removed, unlisted); }},
      {"appendObject", [&] { m->appendObject(removed, unlisted); }},
      {"appendObject of a listed object", [&] { m->appendObject(removed, a); }},
      {"setUri", [&] { m->setUri(removed, "file:removed"); }},
      {"removeUri", [&] { m->removeUri(removed); }},
      {"bindObjectId", [&] { m->bindObjectId(removed, b, NIMBA::Integer(idOfA)); }},
      {"enterNewObject", [&] { m->enterNewObject(removed, unlisted, NIMBA::Integer(idOfA)); }},
      {"enterNewObject of a listed object", [&] { m->enterNewObject(removed, b, NIMBA::Integer(idOfA)); }},
      {"list remove", [&] { m->getObjects(removed).remove(a); }},
      {"list clear", [&] { m->getObjects(removed).clear(); }},
      {"list push_back", [&] { m->getObjects(removed).push_back(unlisted); }},
      {"list push_front", [&] { m->getObjects(removed).push_front(unlisted); }},
      {"list insert", [&] { m->getObjects(removed).insert(0, unlisted); }},
      {"list set", [&] { m->getObjects(removed).set(0, unlisted); }},
      {"list erase", [&] { m->getObjects(removed).erase(0); }},
      {"list pop_back", [&] { m->getObjects(removed).pop_back(); }},
      {"list pop_front", [&] { m->getObjects(removed).pop_front(); }},
      {"list assign", [&] { m->getObjects(removed).assign(m->getObjects(root)); }},
      {"packages push_back", [&] { m->getPackages(removed).push_back(unlisted); }},
  };
  for (const auto& write : writes) {
    EXPECT_EQ(
        "Assertion failed: cannot write in a removed deviant or a destroyed model at "
        "nimba/kernel/deviant/DeviantAssertions:43: ",
        failureText([&] { write.second(); }))
        << write.first;
    NIMBA::Sequence<NIMBA::ClassObject> list = m->getObjects(root);
    ASSERT_EQ(2u, list.size()) << write.first;
    EXPECT_EQ(a.getIntf(), list[0].getIntf());
    EXPECT_EQ(b.getIntf(), list[1].getIntf());
    EXPECT_EQ(String("file:root"), m->getUri(root)) << write.first;
    EXPECT_EQ(a.getIntf(), m->getObjectById(root, idOfA).getIntf()) << write.first;
    EXPECT_TRUE(m->getPackages(root).empty()) << write.first;
  }
}

// Nor can the model's state be read there: a read in a removed deviant is
// refused as an object's is, also through a list taken while the deviant was
// live, instead of answering the root's state.
TEST(Model, ReadsInARemovedDeviantAreRefused) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  TestObject a = TestObject::create(m);
  m->setUri(root, "file:root");
  Deviant removed = m->createDeviant();
  NIMBA::Sequence<NIMBA::ClassObject> kept = m->getObjects(removed);
  NIMBA::Sequence<NIMBA::ClassObject> keptPackages = m->getPackagesWithoutAssociation(removed);
  ASSERT_EQ(1u, kept.size());
  m->removeDeviant(removed);
  const int idOfA = a.id();
  const std::vector<std::pair<const char*, std::function<void()> > > reads = {
      {"getUri", [&] { m->getUri(removed); }},
      {"hasUri", [&] { m->hasUri(removed); }},
      {"getObjectById", [&] { m->getObjectById(removed, NIMBA::Integer(idOfA)); }},
      {"containsObject", [&] { m->containsObject(removed, a.getIntf()); }},
      {"list size", [&] { m->getObjects(removed).size(); }},
      {"list begin", [&] { m->getObjectsWithoutAssociation(removed).begin(); }},
      {"kept list size", [&] { kept.size(); }},
      {"kept list at", [&] { kept[0]; }},
      {"kept list contains", [&] { kept.contains(a); }},
      {"kept packages empty", [&] { keptPackages.empty(); }},
  };
  for (const auto& read : reads)
    EXPECT_EQ(
        "Assertion failed: object accessed after its deviant has been removed at "
        "src/nimba/export/include/nimba/kernel/deviant/Deviations:415: ",
        failureText([&] { read.second(); }))
        << read.first;
  EXPECT_EQ(String("file:root"), m->getUri(root));
  EXPECT_EQ(1u, m->getObjects(root).size());
}

TEST(Model, UriIsPerDeviantAndUndoable) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  Deviant side = m->createDeviant();
  EXPECT_FALSE(m->hasUri(root));
  {
    Transaction t(m);
    m->setUri(root, "file:a");
    t.commit();
  }
  EXPECT_EQ(String("file:a"), m->getUri(root));
  EXPECT_EQ(String(), m->getUri(side));  // the deviant kept the state before the commit
  root.undo();
  EXPECT_FALSE(m->hasUri(root));
  root.redo();
  EXPECT_EQ(String("file:a"), m->getUri(root));
}

TEST(Model, NullModelHandleIsRefused) {
  Model none;
  EXPECT_FALSE(none.isValid());
  EXPECT_EQ(
      "Assertion failed: Cannot access NULL ref. Use isValid() before calling methods at "
      "src/nimba/export/include/nimba/NIMBA/Model_h:84: ",
      failureText([&] { none->getNextObjectId(Deviant()); }));
  EXPECT_THROW(Transaction t(none), NIMBA::Exception);
  // Creation checks writability first; the null deviant passes it and the
  // null model is reported.
  EXPECT_NE(std::string::npos, failureText([&] { TestObject::create(none); }).find("Model_h:84"));
}

TEST(Model, CacheHandsOutDistinctUrisAndKeepsBoundModels) {
  ModelCache& cache = ModelCache::instance();
  bool assertions = NIMBA::DeviantAssertions::enableAssertions(false);
  Model a = ModelCache::createUntitledModel();
  EXPECT_FALSE(NIMBA::DeviantAssertions::sAssertionsEnabled);  // the setting before is restored
  NIMBA::DeviantAssertions::enableAssertions(true);
  Model b = ModelCache::createUntitledModel();
  EXPECT_TRUE(NIMBA::DeviantAssertions::sAssertionsEnabled);
  NIMBA::DeviantAssertions::enableAssertions(assertions);
  String ua = a->getUri(a.getDeviant());
  String ub = b->getUri(b.getDeviant());
  EXPECT_NE(ua, ub);
  EXPECT_EQ(0u, ua.text().find(ModelCache::UNTITLED));
  EXPECT_EQ(a.getIntf(), cache.getModel(ua).getIntf());
  EXPECT_THROW(cache.bindModel(ua, b), NIMBA::Exception);
  cache.bindModel(ua, a);  // the same model again: nothing changes
  NIMBA::NSInterface::ModelIntf* raw = a.getIntf();
  int counted = raw->numRef();
  a = Model();
  EXPECT_EQ(counted - 1, raw->numRef());  // the cache still holds it
  EXPECT_TRUE(cache.unbindModel(ua));
  EXPECT_FALSE(cache.unbindModel(ua));
  EXPECT_TRUE(cache.unbindModel(ub));
}

TEST(Model, NestedTransactionsJoinTheOuterOne) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = m.getDeviant();
  TestObject a = TestObject::create(m);
  {
    Transaction outer(root);
    a.setValue(1);
    {
      Transaction inner(root);
      a.setValue(2);
      inner.commit();
    }
    EXPECT_TRUE(root.isWithinTransaction());
    outer.commit();
  }
  EXPECT_FALSE(root.isWithinTransaction());
  root.undo();  // one step for both
  EXPECT_EQ(0, a.value());
  {
    Transaction outer(root);
    a.setValue(3);
    {
      Transaction inner(root);
      a.setValue(4);
    }  // rolls the whole of it back
    EXPECT_EQ(0, a.value());
    EXPECT_THROW(outer.commit(), NIMBA::Exception);
  }
  EXPECT_FALSE(root.isWithinTransaction());
  EXPECT_EQ(0, root.getTransactionDepth());
}

}  // namespace
