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
      TearDown();
      Base::SetUp();
      {
        NIMBA::Transaction t(root);
        owner = make<TRAMEL::GraphNode>(root);
        part = make<TRAMEL::GraphNode>(root);
        part->setContainer(root, owner);
        t.commit();
      }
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
