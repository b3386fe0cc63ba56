// Calls on an object that does not exist in the deviant of the call, and
// calls given such an object as their value: each is refused with
// NIMBA::Exception and leaves the model exactly as it was, whether NIMBA's
// deviant assertions are on, off, or refuse absent objects themselves.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "NSTemplates/Sequences.h"
#include "TRAMEL/PropertyIds.h"
#include "TRAMEL/Configuration.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/Transaction.h"
#include "nimba/NIMBA/ValueObject.h"
#include "Failures.h"
#include "LinkSnapshot.h"
#include "ModelFixture.h"
#include "TRAMEL/CoreSemanticModelBridge.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/Factory.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/SemanticModelBridge.h"

namespace absenttest {
namespace {

using NIMBA::Deviant;
using NIMBA::NSInterface::ClassObjectIntf;
using namespace TRAMEL;
typedef diagram::PointTemplate<double> Point;

template <class H>
NIMBA::Object asObject(const H& h) {
  return NIMBA::Object(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(h.getIntf()), h.getDeviant());
}

// A diagram with an owner, three nodes (c inside a, f free), an edge a -> b
// with a semantic model, a tag on a, all made in the root deviant; d2 is a
// second deviant that has its own record of a and shares the rest.
struct World {
  NIMBA::Model model;
  Deviant root, d2;
  CoreSemanticModelBridge owner;
  Diagram diagram;
  GraphNode a, b, c, f;
  GraphEdge e;
  SemanticModelBridge bridge;
  ElementTag t;
  // Every object, by name, for the snapshot.
  std::vector<std::pair<std::string, ClassObjectIntf*> > objects;
  tramel_test::LinkSnapshot links;

  World() {
    model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    root = model.getDeviant();
    owner = CoreSemanticModelBridge::create(model, NIMBA::String("owner"));
    diagram = Diagram::create(model, owner, NIMBA::Boolean(true));
    a = GraphNode::create(model);
    b = GraphNode::create(model);
    c = GraphNode::create(model);
    f = GraphNode::create(model);
    GraphElement top = castToGraphElement(diagram);
    a->setContainer(root, top);
    b->setContainer(root, top);
    f->setContainer(root, top);
    c->setContainer(root, a);
    bridge = SemanticModelBridge::create(model);
    e = GraphEdge::create(model, a, b, bridge, NIMBA::Boolean(true));
    e->setContainer(root, top);
    t = ElementTag::create(model, NIMBA::String("t"));
    a->getTags(root).push_back(t);
    a->setPosition(root, Point(1, 2));
    d2 = model->createDeviant();
    a->setPosition(d2, Point(3, 4));
    add("owner", owner), add("diagram", diagram), add("a", a), add("b", b), add("c", c), add("f", f), add("e", e),
        add("bridge", bridge), add("t", t);
  }
  ~World() {
    if (!model->isModelDestroyed()) model->destroyModel();
  }

  template <class H>
  void add(const std::string& name, const H& h) {
    objects.emplace_back(name, tramel_test::classObject(h));
    links.add(name, h);
  }

  // What a failed call must leave as it was, in both deviants: the links of
  // every object, whether the deviant keeps a record of its own for it, its
  // place in the object list and its values, the undo stack.
  std::string snapshot() const {
    std::ostringstream out;
    for (Deviant d : {root, d2}) {
      out << "deviant " << d.getDeviantId() << " undo " << d.getUndoCount() << " objects "
          << model->getObjectsWithoutAssociation(d).size() << "\n"
          << links.in(d);
      for (const auto& o : objects) {
        ClassObjectIntf* x = o.second;
        NIMBA::NSInterface::ObjectIntf* own = x->internal_getDeviation(d);
        out << o.first
            << (Deviant::isRecord(own) ? " own"
                : own == nullptr       ? " none"
                                       : " marker")
            << (model->containsObject(d, x) ? " listed" : "");
        if (x->deviant_isValid(d)) {
          if (auto* e = NIMBA::visitorCast<NSInterface::DiagramElementIntf>(x))
            out << " at " << e->getPosition(d).x << "," << e->getPosition(d).y;
          if (auto* t = NIMBA::visitorCast<NSInterface::ElementTagIntf>(x)) out << " name " << t->getName(d).narrow();
        }
        out << "\n";
      }
    }
    return out.str();
  }
};

// How NIMBA's deviant assertions are set while a case runs; InTransaction:
// on, the call made inside a transaction of d2 that is then committed (a
// refused call saves no undo state, so nothing goes on the undo stack).
enum class Assertions { On, Off, RefuseAbsent, InTransaction };

class Setting {
 public:
  explicit Setting(Assertions a)
      : fEnabled(NIMBA::DeviantAssertions::enableAssertions(a != Assertions::Off)),
        fRefuse(NIMBA::DeviantAssertions::sRefuseAbsentObjects) {
    NIMBA::DeviantAssertions::sRefuseAbsentObjects = a == Assertions::RefuseAbsent;
  }
  ~Setting() {
    NIMBA::DeviantAssertions::enableAssertions(fEnabled);
    NIMBA::DeviantAssertions::sRefuseAbsentObjects = fRefuse;
  }

 private:
  bool fEnabled, fRefuse;
};

// One case: what makes an object absent, the call, and the object that must
// be absent in d2 afterwards as before.
struct Case {
  const char* name;
  std::function<void(World&)> prepare;
  std::function<void(World&)> call;
  std::function<ClassObjectIntf*(World&)> absent;
};

template <class H>
ClassObjectIntf* key(const H& h) {
  return tramel_test::classObject(h);
}

// x destroyed in d2, or in the root (where d2 falls back on it).
template <class H>
std::function<void(World&)> destroyIn2(H World::*x) {
  return [x](World& w) { (w.*x)->destroy(w.d2); };
}
template <class H>
std::function<void(World&)> destroyInRoot(H World::*x) {
  return [x](World& w) { (w.*x)->destroy(w.root); };
}
template <class H>
std::function<ClassObjectIntf*(World&)> the(H World::*x) {
  return [x](World& w) { return key(w.*x); };
}

const NIMBA::IntrospectiveMethods& elementRecord() { return NSInterface::DiagramElementIntf::sIntrospectiveMethods; }
const NIMBA::IntrospectiveMethods& edgeRecord() { return NSInterface::GraphEdgeIntf::sIntrospectiveMethods; }
NIMBA::Object point(double x, double y) {
  return NIMBA::ValueObjectFactory::create("RUNE.DPoint", KESTO::any(Point(x, y)));
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // The object itself is absent in the deviant of the call.
      {"GetPosition", destroyIn2(&World::a), [](World& w) { w.a->getPosition(w.d2); }, the(&World::a)},
      {"SetPosition", destroyIn2(&World::a), [](World& w) { w.a->setPosition(w.d2, Point(9, 9)); }, the(&World::a)},
      {"SetOnlySize", destroyIn2(&World::a), [](World& w) { w.a->setOnlySize(w.d2, Point(9, 9)); }, the(&World::a)},
      {"IsVisible", destroyIn2(&World::e), [](World& w) { w.e->isVisible(w.d2); }, the(&World::e)},
      {"TagName", destroyIn2(&World::t), [](World& w) { w.t->getName(w.d2); }, the(&World::t)},
      {"SetTagName", destroyIn2(&World::t), [](World& w) { w.t->setName(w.d2, NIMBA::String("u")); }, the(&World::t)},
      {"DiagramLocked", destroyIn2(&World::diagram), [](World& w) { w.diagram->getLocked(w.d2); },
       the(&World::diagram)},
      {"EdgePath", destroyIn2(&World::e), [](World& w) { w.e->getPath(w.d2); }, the(&World::e)},
      {"Presentation", destroyIn2(&World::bridge), [](World& w) { w.bridge->getPresentation(w.d2); },
       the(&World::bridge)},
      {"EdgesSize", destroyIn2(&World::a), [](World& w) { w.a->getEdgesWithoutAssociation(w.d2).size(); },
       the(&World::a)},
      {"OutEdgesSize", destroyIn2(&World::a), [](World& w) { w.a->getOutEdges(w.d2).size(); }, the(&World::a)},
      {"InEdgesSize", destroyIn2(&World::b), [](World& w) { w.b->getInEdgesWithoutAssociation(w.d2).size(); },
       the(&World::b)},
      {"OutEdgesPush", destroyIn2(&World::a), [](World& w) { w.a->getOutEdges(w.d2).push_back(w.e); }, the(&World::a)},
      {"TagsSize", destroyIn2(&World::a), [](World& w) { w.a->getTags(w.d2).size(); }, the(&World::a)},
      {"TagsPush", destroyIn2(&World::f), [](World& w) { w.f->getTags(w.d2).push_back(w.t); }, the(&World::f)},
      {"ElementsSize", destroyIn2(&World::t), [](World& w) { w.t->getElements(w.d2).size(); }, the(&World::t)},
      {"ContainedSize", destroyIn2(&World::a), [](World& w) { w.a->getContained(w.d2).size(); }, the(&World::a)},
      {"ContainedPush", destroyIn2(&World::a), [](World& w) { w.a->getContained(w.d2).push_back(w.f); },
       the(&World::a)},
      {"Containees", destroyIn2(&World::a), [](World& w) { w.a->getContaineeNIMBAs(w.d2).size(); }, the(&World::a)},
      {"Anchors", destroyIn2(&World::e), [](World& w) { w.e->getAnchorGraphElements(w.d2).size(); }, the(&World::e)},
      {"JoinTagsDestroyedIn2", destroyIn2(&World::a), [](World& w) { w.a->joinTags(w.d2, NIMBA::String(" ")); },
       the(&World::a)},
      {"JoinTagsDestroyedInRoot", destroyInRoot(&World::f), [](World& w) { w.f->joinTags(w.root, NIMBA::String(" ")); },
       the(&World::f)},
      {"JoinTagsWithATagDestroyedInRoot", destroyInRoot(&World::t),
       [](World& w) { w.a->joinTags(w.d2, NIMBA::String(" ")); }, the(&World::t)},
      {"Uri", destroyIn2(&World::a), [](World& w) { key(w.a)->getUri(w.d2); }, the(&World::a)},
      {"SetUri", destroyIn2(&World::a), [](World& w) { key(w.a)->setUri(w.d2, NIMBA::String("u")); }, the(&World::a)},
      {"ModelOf", destroyIn2(&World::a), [](World& w) { key(w.a)->getModelNIMBA(w.d2); }, the(&World::a)},
      {"Stereotypes", destroyIn2(&World::a), [](World& w) { key(w.a)->getAppliedStereotypeInstances(w.d2).size(); },
       the(&World::a)},
      {"Container", destroyIn2(&World::a), [](World& w) { w.a->getContainer(w.d2); }, the(&World::a)},
      {"HasContainer", destroyIn2(&World::a), [](World& w) { w.a->hasContainer(w.d2); }, the(&World::a)},
      {"SetContainer", destroyIn2(&World::f), [](World& w) { w.f->setContainer(w.d2, w.b); }, the(&World::f)},
      {"RemoveContainer", destroyIn2(&World::f), [](World& w) { w.f->removeContainer(w.d2); }, the(&World::f)},
      {"SrcElement", destroyIn2(&World::e), [](World& w) { w.e->getSrcElement(w.d2); }, the(&World::e)},
      {"SetSrcElement", destroyIn2(&World::e), [](World& w) { w.e->setSrcElement(w.d2, w.f); }, the(&World::e)},
      {"RemoveDstElement", destroyIn2(&World::e), [](World& w) { w.e->removeDstElement(w.d2); }, the(&World::e)},
      {"SemanticModel", destroyIn2(&World::a), [](World& w) { w.a->getSemanticModel(w.d2); }, the(&World::a)},
      {"BridgeGraphElement", destroyIn2(&World::bridge), [](World& w) { w.bridge->setGraphElement(w.d2, w.f); },
       the(&World::bridge)},
      {"AbsPosition", destroyIn2(&World::c), [](World& w) { w.c->getAbsPosition(w.d2); }, the(&World::c)},
      {"SetCenter", destroyIn2(&World::c), [](World& w) { w.c->setCenter(w.d2, Point(7, 7)); }, the(&World::c)},
      {"Diagram", destroyIn2(&World::c), [](World& w) { w.c->getDiagram(w.d2); }, the(&World::c)},
      {"GetById", destroyIn2(&World::a),
       [](World& w) { elementRecord().fGetSingleValued(key(w.a), w.d2, DiagramElementPropertyId::POSITION); },
       the(&World::a)},
      {"SetById", destroyIn2(&World::a),
       [](World& w) {
         elementRecord().fSetSingleValued(key(w.a), w.d2, DiagramElementPropertyId::POSITION, point(9, 9));
       },
       the(&World::a)},
      {"TagsById", destroyIn2(&World::a),
       [](World& w) { elementRecord().fGetMultiValued(key(w.a), w.d2, DiagramElementPropertyId::TAG, false).size(); },
       the(&World::a)},
      {"GetByName", destroyIn2(&World::a), [](World& w) { key(w.a)->getOne(w.d2, NIMBA::String("position")); },
       the(&World::a)},
      {"SetByName", destroyIn2(&World::a),
       [](World& w) { key(w.a)->setOrAdd(w.d2, NIMBA::String("position"), point(9, 9)); }, the(&World::a)},
      // Destroyed in the root: d2, without a record of its own, sees it
      // absent too, and a refused write must not give it one.
      {"SetPositionFallingBack", destroyInRoot(&World::f), [](World& w) { w.f->setPosition(w.d2, Point(9, 9)); },
       the(&World::f)},
      {"OutEdgesFallingBack", destroyInRoot(&World::b), [](World& w) { w.b->getOutEdges(w.d2).size(); },
       the(&World::b)},
      // The value is valid in its handle's deviant (the root) but absent in
      // the deviant of the call.
      {"SetSrcElementToAbsent", destroyIn2(&World::f), [](World& w) { w.e->setSrcElement(w.d2, w.f); }, the(&World::f)},
      {"SetOnlyDstElementToAbsent", destroyIn2(&World::f), [](World& w) { w.e->setOnlyDstElement(w.d2, w.f); },
       the(&World::f)},
      {"SetContainerToAbsent", destroyIn2(&World::f), [](World& w) { w.b->setContainer(w.d2, w.f); }, the(&World::f)},
      {"SetOnlyContainerToAbsent", destroyIn2(&World::f), [](World& w) { w.b->setOnlyContainer(w.d2, w.f); },
       the(&World::f)},
      {"SetSemanticModelToAbsent", destroyIn2(&World::bridge), [](World& w) { w.f->setSemanticModel(w.d2, w.bridge); },
       the(&World::bridge)},
      {"BridgeDiagramToAbsent", destroyIn2(&World::diagram), [](World& w) { w.bridge->setDiagram(w.d2, w.diagram); },
       the(&World::diagram)},
      {"PushAbsentContained", destroyIn2(&World::f), [](World& w) { w.b->getContained(w.d2).push_back(w.f); },
       the(&World::f)},
      {"PushAbsentTag", destroyIn2(&World::t), [](World& w) { w.b->getTags(w.d2).push_back(w.t); }, the(&World::t)},
      {"PushAbsentElement", destroyIn2(&World::f), [](World& w) { w.t->getElements(w.d2).push_back(w.f); },
       the(&World::f)},
      {"PushAbsentRawTag", destroyIn2(&World::t), [](World& w) { w.b->getTagsWithoutAssociation(w.d2).push_back(w.t); },
       the(&World::t)},
      {"InsertAbsentRawContained", destroyIn2(&World::f),
       [](World& w) { w.b->getContainedWithoutAssociation(w.d2).insert(0, w.f); }, the(&World::f)},
      {"PushAbsentOutEdge", destroyIn2(&World::e), [](World& w) { w.f->getOutEdges(w.d2).push_back(w.e); },
       the(&World::e)},
      {"SetSrcByIdToAbsent", destroyIn2(&World::f),
       [](World& w) { edgeRecord().fSetSingleValued(key(w.e), w.d2, GraphEdgePropertyId::SRC_ELEMENT, asObject(w.f)); },
       the(&World::f)},
      {"SetContainerByNameToAbsent", destroyIn2(&World::f),
       [](World& w) { key(w.b)->setOrAdd(w.d2, NIMBA::String("container"), asObject(w.f)); }, the(&World::f)},
  };
  return all;
}

class AbsentObjectTest : public ::testing::TestWithParam<std::tuple<size_t, Assertions> > {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TRAMEL::initialize()); }
};

TEST_P(AbsentObjectTest, IsRefusedAndChangesNothing) {
  const Case& c = cases()[std::get<0>(GetParam())];
  World w;
  c.prepare(w);
  const std::string before = w.snapshot();
  {
    Setting setting(std::get<1>(GetParam()));
    if (std::get<1>(GetParam()) == Assertions::InTransaction) {
      NIMBA::Transaction transaction(w.d2);
      EXPECT_THROW(c.call(w), NIMBA::Exception);
      transaction.commit();
    } else {
      EXPECT_THROW(c.call(w), NIMBA::Exception);
    }
  }
  EXPECT_EQ(before, w.snapshot());
  ClassObjectIntf* absent = c.absent(w);
  EXPECT_FALSE(absent->deviant_isValid(w.d2));
  EXPECT_FALSE(NIMBA::isValidObject(NIMBA::ClassObject(absent, w.d2)));
}

std::string caseName(const ::testing::TestParamInfo<AbsentObjectTest::ParamType>& info) {
  static const char* const settings[] = {"", "AssertionsOff", "RefusingAbsent", "InTransaction"};
  return std::string(cases()[std::get<0>(info.param)].name) + settings[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Calls, AbsentObjectTest,
                         ::testing::Combine(::testing::Range<size_t>(0, cases().size()),
                                            ::testing::Values(Assertions::On, Assertions::Off, Assertions::RefuseAbsent,
                                                              Assertions::InTransaction)),
                         caseName);

// What the refusals say: the object absent at the state lookup, a value
// absent at the setter's own line or at the list view.
TEST(AbsentObjectRefusal, NamesTheAbsenceAndWhereItWasMet) {
  World w;
  w.a->destroy(w.d2);
  w.f->destroy(w.d2);
  using tramel_test::failureText;
  using tramel_test::thrownText;
  EXPECT_EQ(failureText(NIMBA::kAbsentObjectText, "src/nimba/export/include/nimba/kernel/deviant/Deviations", 421),
            thrownText([&] { w.a->getPosition(w.d2); }));
  EXPECT_EQ(failureText(NIMBA::kAbsentValueText, "TRAMEL/NSImplementation/GraphEdgeImpl", 720),
            thrownText([&] { w.e->setSrcElement(w.d2, w.f); }));
  EXPECT_EQ(failureText(NIMBA::kAbsentValueText,
                        "src/nimba/export/include/nimba/kernel/containers/sequence/DeviantSequences", 52),
            thrownText([&] { w.t->getElements(w.d2).push_back(w.f); }));
}

// NIMBA's own container write takes a container absent in the deviant of
// the call no more than the typed setters do.
TEST(AbsentValueOfNimbasContainerWrite, IsRefusedAndChangesNothing) {
  World w;
  w.f->destroy(w.d2);
  const std::string before = w.snapshot();
  for (bool only : {false, true}) {
    SCOPED_TRACE(only ? "setOnlyContainerNIMBA" : "setContainerNIMBA");
    const NIMBA::ClassObject container(tramel_test::classObject(w.f), w.d2);
    const std::string text = tramel_test::thrownText([&] {
      if (only)
        w.c->setOnlyContainerNIMBA(w.d2, container);
      else
        w.c->setContainerNIMBA(w.d2, container);
    });
    EXPECT_NE(std::string::npos, text.find(NIMBA::kAbsentValueText)) << text;
    EXPECT_EQ(before, w.snapshot());
  }
}

// A long creation form given a source absent in the creating deviant is
// refused, and the half-made edge is withdrawn. (Inside a transaction the
// withdrawn creation stays an undo step of its own, as any refused creation.)
TEST(AbsentValueOfACreation, IsRefusedAndLeavesNoEdge) {
  World w;
  w.f->destroy(w.d2);
  const std::string before = w.snapshot();
  EXPECT_THROW(GraphEdge::create(w.model.inDeviant(w.d2), w.f, w.b, SemanticModelBridge(), NIMBA::Boolean(true)),
               NIMBA::Exception);
  EXPECT_EQ(before, w.snapshot());
}

// Every class refuses alike: an object of each, made by name, destroyed in
// d2; a factory made for d2 only is absent in the root.
TEST(AbsentObjectOfEveryClass, IsRefused) {
  World w;
  Factory factory(NSInterface::FactoryIntf::createNewFactory(w.model), w.root);
  std::vector<ClassObjectIntf*> made;
  for (const char* name : {"TestStubModel", "Diagram", "GraphElement", "GraphEdge", "GraphNode", "TerminalNode",
                           "SemanticModelBridge", "CoreSemanticModelBridge", "ElementTag"}) {
    NIMBA::Object o = factory->createFromString(w.root, NIMBA::String(name));
    ClassObjectIntf* x = NIMBA::visitorCast<ClassObjectIntf>(o.getIntf());
    ASSERT_NE(nullptr, x) << name;
    x->destroy(w.d2);
    made.push_back(x);
  }
  Factory onlyIn2(NSInterface::FactoryIntf::createNewFactory(w.model.inDeviant(w.d2)), w.d2);
  EXPECT_THROW(onlyIn2->createFromString(w.root, NIMBA::String("GraphNode")), NIMBA::Exception);
  made.push_back(key(onlyIn2));
  for (ClassObjectIntf* x : made) {
    const Deviant absentIn = x == key(onlyIn2) ? w.root : w.d2;
    EXPECT_FALSE(x->deviant_isValid(absentIn)) << x->getLumoName(false);
    EXPECT_THROW(x->getModelNIMBA(absentIn), NIMBA::Exception) << x->getLumoName(false);
    EXPECT_THROW(x->setUri(absentIn, NIMBA::String("u")), NIMBA::Exception) << x->getLumoName(false);
    EXPECT_NO_THROW(x->destroy(absentIn));  // already absent: nothing to do
  }
}

// In a removed deviant every object is absent; the refusal says why.
TEST(AbsentObjectInARemovedDeviant, IsRefusedForTheRemovedDeviant) {
  World w;
  Deviant gone = w.model->createDeviant();
  w.model->removeDeviant(gone);
  const std::string removed = "object accessed after its deviant has been removed";
  for (const std::function<void()>& call : std::vector<std::function<void()> >{
           [&] { w.e->setSrcElement(gone, w.f); },
           [&] { w.b->setContainer(gone, w.f); },
           [&] { w.b->getContained(gone).push_back(w.f); },
           [&] { w.a->getPosition(gone); },
       }) {
    const std::string text = tramel_test::thrownText(call);
    EXPECT_NE(std::string::npos, text.find(removed)) << text;
  }
}

// Destroyed in the root, the tag and the edge are absent in d2, while d2's
// own record of a still lists them. The views and the upkeep of the opposite
// ends pass over them; they can be taken out, and a can be destroyed.
TEST(AbsentOppositeEnd, IsPassedOverByTheViewsAndTheUpkeep) {
  World w;
  w.t->destroy(w.root);
  w.e->destroy(w.root);
  ASSERT_FALSE(w.t.getIntf()->deviant_isValid(w.d2));
  ASSERT_FALSE(w.e.getIntf()->deviant_isValid(w.d2));
  EXPECT_EQ(1u, w.a->getEdgesWithoutAssociation(w.d2).size());
  EXPECT_EQ(0u, w.a->getOutEdges(w.d2).size());
  EXPECT_EQ(0u, w.a->getOutEdgesWithoutAssociation(w.d2).size());
  EXPECT_EQ(0u, w.a->getInEdges(w.d2).size());

  w.a->getTags(w.d2).clear();
  EXPECT_EQ(0u, w.a->getTagsWithoutAssociation(w.d2).size());
  w.a->getOutEdgesWithoutAssociation(w.d2).remove(w.e);
  EXPECT_EQ(0u, w.a->getEdgesWithoutAssociation(w.d2).size());

  // g, with a record of its own in d2, still names b (destroyed in the root,
  // so absent in d2) as its container there: the walk up that looks for a
  // containment cycle ends at b.
  GraphNode g = GraphNode::create(w.model);
  g->setContainer(w.root, w.b);
  g->setPosition(w.d2, Point(5, 5));
  w.b->destroy(w.root);
  const GraphNode gIn2(g.getIntf(), w.d2);
  ASSERT_TRUE(gIn2.isValid());
  w.f->setContainer(w.d2, gIn2);
  EXPECT_EQ(g.getIntf(), w.f->getContainer(w.d2).getIntf());

  World v;
  v.t->destroy(v.root);
  v.e->destroy(v.root);
  v.a->destroy(v.d2);
  EXPECT_FALSE(v.a.getIntf()->deviant_isValid(v.d2));
  EXPECT_FALSE(v.c.getIntf()->deviant_isValid(v.d2));
  EXPECT_TRUE(v.a.getIntf()->deviant_isValid(v.root));
}

}  // namespace
}  // namespace absenttest
