// The model's object list and id table in every version at once: random list
// changes, creations, transactions (committed and rolled back), undo, redo
// and a second deviant, checked after every step against plain vectors that
// copy whole versions where the model shares them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../support/ModelTests.h"
#include "nimba/NIMBA/Transaction.h"

namespace nimbatest {
namespace {

using NIMBA::ClassObject;
using NIMBA::Deviant;
using NIMBA::NSInterface::ClassObjectIntf;

// What one version of the model holds.
struct Version {
  std::vector<ClassObjectIntf*> list;
  std::map<int32_t, ClassObjectIntf*> ids;
};

// One undoable step: the version it puts back, the objects the transaction
// made, and the root's count of unsaved writes when the version last matched.
struct Step {
  Version version;
  std::vector<ClassObjectIntf*> made;
  int unsavedWrites = 0;
};

// The versions as whole copies: the root's current and saved ones, its
// history, and the side deviant's own version once it has one. A step put
// back after writes no transaction saved (outside transactions) puts back
// only the places of the objects its transaction made.
struct Expected {
  Version root;
  std::unique_ptr<Version> saved;  // while a transaction of the root has changed the model
  bool inTransaction = false;
  std::vector<ClassObjectIntf*> madeInTransaction;
  int unsavedWrites = 0;
  std::vector<Step> undo, redo;  // what undo and redo put back
  std::unique_ptr<Version> side;
  // After a step put back in part: its objects' places are the library's to
  // choose (between neighbours); the list is checked without them once.
  std::vector<ClassObjectIntf*> placedByLibrary;

  // What a deviant without a version of its own reads: the root's saved
  // version while it has one, else its current one.
  const Version& sharedView() const { return inTransaction && saved ? *saved : root; }
  const Version& sideView() const { return side ? *side : sharedView(); }
  Version& writeRoot() {
    if (inTransaction && !saved) saved.reset(new Version(root));
    if (!inTransaction) ++unsavedWrites;
    return root;
  }
  Version& writeSide() {
    if (!side) side.reset(new Version(sideView()));
    return *side;
  }
  // The root hands its state to a side that falls back to it.
  void handOver(const Version& v) {
    if (!side) side.reset(new Version(v));
  }
  void commit() {
    if (saved) {
      handOver(*saved);
      undo.push_back(Step{*saved, madeInTransaction, unsavedWrites});
      redo.clear();
    }
    saved.reset();
    madeInTransaction.clear();
    inTransaction = false;
  }
  // Undo and redo: the root's version and the history's change places.
  void replay(std::vector<Step>& from, std::vector<Step>& to) {
    handOver(root);
    Step step = from.back();
    from.pop_back();
    if (step.unsavedWrites == unsavedWrites) {
      std::swap(root, step.version);
    } else {
      Version live = root;
      for (ClassObjectIntf* o : step.made) {
        const bool was = std::find(step.version.list.begin(), step.version.list.end(), o) != step.version.list.end();
        auto at = std::find(root.list.begin(), root.list.end(), o);
        if (!was && at != root.list.end()) root.list.erase(at);
        if (was && at == root.list.end()) {
          root.list.push_back(o);
          placedByLibrary.push_back(o);
        }
      }
      step.version = live;
    }
    step.unsavedWrites = unsavedWrites;
    to.push_back(step);
  }
  void rollback() {
    if (saved) root = *saved;
    saved.reset();
    madeInTransaction.clear();
    inTransaction = false;
  }
};

class ObjectListVersionsTest : public SideDeviantTest {
 protected:
  std::vector<ClassObjectIntf*> listOf(const Deviant& d) {
    std::vector<ClassObjectIntf*> out;
    for (ClassObject o : model->getObjectsWithoutAssociation(d)) out.push_back(o.getIntf());
    return out;
  }
  // Every id ever given, looked up in d.
  std::map<int32_t, ClassObjectIntf*> idsOf(const Deviant& d) {
    std::map<int32_t, ClassObjectIntf*> out;
    for (const TestObject& o : made) {
      const int32_t id = o->getObjectId(d).value();
      ClassObject found = model->getObjectById(d, NIMBA::Integer(id));
      if (!found.isNull()) out[id] = found.getIntf();
    }
    return out;
  }
  void expectVersion(const Version& expected, const Deviant& d, const std::string& where) {
    ASSERT_EQ(expected.list, listOf(d)) << where;
    // An id reaches its object only where the object exists.
    std::map<int32_t, ClassObjectIntf*> ids;
    for (const auto& entry : expected.ids)
      if (entry.second->deviant_isValid(d)) ids.insert(entry);
    ASSERT_EQ(ids, idsOf(d)) << where;
  }

  std::vector<TestObject> made;
};

TEST_F(ObjectListVersionsTest, EveryVersionReadsAsItsWholeCopyWould) {
  std::mt19937 random(12);
  Expected expected;
  std::unique_ptr<NIMBA::Transaction> transaction;
  auto pick = [&]() -> ClassObjectIntf* { return made[random() % made.size()].getIntf(); };
  auto create = [&](const Deviant& d, Version& v) {
    made.push_back(TestObject::create(NIMBA::Model(model.getIntf(), d)));
    if (d == root && expected.inTransaction) expected.madeInTransaction.push_back(made.back().getIntf());
    v.list.push_back(made.back().getIntf());
    v.ids[made.back()->getObjectId(d).value()] = made.back().getIntf();
  };
  for (int i = 0; i < 4; ++i) create(root, expected.root);

  for (int step = 0; step < 3000; ++step) {
    const bool inSide = random() % 4 == 0 && !expected.inTransaction;
    const Deviant d = inSide ? side : root;
    const Version& view = inSide ? expected.sideView() : expected.root;
    NIMBA::Sequence<ClassObject> list = model->getObjects(d);
    auto write = [&]() -> Version& { return inSide ? expected.writeSide() : expected.writeRoot(); };
    auto position = [&](ClassObjectIntf* o) {
      return std::find(view.list.begin(), view.list.end(), o) - view.list.begin();
    };
    ClassObjectIntf* o = pick();
    const bool listed = position(o) < static_cast<long>(view.list.size());
    const int size = static_cast<int>(view.list.size());
    const char* what = "";
    switch (random() % 14) {
      case 0:
        what = "create";
        create(d, write());
        break;
      case 1:
        what = "push_back";
        list.push_back(ClassObject(o, d));
        if (!listed) write().list.push_back(o);
        break;
      case 2:
        what = "push_front";
        list.push_front(ClassObject(o, d));
        if (!listed) write().list.insert(write().list.begin(), o);
        break;
      case 3: {
        what = "insert";
        const int at = random() % (size + 1);
        list.insert(at, ClassObject(o, d));
        if (!listed) write().list.insert(write().list.begin() + at, o);
        break;
      }
      case 4:
      case 5:
        what = "remove";
        EXPECT_EQ(listed ? 1u : 0u, list.remove(ClassObject(o, d)));
        if (listed) write().list.erase(write().list.begin() + position(o));
        break;
      case 6: {
        if (size == 0) break;
        what = "erase";
        const int at = random() % size;
        list.erase(at);
        write().list.erase(write().list.begin() + at);
        break;
      }
      case 7: {
        if (size == 0) break;
        what = "set";
        const int at = random() % size;
        list.set(at, ClassObject(o, d));
        if (!listed) write().list[at] = o;
        break;
      }
      case 8:
        if (inSide || expected.inTransaction) break;
        what = "begin";
        transaction.reset(new NIMBA::Transaction(root));
        expected.inTransaction = true;
        break;
      case 9:
        if (!transaction) break;
        what = "commit";
        transaction->commit();
        transaction.reset();
        expected.commit();
        break;
      case 10:
        if (!transaction) break;
        what = "rollback";
        transaction.reset();
        expected.rollback();
        break;
      case 11:
        if (inSide || !root.canUndo()) break;
        what = "undo";
        ASSERT_FALSE(expected.undo.empty());
        root.undo();
        expected.replay(expected.undo, expected.redo);
        break;
      case 12:
        if (inSide || !root.canRedo()) break;
        what = "redo";
        ASSERT_FALSE(expected.redo.empty());
        root.redo();
        expected.replay(expected.redo, expected.undo);
        break;
      case 13:
        // The side starts over from the root's state.
        if (!inSide || random() % 8 != 0) break;
        what = "new side";
        model->removeDeviant(side);
        side = model->createDeviant();
        expected.side.reset();
        break;
    }
    const std::string where = std::string("step ") + std::to_string(step) + " " + what + (inSide ? " in side" : "");
    if (!expected.placedByLibrary.empty()) {
      // The others keep their order; the library's order is taken from here on.
      auto without = [&](std::vector<ClassObjectIntf*> l) {
        for (ClassObjectIntf* o : expected.placedByLibrary) l.erase(std::remove(l.begin(), l.end(), o), l.end());
        return l;
      };
      std::vector<ClassObjectIntf*> listed = listOf(root);
      ASSERT_EQ(without(expected.root.list), without(listed)) << where;
      ASSERT_EQ(expected.root.list.size(), listed.size()) << where;
      expected.root.list = listed;
      expected.placedByLibrary.clear();
    }
    expectVersion(expected.root, root, where + ", root");
    expectVersion(expected.sideView(), side, where + ", side");
    if (HasFatalFailure()) return;
  }
  transaction.reset();
  made.clear();
}

}  // namespace
}  // namespace nimbatest
