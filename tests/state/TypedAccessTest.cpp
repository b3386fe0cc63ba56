// Typed attribute access in the root deviant: every case in which the root's
// record is not simply read or written in place answers as the state table's
// full lookups do.
#include <functional>
#include <optional>
#include <vector>

#include "StateFixture.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"
#include "TRAMEL/NSImplementation/NSDeviant/GraphEdgeRecord.h"
#include "TRAMEL/NSImplementation/SemanticModelBridgeImpl.h"
#include "TRAMEL/SemanticModelBridge.h"

namespace statetest {
namespace {

// A GraphEdge record of a class of its own: its accessors are called, not
// the record class's. (It answers its ends crossed.)
class DoublingEdgeRecord : public GraphEdgeDeviantImpl {
 public:
  Point getPosition(Deviant d) const override {
    Point p = GraphEdgeDeviantImpl::getPosition(d);
    return Point(2 * p.x, 2 * p.y);
  }
  void setPath(Deviant d, const diagram::Path& path) override {
    ++pathWrites;
    GraphEdgeDeviantImpl::setPath(d, path);
  }
  TRAMEL::GraphElement getSrcElement(Deviant d) const override { return GraphEdgeDeviantImpl::getDstElement(d); }
  TRAMEL::GraphElement getDstElement(Deviant d) const override { return GraphEdgeDeviantImpl::getSrcElement(d); }
  int pathWrites = 0;
};

class TypedAccessTest : public StateTest {};

TEST_F(TypedAccessTest, ARecordOfAnotherClassIsReadAndWrittenThroughItsOwnAccessors) {
  TRAMEL::GraphEdge e = edge(root);
  DoublingEdgeRecord* record = new DoublingEdgeRecord();
  record->GraphEdgeDeviantImpl::setPosition(root, Point(1, 2));
  e->internal_setDeviation(root, record);
  EXPECT_EQ(e->getPosition(root), Point(2, 4));
  e->setPosition(root, Point(2, 4));  // what the getter answers: unchanged
  EXPECT_EQ(record->GraphEdgeDeviantImpl::getPosition(root), Point(1, 2));
  diagram::Path path;
  path.push_back(Point(0, 1));
  e->setPath(root, path);
  e->setOnlyPath(root, path);
  EXPECT_EQ(record->pathWrites, 1);
  EXPECT_EQ(e->getPath(root), path);
}

// Each case leaves the root's record to the full lookups; the answers are
// theirs: a refusal leaves the value, a transaction saves the record first.
TEST_F(TypedAccessTest, TheRootsRecordOutsideTheSimpleCase) {
  TRAMEL::GraphNode n = make<TRAMEL::GraphNode>(root);
  n->setPosition(root, Point(1, 1));
  n->setIsVisible(root, true);

  {
    SCOPED_TRACE("read-only root");
    root.setReadOnly(true);
    n->setPosition(root, Point(1, 1));  // unchanged: no write, no refusal
    EXPECT_THROW(n->setPosition(root, Point(3, 3)), NIMBA::Exception);
    EXPECT_THROW(n->setIsVisible(root, false), NIMBA::Exception);
    EXPECT_EQ(n->getPosition(root), Point(1, 1));
    {
      NIMBA::DeviantAssertions::Suspended off;
      n->setPosition(root, Point(3, 3));  // the assertions off: written
    }
    root.setReadOnly(false);
    EXPECT_EQ(n->getPosition(root), Point(3, 3));
  }
  {
    SCOPED_TRACE("inside a transaction");
    {
      NIMBA::Transaction t(root);
      n->setPosition(root, Point(4, 4));
      n->setIsVisible(root, false);
      EXPECT_EQ(n->getPosition(root), Point(4, 4));
    }  // rolled back
    EXPECT_EQ(n->getPosition(root), Point(3, 3));
    EXPECT_TRUE(n->isVisible(root));
  }
  {
    SCOPED_TRACE("a deviant of another model reads the root");
    NIMBA::Model elsewhere = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    EXPECT_EQ(n->getPosition(elsewhere.getDeviant()), Point(3, 3));
    elsewhere->destroyModel();
  }
  {
    SCOPED_TRACE("destroyed in the root");
    n->destroy(root);
    EXPECT_NE(thrownText([&] { n->getPosition(root); }), "");
    EXPECT_NE(thrownText([&] { n->setPosition(root, Point(5, 5)); }), "");
  }
  {
    SCOPED_TRACE("model destroyed");
    TRAMEL::GraphNode m = make<TRAMEL::GraphNode>(root);
    model->destroyModel();
    EXPECT_NE(thrownText([&] { m->getPosition(root); }).find("object accessed after its model has been destroyed"),
              std::string::npos);
    EXPECT_NE(
        thrownText([&] { m->setIsVisible(root, true); }).find("object accessed after its model has been destroyed"),
        std::string::npos);
  }
}

// The root's in-place path follows every change of the deviant that decides
// it: each write inside a transaction that keeps undo is saved first, each
// write of a read-only root refused, whatever came before.
TEST_F(TypedAccessTest, TheInPlacePathFollowsEachChangeOfTheRoot) {
  TRAMEL::GraphNode n = make<TRAMEL::GraphNode>(root);
  n->setPosition(root, Point(1, 1));
  {
    SCOPED_TRACE("inner transaction committed, outer still open");
    root.beginTransaction();
    root.beginTransaction();
    root.commitTransaction();
    n->setPosition(root, Point(2, 2));
    root.rollbackTransaction();
    EXPECT_EQ(n->getPosition(root), Point(1, 1));
  }
  {
    SCOPED_TRACE("read-only set after a write, then cleared");
    n->setIsVisible(root, true);
    root.setReadOnly(true);
    EXPECT_THROW(n->setIsVisible(root, false), NIMBA::Exception);
    EXPECT_TRUE(n->isVisible(root));
    root.setReadOnly(false);
    n->setIsVisible(root, false);
    EXPECT_FALSE(n->isVisible(root));
  }
  {
    SCOPED_TRACE("undo switched off, then on inside the transaction");
    root.setHasUndoStack(false);
    root.beginTransaction();
    n->setPosition(root, Point(3, 3));  // nothing saved
    root.setHasUndoStack(true);
    n->setPosition(root, Point(4, 4));  // saved first
    root.rollbackTransaction();
    EXPECT_EQ(n->getPosition(root), Point(3, 3));
  }
  {
    SCOPED_TRACE("a transaction after a committed one");
    root.beginTransaction();
    n->setPosition(root, Point(5, 5));
    root.commitTransaction();
    n->setPosition(root, Point(6, 6));
    root.beginTransaction();
    n->setPosition(root, Point(7, 7));
    root.rollbackTransaction();
    EXPECT_EQ(n->getPosition(root), Point(6, 6));
  }
}

// The single and container ends an object serves itself answer as the interface's
// accessors (the full read through the state lookup) in every case: the root
// read in place, a deviant of its own or falling back to the root, a
// transaction, a read-only root, a record of another class, an unset end, a
// destroyed object or model, a deviant of another model. Neither way leaves a
// reference behind.
class EndReadsTest : public StateTest {
 protected:
  struct Answer {
    std::string hasFailure, getFailure;
    bool has = false, valid = false;
    const void* target = nullptr;
    int deviant = -1;
  };
  template <class Has, class Get>
  static Answer answer(Has has, Get get) {
    Answer a;
    a.hasFailure = thrownText([&] { a.has = has(); });
    a.getFailure = thrownText([&] {
      auto h = get();
      a.target = h.getIntf();
      a.deviant = h.isNull() ? -1 : h.getDeviant().getDeviantId();
      a.valid = h.isValid();
    });
    return a;
  }
  // One end read both ways in a deviant.
  struct End {
    const char* name;
    std::function<Answer(const Deviant&)> served, full;
  };

  void SetUp() override {
    StateTest::SetUp();
    other = model->createDeviant();
    elsewhere = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    e = make<TRAMEL::GraphEdge>(root);
    a = make<TRAMEL::GraphNode>(root);
    b = make<TRAMEL::GraphNode>(root);
    s = make<TRAMEL::SemanticModelBridge>(root);
    s2 = make<TRAMEL::SemanticModelBridge>(root);
    dg = make<TRAMEL::Diagram>(root);
    e->setSrcElement(root, a);
    e->setDstElement(root, b);
    a->setSemanticModel(root, s);
    dg->setOwner(root, s2);
    a->setContainer(root, TRAMEL::castToGraphElement(dg));
    GraphEdgeIntf* ei = e.getIntf();
    TRAMEL::NSInterface::GraphNodeIntf* ai = a.getIntf();
    TRAMEL::NSInterface::DiagramIntf* di = dg.getIntf();
    TRAMEL::NSInterface::SemanticModelBridgeIntf* si = s.getIntf();
    TRAMEL::NSInterface::SemanticModelBridgeIntf* s2i = s2.getIntf();
    using TRAMEL::NSInterface::DiagramElementIntf;
    using TRAMEL::NSInterface::DiagramIntf;
    using TRAMEL::NSInterface::GraphElementIntf;
    using TRAMEL::NSInterface::SemanticModelBridgeIntf;
    ends = {
        {"edge srcElement",
         [=](const Deviant& r) {
           return answer([&] { return ei->hasSrcElement(r); }, [&] { return ei->getSrcElement(r); });
         },
         [=](const Deviant& r) {
           return answer([&] { return ei->GraphEdgeIntf::hasSrcElement(r); },
                         [&] { return ei->GraphEdgeIntf::getSrcElement(r); });
         }},
        {"edge dstElement",
         [=](const Deviant& r) {
           return answer([&] { return ei->hasDstElement(r); }, [&] { return ei->getDstElement(r); });
         },
         [=](const Deviant& r) {
           return answer([&] { return ei->GraphEdgeIntf::hasDstElement(r); },
                         [&] { return ei->GraphEdgeIntf::getDstElement(r); });
         }},
        {"node semanticModel",
         [=](const Deviant& r) {
           return answer([&] { return ai->hasSemanticModel(r); }, [&] { return ai->getSemanticModel(r); });
         },
         [=](const Deviant& r) {
           return answer([&] { return ai->GraphElementIntf::hasSemanticModel(r); },
                         [&] { return ai->GraphElementIntf::getSemanticModel(r); });
         }},
        {"diagram owner",
         [=](const Deviant& r) { return answer([&] { return di->hasOwner(r); }, [&] { return di->getOwner(r); }); },
         [=](const Deviant& r) {
           return answer([&] { return di->DiagramIntf::hasOwner(r); }, [&] { return di->DiagramIntf::getOwner(r); });
         }},
        // Answered through the owner.
        {"diagram semanticModel",
         [=](const Deviant& r) {
           return answer([&] { return di->hasSemanticModel(r); }, [&] { return di->getSemanticModel(r); });
         },
         [=](const Deviant& r) {
           return answer([&] { return di->DiagramIntf::hasOwner(r); }, [&] { return di->DiagramIntf::getOwner(r); });
         }},
        // Container ends: a graph element, none, a model; a bridge's element
        // or diagram, or a container of another class.
        {"node container",
         [=](const Deviant& r) {
           return answer([&] { return ai->hasContainer(r); }, [&] { return ai->getContainer(r); });
         },
         [=](const Deviant& r) {
           return answer([&] { return ai->DiagramElementIntf::hasContainer(r); },
                         [&] { return ai->DiagramElementIntf::getContainer(r); });
         }},
        {"edge container",
         [=](const Deviant& r) {
           return answer([&] { return ei->hasContainer(r); }, [&] { return ei->getContainer(r); });
         },
         [=](const Deviant& r) {
           return answer([&] { return ei->DiagramElementIntf::hasContainer(r); },
                         [&] { return ei->DiagramElementIntf::getContainer(r); });
         }},
        {"diagram container",
         [=](const Deviant& r) {
           return answer([&] { return di->hasContainer(r); }, [&] { return di->getContainer(r); });
         },
         [=](const Deviant& r) {
           return answer([&] { return di->DiagramElementIntf::hasContainer(r); },
                         [&] { return di->DiagramElementIntf::getContainer(r); });
         }},
        {"bridge graphElement",
         [=](const Deviant& r) {
           return answer([&] { return si->hasGraphElement(r); }, [&] { return si->getGraphElement(r); });
         },
         [=](const Deviant& r) {
           return answer([&] { return si->SemanticModelBridgeIntf::hasGraphElement(r); },
                         [&] { return si->SemanticModelBridgeIntf::getGraphElement(r); });
         }},
        {"bridge diagram of a node",
         [=](const Deviant& r) { return answer([&] { return si->hasDiagram(r); }, [&] { return si->getDiagram(r); }); },
         [=](const Deviant& r) {
           return answer([&] { return si->SemanticModelBridgeIntf::hasDiagram(r); },
                         [&] { return si->SemanticModelBridgeIntf::getDiagram(r); });
         }},
        {"bridge diagram",
         [=](const Deviant& r) {
           return answer([&] { return s2i->hasDiagram(r); }, [&] { return s2i->getDiagram(r); });
         },
         [=](const Deviant& r) {
           return answer([&] { return s2i->SemanticModelBridgeIntf::hasDiagram(r); },
                         [&] { return s2i->SemanticModelBridgeIntf::getDiagram(r); });
         }},
    };
  }

  void TearDown() override {
    if (!elsewhere->isModelDestroyed()) elsewhere->destroyModel();
    StateTest::TearDown();
  }

  // The counts of the objects the ends hold.
  std::vector<int> counts() const {
    return {a.getIntf()->numRef(), b.getIntf()->numRef(), s.getIntf()->numRef(), s2.getIntf()->numRef(),
            dg.getIntf()->numRef()};
  }

  Deviant other;
  NIMBA::Model elsewhere;
  TRAMEL::GraphEdge e;
  TRAMEL::GraphNode a, b;
  TRAMEL::SemanticModelBridge s, s2;
  TRAMEL::Diagram dg;
  std::vector<End> ends;
};

struct EndCase {
  const char* name;
  // Changes the model and answers the deviant to read in.
  std::function<Deviant()> prepare;
  bool inTransaction = false, readOnly = false;
};

TEST_F(EndReadsTest, InPlaceAndTheFullReadAnswerAlike) {
  const std::vector<EndCase> cases = {
      {"the root", [this] { return root; }},
      {"unset ends",
       [this] {
         e->removeDstElement(root);
         a->removeSemanticModel(root);
         return root;
       }},
      {"a deviant falling back to the root", [this] { return other; }},
      {"a deviant of its own",
       [this] {
         e->setSrcElement(other, b);
         a->setSemanticModel(other, s2);
         dg->setOwner(other, s);
         return other;
       }},
      {"a transaction of the root", [this] { return root; }, true},
      {"a read-only root", [this] { return root; }, false, true},
      {"a record of another class",
       [this] {
         DoublingEdgeRecord* record = new DoublingEdgeRecord();
         record->GraphEdgeDeviantImpl::setSrcElement(root, a);
         record->GraphEdgeDeviantImpl::setDstElement(root, b);
         e->internal_setDeviation(root, record);
         return root;
       }},
      {"a deviant of another model", [this] { return elsewhere.getDeviant(); }},
      {"the objects destroyed in the root",
       [this] {
         e->destroy(root);
         a->destroy(root);
         dg->destroy(root);
         return root;
       }},
      {"the ends' objects destroyed",
       [this] {
         b->destroy(root);
         s->destroy(root);
         s2->destroy(root);
         return root;
       }},
      {"the model destroyed",
       [this] {
         model->destroyModel();
         return root;
       }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const Deviant r = c.prepare();
    std::optional<NIMBA::Transaction> t;
    if (c.inTransaction) t.emplace(root);
    if (c.readOnly) root.setReadOnly(true);
    const std::vector<int> before = counts();
    for (const End& end : ends) {
      SCOPED_TRACE(end.name);
      const Answer served = end.served(r), full = end.full(r);
      EXPECT_EQ(full.hasFailure, served.hasFailure);
      EXPECT_EQ(full.getFailure, served.getFailure);
      EXPECT_EQ(full.has, served.has);
      EXPECT_EQ(full.valid, served.valid);
      EXPECT_EQ(full.target, served.target);
      EXPECT_EQ(full.deviant, served.deviant);
    }
    EXPECT_EQ(before, counts());
    if (c.readOnly) root.setReadOnly(false);
  }
}

}  // namespace
}  // namespace statetest
