// A record's lists are shared by the records copied from it until one of them
// changes its list: a change in one version must never show in another. Each
// case makes two versions share a container's list of children (a few hundred
// of them), edits the list in one and reads both.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TRAMEL/Configuration.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Transaction.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"

namespace {

using NIMBA::Deviant;
typedef diagram::PointTemplate<double> Point;
typedef std::vector<const void*> Listing;

const int kChildren = 300;

// The fixture's members are reached by the tables of cases below.
class SharedListsTest : public ::testing::Test {
 public:
  SharedListsTest() : model(NIMBA::NSInterface::ModelIntf::createNewEmptyModel()), root(model.getDeviant()) {
    TRAMEL::initialize();
    box = TRAMEL::GraphNode::create(model);
    for (int i = 0; i < kChildren; ++i) {
      children.push_back(TRAMEL::GraphNode::create(model));
      children.back()->setContainer(root, container());
    }
    extra = TRAMEL::GraphNode::create(model);
  }
  ~SharedListsTest() override {
    box = TRAMEL::GraphNode();
    extra = TRAMEL::GraphNode();
    children.clear();
    model->destroyModel();
  }

  TRAMEL::GraphElement container() const { return TRAMEL::castToGraphElement(box); }
  // The children of box as d reads them, in order.
  Listing listed(const Deviant& d) const {
    Listing out;
    NIMBA::Sequence<TRAMEL::DiagramElement> list = box->getContained(d);
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list.at(static_cast<int>(i)).getIntf());
    return out;
  }
  // A write to another property of box: the first in a version copies its
  // record, lists and all.
  void touch(const Deviant& d, double x) const { box->setPosition(d, Point(x, x)); }

  NIMBA::Model model;
  Deviant root;
  TRAMEL::GraphNode box;
  TRAMEL::GraphNode extra;
  std::vector<TRAMEL::GraphNode> children;
};

// The edits of a list made in a version.
struct Edit {
  const char* name;
  std::function<void(SharedListsTest&, const Deviant&)> apply;
};

const Edit kEdits[] = {
    {"add", [](SharedListsTest& t, const Deviant& d) { t.extra->setContainer(d, t.container()); }},
    {"remove", [](SharedListsTest& t, const Deviant& d) { t.children[kChildren / 2]->removeContainer(d); }},
    {"move to the front",
     [](SharedListsTest& t, const Deviant& d) {
       NIMBA::Sequence<TRAMEL::DiagramElement> list = t.box->getContainedWithoutAssociation(d);
       TRAMEL::DiagramElement last = list.back();
       list.pop_back();
       list.push_front(last);
     }},
    {"clear", [](SharedListsTest& t, const Deviant& d) { t.box->getContainedWithoutAssociation(d).clear(); }},
};

void PrintTo(const Edit& edit, std::ostream* out) { *out << edit.name; }

class SharedListEdits : public SharedListsTest, public ::testing::WithParamInterface<Edit> {};

std::string editName(const ::testing::TestParamInfo<Edit>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

TEST_P(SharedListEdits, RootEditDoesNotShowInADeviantsCopy) {
  Deviant d = model->createDeviant();
  touch(d, 1);
  const Listing before = listed(root);
  GetParam().apply(*this, root);
  EXPECT_NE(before, listed(root));
  EXPECT_EQ(before, listed(d));
}

TEST_P(SharedListEdits, DeviantEditDoesNotShowInTheRootOrAnotherDeviant) {
  Deviant d1 = model->createDeviant();
  Deviant d2 = model->createDeviant();
  touch(d1, 1);
  touch(d2, 2);
  const Listing before = listed(root);
  GetParam().apply(*this, d1);
  EXPECT_NE(before, listed(d1));
  EXPECT_EQ(before, listed(root));
  EXPECT_EQ(before, listed(d2));
  // And the other way round: d2's edit leaves d1's edited list as it was.
  const Listing edited = listed(d1);
  box->getContainedWithoutAssociation(d2).pop_front();
  EXPECT_EQ(edited, listed(d1));
  EXPECT_EQ(before, listed(root));
}

TEST_P(SharedListEdits, UndoCopyKeepsTheListBeforeTheEdit) {
  const Listing before = listed(root);
  {
    NIMBA::Transaction t(root);
    touch(root, 1);  // the undo copy is made here and shares the list
    GetParam().apply(*this, root);
    t.commit();
  }
  const Listing after = listed(root);
  EXPECT_NE(before, after);
  root.undo();
  EXPECT_EQ(before, listed(root));
  root.redo();
  EXPECT_EQ(after, listed(root));
  // An edit after the commit, outside a transaction, changes the live record
  // only: undo still puts back the list before the transaction.
  box->getContainedWithoutAssociation(root).clear();
  root.undo();
  EXPECT_EQ(before, listed(root));
}

TEST_P(SharedListEdits, RollbackPutsBackTheListBeforeTheEdit) {
  const Listing before = listed(root);
  {
    NIMBA::Transaction t(root);
    touch(root, 1);
    GetParam().apply(*this, root);
    EXPECT_NE(before, listed(root));
  }
  EXPECT_EQ(before, listed(root));
}

TEST_P(SharedListEdits, DeviantFallingBackKeepsThePreCommitListThroughLaterRootWrites) {
  Deviant d = model->createDeviant();  // falls back to the root for box
  const Listing before = listed(root);
  {
    NIMBA::Transaction t(root);
    GetParam().apply(*this, root);
    t.commit();
  }
  EXPECT_NE(before, listed(root));
  EXPECT_EQ(before, listed(d));
  // Later root writes, inside and outside a transaction, do not reach d; a
  // deviant made between them reads the list as it was then.
  box->getContainedWithoutAssociation(root).clear();
  Deviant late = model->createDeviant();
  const Listing cleared = listed(root);
  for (int i = 0; i < 3; ++i) {
    NIMBA::Transaction t(root);
    box->getContainedWithoutAssociation(root).push_back(children[i]);
    t.commit();
  }
  EXPECT_EQ(before, listed(d));
  EXPECT_EQ(cleared, listed(late));
  EXPECT_NE(cleared, listed(root));
  // d's own edit leaves the root as it is.
  const Listing rootNow = listed(root);
  GetParam().apply(*this, d);
  EXPECT_NE(before, listed(d));
  EXPECT_EQ(rootNow, listed(root));
}

INSTANTIATE_TEST_SUITE_P(Edits, SharedListEdits, ::testing::ValuesIn(kEdits), editName);

// Where versions share a list and nothing changed it, they read alike.
struct Alike {
  const char* name;
  std::function<Deviant(SharedListsTest&)> make;  // the version read against the root
};

const Alike kAlike[] = {
    {"deviant_after_its_first_write",
     [](SharedListsTest& t) {
       Deviant d = t.model->createDeviant();
       t.touch(d, 1);
       return d;
     }},
    {"deviant_falling_back", [](SharedListsTest& t) { return t.model->createDeviant(); }},
    {"deviant_after_a_root_commit_of_another_property",
     [](SharedListsTest& t) {
       Deviant d = t.model->createDeviant();
       NIMBA::Transaction txn(t.root);
       t.touch(t.root, 5);
       txn.commit();
       return d;
     }},
    {"root_after_undo_and_redo",
     [](SharedListsTest& t) {
       {
         NIMBA::Transaction txn(t.root);
         t.touch(t.root, 5);
         txn.commit();
       }
       t.root.undo();
       t.root.redo();
       return t.root;
     }},
};

void PrintTo(const Alike& alike, std::ostream* out) { *out << alike.name; }

class SharedListAlike : public SharedListsTest, public ::testing::WithParamInterface<Alike> {};

TEST_P(SharedListAlike, ReadsTheRootsList) {
  const Listing rootList = listed(root);
  Deviant d = GetParam().make(*this);
  EXPECT_EQ(rootList, listed(d));
  EXPECT_EQ(rootList, listed(root));
  EXPECT_EQ(size_t(kChildren), rootList.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedListAlike, ::testing::ValuesIn(kAlike),
                         [](const ::testing::TestParamInfo<Alike>& info) { return std::string(info.param.name); });

}  // namespace
