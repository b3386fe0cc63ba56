// Sequences a host keeps: the tool infos, applied stereotype instances and
// containee views of an object, kept past a destroy, a rollback, an undo or
// dropped undo history. A kept one reads what the object holds now or fails
// with NIMBA's exception; an edit through it goes where any write in its
// deviant goes. Taking one reads nothing and writes nothing. This suite also
// runs under valgrind and in the sanitizer tree, which report any read of
// freed memory.
#include "ManyFixture.h"
#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/ExternalToolInfo.h"
#include "nimba/NIMBA/PlainObject.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphNode.h"

namespace manytest {
namespace {

using NIMBA::ExternalToolInfo;

typedef tramel_test::TwoDeviantTest Base;
typedef diagram::PointTemplate<double> Point;

// A stereotype instance that belongs to no model.
class Stereotype
    : public NIMBA::SelfCounted<NIMBA::PlainObject<NIMBA::NSInterface::StereotypeObjectIntf, NIMBA::PlainKind::Part>> {
  typedef NIMBA::CooperativeVisitor::internal::ChainCast<Stereotype, NIMBA::NSInterface::StereotypeObjectIntf,
                                                         ClassObjectIntf, NIMBA::NSInterface::ObjectIntf,
                                                         NIMBA::ReferenceCountingIntf>
      Cast;

 public:
  void* cast(const NIMBA::CooperativeVisitor::internal::ClassInfo& info) const override {
    return Cast::cast(this, info);
  }
  const char* getLumoName(bool) const override { return "test.Stereotype"; }
  NIMBA::ImmutableClass getMetaClass() const override { return NIMBA::ImmutableClass(); }
  bool hasObjectId(Deviant) const override { return false; }
  void removeObjectId(Deviant) override {}
  void setObjectId(Deviant, const NIMBA::Integer&) override {}
  NIMBA::Integer getObjectId(Deviant) const override { return NIMBA::Integer(); }
};

// What a kept sequence reads: its size, or "refused" when it fails.
template <class T>
std::string readOf(const Sequence<T>& s) {
  try {
    size_t walked = 0;
    for (T element : s) {
      (void)element;
      ++walked;
    }
    return std::to_string(s.size()) + "/" + std::to_string(walked);
  } catch (const NIMBA::Exception&) {
    return "refused";
  }
}

// One kind of kept sequence of a node, read as readOf reads it.
struct Kind {
  const char* name;
  std::function<std::function<std::string()>(const TRAMEL::GraphNode&, const Deviant&)> keep;
};

template <class T>
std::function<std::string()> kept(Sequence<T> s) {
  return [s] { return readOf(s); };
}

Sequence<NIMBA::Object> byName(const TRAMEL::GraphNode& n, const Deviant& d, const char* property) {
  return static_cast<const ClassObjectIntf*>(n.getIntf())->get(d, NIMBA::String(property));
}

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"tool infos", [](const TRAMEL::GraphNode& n, const Deviant& d) { return kept(n->getExternalToolInfos(d)); }},
      {"raw tool infos",
       [](const TRAMEL::GraphNode& n, const Deviant& d) { return kept(n->getExternalToolInfosWithoutAssociation(d)); }},
      {"stereotypes",
       [](const TRAMEL::GraphNode& n, const Deviant& d) { return kept(n->getAppliedStereotypeInstances(d)); }},
      {"raw stereotypes", [](const TRAMEL::GraphNode& n,
                             const Deviant& d) { return kept(n->getAppliedStereotypeInstancesWithoutAssociation(d)); }},
      {"containees", [](const TRAMEL::GraphNode& n, const Deviant& d) { return kept(n->getContaineeNIMBAs(d)); }},
      {"raw containees",
       [](const TRAMEL::GraphNode& n, const Deviant& d) { return kept(n->getContaineeNIMBAsWithoutAssociation(d)); }},
      // Read by name through NIMBA's reflective access.
      {"contained by name",
       [](const TRAMEL::GraphNode& n, const Deviant& d) { return kept(byName(n, d, "contained")); }},
      {"edges by name", [](const TRAMEL::GraphNode& n, const Deviant& d) { return kept(byName(n, d, "edge")); }},
      {"containees by name",
       [](const TRAMEL::GraphNode& n, const Deviant& d) { return kept(byName(n, d, "containeeNIMBA")); }},
  };
  return all;
}

class KeptSequencesTest : public Base, protected tramel_test::MadeObjects {
 protected:
  void SetUp() override {
    Base::SetUp();
    owner = make<TRAMEL::GraphNode>(root);
    part = make<TRAMEL::GraphNode>(root);
    part->setContainer(root, owner);
  }
  // A transaction of root that gives the owner a tool info and a stereotype.
  void fill(const char* tool) {
    NIMBA::Transaction t(root);
    owner->getExternalToolInfos(root).push_back(ExternalToolInfo(tool, "v"));
    owner->getAppliedStereotypeInstances(root).push_back(NIMBA::StereotypeObject(new Stereotype, root));
    t.commit();
  }
  // A fresh model whose owner and part were made in one transaction, so
  // that undo can take their creation back.
  void startAgainUndoably() {
    TearDown();
    Base::SetUp();
    NIMBA::Transaction t(root);
    owner = make<TRAMEL::GraphNode>(root);
    part = make<TRAMEL::GraphNode>(root);
    part->setContainer(root, owner);
    t.commit();
  }
  // What a fresh sequence of the same kind reads now.
  std::string fresh(const Kind& kind) const { return kind.keep(owner, root)(); }

  TRAMEL::GraphNode owner, part;
};

// Each kind kept across each event reads as a sequence taken afterwards:
// the live object, or a refusal where the object is gone.
TEST_F(KeptSequencesTest, AKeptSequenceReadsTheLiveObjectOrIsRefused) {
  struct Event {
    const char* name;
    std::function<void()> run;
    bool refused;
  };
  const std::vector<Event> events = {
      {"destroy", [this] { owner->destroy(root); }, true},
      {"undo, then dropped history",
       [this] {
         root.undo();
         root.clearUndoHistory();
       },
       false},
      {"undo, then a new step",
       [this] {
         root.undo();
         fill("second");
       },
       false},
      {"undo of the creation",
       [this] {
         root.undo();
         root.undo();
       },
       true},
  };
  for (const Kind& kind : kinds()) {
    for (const Event& event : events) {
      SCOPED_TRACE(std::string(kind.name) + " kept across " + event.name);
      startAgainUndoably();
      fill("first");
      std::function<std::string()> read = kind.keep(owner, root);
      EXPECT_EQ(read(), fresh(kind));
      event.run();
      if (event.refused)
        EXPECT_EQ(read(), "refused");
      else
        EXPECT_EQ(read(), fresh(kind));
    }
  }
}

// What a loop over a kept list handle visits: its elements, or "refused".
template <class T>
std::string loopOf(const Sequence<T>& s) {
  try {
    std::string out;
    for (const T& element : s) out += std::to_string(reinterpret_cast<uintptr_t>(element.getIntf())) + " ";
    return out;
  } catch (const NIMBA::Exception&) {
    return "refused";
  }
}

// A list of a node read by a loop: kept (taken, looped once, then looped
// again after an event) and taken afresh.
struct KeptList {
  const char* name;
  std::function<std::string(const TRAMEL::GraphNode&, const Deviant&, const std::function<void()>&)> kept;
  std::function<std::string(const TRAMEL::GraphNode&, const Deviant&)> fresh;
};
template <class Get>
KeptList keptList(const char* name, Get get) {
  auto take = [get](const TRAMEL::GraphNode& n, const Deviant& d) { return (n.operator->()->*get)(d); };
  return {name,
          [take](const TRAMEL::GraphNode& n, const Deviant& d, const std::function<void()>& event) {
            auto s = take(n, d);
            loopOf(s);
            event();
            return loopOf(s);
          },
          [take](const TRAMEL::GraphNode& n, const Deviant& d) -> std::string {
            try {
              return loopOf(take(n, d));
            } catch (const NIMBA::Exception&) {
              return "refused";  // at the call
            }
          }};
}

// A kept list handle whose loop has read its list once: every later loop
// visits what the object holds in the handle's deviant now, as a handle taken
// then does, across edits, transactions, undo, destroy and a deviant's first
// write.
TEST_F(KeptSequencesTest, AKeptListLoopsOverWhatTheObjectHoldsNow) {
  const std::vector<KeptList> lists = {
      keptList("out-edges", &I::GraphElementIntf::getOutEdges),
      keptList("raw out-edges", &I::GraphElementIntf::getOutEdgesWithoutAssociation),
      keptList("in-edges", &I::GraphElementIntf::getInEdges),
      keptList("edges", &I::GraphElementIntf::getEdges),
      keptList("raw edges", &I::GraphElementIntf::getEdgesWithoutAssociation),
      keptList("contained", &I::GraphElementIntf::getContained),
      keptList("raw contained", &I::GraphElementIntf::getContainedWithoutAssociation),
      keptList("tags", &I::DiagramElementIntf::getTags),
      keptList("raw tags", &I::DiagramElementIntf::getTagsWithoutAssociation),
      keptList("containees", &I::GraphElementIntf::getContaineeNIMBAs),
  };
  // Gives the owner one more out-edge, in-edge, tag and contained node in d.
  auto grow = [this](const Deviant& d) {
    TRAMEL::GraphEdge out = make<TRAMEL::GraphEdge>(d), in = make<TRAMEL::GraphEdge>(d);
    out->setSrcElement(d, owner);
    out->setDstElement(d, part);
    in->setSrcElement(d, part);
    in->setDstElement(d, owner);
    owner->getTags(d).push_back(make<TRAMEL::ElementTag>(d));
    make<TRAMEL::GraphNode>(d)->setContainer(d, owner);
  };
  struct Event {
    const char* name;
    std::function<void()> run;
    bool inOther;  // the handles are the other deviant's
  };
  const std::vector<Event> events = {
      {"an edit", [&] { grow(root); }, false},
      {"an edit that empties the lists",
       [&] {
         owner->getEdges(root).clear();
         owner->getTags(root).clear();
         owner->getContained(root).clear();
       },
       false},
      {"a committed transaction",
       [&] {
         NIMBA::Transaction t(root);
         grow(root);
         t.commit();
       },
       false},
      {"a rolled back transaction",
       [&] {
         NIMBA::Transaction t(root);
         grow(root);
       },
       false},
      {"an undo", [&] { root.undo(); }, false},
      {"an undo and a redo",
       [&] {
         root.undo();
         root.redo();
       },
       false},
      {"an undo, then dropped history",
       [&] {
         root.undo();
         root.clearUndoHistory();
       },
       false},
      {"an undo, then a new step",
       [&] {
         root.undo();
         NIMBA::Transaction t(root);
         grow(root);
         t.commit();
       },
       false},
      {"a destroy", [&] { owner->destroy(root); }, false},
      {"a destroy in a transaction, undone",
       [&] {
         {
           NIMBA::Transaction t(root);
           owner->destroy(root);
           t.commit();
         }
         root.undo();
       },
       false},
      {"the undo of the creation",
       [&] {
         root.undo();
         root.undo();
       },
       false},
      {"an edit in the root, shared by the deviant", [&] { grow(root); }, true},
      {"the deviant's first write", [&] { grow(other); }, true},
      {"an edit in the deviant, not in the root", [&] { grow(other); }, false},
  };
  for (const KeptList& list : lists) {
    for (const Event& event : events) {
      SCOPED_TRACE(std::string(list.name) + " kept across " + event.name);
      startAgainUndoably();
      {
        NIMBA::Transaction t(root);
        grow(root);
        t.commit();
      }
      other = model->createDeviant();  // reads the objects made so far
      const Deviant d = event.inOther ? other : root;
      const std::string kept = list.kept(owner, d, event.run);
      EXPECT_EQ(kept, list.fresh(owner, d));
    }
  }
}

// A kept view released after its object went frees nothing twice.
TEST_F(KeptSequencesTest, AKeptContaineeViewIsReleasedAfterItsObjectWent) {
  owner->getAppliedStereotypeInstances(root).push_back(NIMBA::StereotypeObject(new Stereotype, root));
  Sequence<ClassObject> containees = owner->getContaineeNIMBAs(root);
  Sequence<ClassObject> raw = owner->getContaineeNIMBAsWithoutAssociation(root);
  EXPECT_EQ(containees.size(), 2u);
  owner->destroy(root);
  owner = TRAMEL::GraphNode();
  EXPECT_THROW(containees.size(), NIMBA::Exception);
  EXPECT_THROW(raw.size(), NIMBA::Exception);
  // The type of its elements is known without the object.
  EXPECT_STREQ("NIMBA.SequenceOfStereotypeObject", containees.getIntf()->getSequenceLumoName(false, false));
  containees = Sequence<ClassObject>();
  raw = Sequence<ClassObject>();
  model->destroyModel();
}

// After an undo, an edit through a kept handle is an edit of the object as
// it is now, as any write outside a transaction is: it shows at once, and a
// redo treats it as it treats such a write.
TEST_F(KeptSequencesTest, AnEditThroughAKeptHandleAfterAnUndoWritesTheLiveObject) {
  TRAMEL::GraphNode twin = make<TRAMEL::GraphNode>(root);
  Sequence<ExternalToolInfo> infos = owner->getExternalToolInfos(root);
  {
    NIMBA::Transaction t(root);
    infos.push_back(ExternalToolInfo("a", "1"));
    twin->setExternalToolInfo(root, ExternalToolInfo("a", "1"));
    t.commit();
  }
  root.undo();
  infos.push_back(ExternalToolInfo("b", "2"));
  twin->setExternalToolInfo(root, ExternalToolInfo("b", "2"));
  EXPECT_EQ(owner->getExternalToolInfos(root).size(), 1u);
  EXPECT_TRUE(owner->getExternalToolInfos(root).contains(ExternalToolInfo("b", "2")));
  root.redo();
  EXPECT_EQ(readOf(owner->getExternalToolInfos(root)), readOf(twin->getExternalToolInfos(root)));
  EXPECT_EQ(owner->getExternalToolInfo(root, "b"), twin->getExternalToolInfo(root, "b"));
}

// Taking a sequence is a read: in a read-only deviant it is answered, and
// only an edit through it is refused.
TEST_F(KeptSequencesTest, TakingASequenceInAReadOnlyDeviantIsARead) {
  owner->getExternalToolInfos(root).push_back(ExternalToolInfo("a", "1"));
  other.setReadOnly(true);
  Sequence<ExternalToolInfo> infos = owner->getExternalToolInfos(other);
  Sequence<NIMBA::StereotypeObject> stereotypes = owner->getAppliedStereotypeInstances(other);
  Sequence<ClassObject> containees = owner->getContaineeNIMBAs(other);
  EXPECT_EQ(infos.size(), 1u);
  EXPECT_EQ(stereotypes.size(), 0u);
  EXPECT_EQ(members(containees), expected(part));
  const std::string readOnly = "cannot write in a read-only deviant";
  EXPECT_NE(std::string::npos, thrownText([&] { infos.push_back(ExternalToolInfo("b", "2")); }).find(readOnly));
  EXPECT_NE(std::string::npos,
            thrownText([&] { stereotypes.push_back(NIMBA::StereotypeObject(new Stereotype, other)); }).find(readOnly));
  EXPECT_EQ(infos.size(), 1u);
}

// Taking a sequence in a writable deviant leaves the object shared with the
// root: a later root write shows there.
TEST_F(KeptSequencesTest, TakingASequenceInADeviantLeavesItSharingTheRoot) {
  Sequence<ExternalToolInfo> infos = owner->getExternalToolInfos(other);
  Sequence<NIMBA::StereotypeObject> stereotypes = owner->getAppliedStereotypeInstances(other);
  Sequence<ClassObject> containees = owner->getContaineeNIMBAs(other);
  EXPECT_EQ(containees.size(), 1u);
  owner->setPosition(root, Point(4, 4));
  owner->getExternalToolInfos(root).push_back(ExternalToolInfo("a", "1"));
  EXPECT_EQ(owner->getPosition(other), Point(4, 4));
  EXPECT_EQ(infos.size(), 1u);
  // An edit through the kept handle is the deviant's first write.
  infos.push_back(ExternalToolInfo("b", "2"));
  owner->setPosition(root, Point(5, 5));
  EXPECT_EQ(owner->getPosition(other), Point(4, 4));
  EXPECT_EQ(infos.size(), 2u);
  EXPECT_EQ(owner->getExternalToolInfos(root).size(), 1u);
}

}  // namespace
}  // namespace manytest
