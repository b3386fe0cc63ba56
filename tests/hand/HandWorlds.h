#pragma once
// Two ways to build the little diagrams the hand-written operations work on:
// - ProbeWorld: bare state records that answer the accessors from their own
//   fields and count the position writes (no model, no deviants);
// - ObjectWorld: real model objects in a model, set up in the root deviant and
//   worked on in a second deviant, where a write shows as the object getting
//   a record of its own there.
// Every test runs in both, so the operations are checked against the plain
// field reads as well as the real accessors.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NSTemplates/Sequences.h"
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"
#include "nimba/NIMBA/Model.h"
#include "Failures.h"

namespace handtest {

using NIMBA::Deviant;
using TRAMEL::DiagramElement;
using TRAMEL::ElementTag;
using TRAMEL::GraphElement;
typedef diagram::PointTemplate<double> Point;

enum class Kind { Element, Node, Diagram, Terminal, Edge };

class World {
 public:
  virtual ~World() = default;
  virtual std::string name() const = 0;
  // A new element of the kind, placed at pos with the given size.
  DiagramElement make(Kind kind, Point pos, Point size = Point()) { return build(kind, pos, size); }
  virtual DiagramElement build(Kind kind, Point pos, Point size) = 0;
  // child's container becomes parent (a graph element).
  virtual void contain(const DiagramElement& child, const DiagramElement& parent) = 0;
  // The same where that closes a ring of containers, which every setter
  // refuses: written straight into child's record.
  virtual void containInRing(const DiagramElement& child, const DiagramElement& parent) { contain(child, parent); }
  // e no longer exists in the working deviant.
  virtual void vanish(const DiagramElement& e) = 0;
  // Whether e's stored position was written in the working deviant.
  virtual bool written(const DiagramElement& e) = 0;
  // A new tag with the name, appended to e's tags.
  virtual ElementTag tag(const DiagramElement& e, const NIMBA::String& name) = 0;
  // Set up in the working deviant: e's position.
  virtual Point position(const DiagramElement& e) = 0;

  // The deviant the operations act in.
  Deviant d;
};

// ---------------------------------------------------------------------------
// Records that answer the container and the raw tag list the way the real
// accessors do, exist while `exists` is set, and count position writes.
struct ProbeState {
  bool exists = true;
  int positionWrites = 0;
};

template <class Record>
class Probe : public Record, public ProbeState {
 public:
  bool deviant_isValid(Deviant) const override { return exists; }
  GraphElement getContainer(Deviant d) const override { return TRAMEL::castToGraphElement(this->getContainerNIMBA(d)); }
  NIMBA::Sequence<ElementTag> getTagsWithoutAssociation(Deviant d) const override {
    return const_cast<Probe*>(this)->getTags(d);
  }
  void setPosition(Deviant d, const Point& p) override {
    ++positionWrites;
    Record::setPosition(d, p);
  }
};

class ProbeWorld : public World {
 public:
  // A record releases what it names when deleted, so no record may name one
  // deleted before it: containers are cleared first, and elements (which name
  // their tags) go before the tags made after them.
  ~ProbeWorld() override {
    for (auto& entry : fStates)
      const_cast<TRAMEL::NSInterface::DiagramElementIntf*>(entry.first)->setContainerNIMBA(d, NIMBA::ClassObject());
    for (auto& destroy : fOwned) destroy();
  }
  std::string name() const override { return "Records"; }

  DiagramElement build(Kind kind, Point pos, Point size) override {
    using namespace TRAMEL::NSImplementation;
    DiagramElement e;
    switch (kind) {
      case Kind::Element:
        e = keep<GraphElementDeviantImpl>();
        break;
      case Kind::Node:
        e = keep<GraphNodeDeviantImpl>();
        break;
      case Kind::Diagram:
        e = keep<DiagramDeviantImpl>();
        break;
      case Kind::Terminal:
        e = keep<TerminalNodeDeviantImpl>();
        break;
      case Kind::Edge:
        e = keep<GraphEdgeDeviantImpl>();
        break;
    }
    e->setPosition(d, pos);
    e->setSize(d, size);
    state(e).positionWrites = 0;
    return e;
  }
  void contain(const DiagramElement& child, const DiagramElement& parent) override {
    child->setContainerNIMBA(d, NIMBA::ClassObject(parent.getIntf(), d));
  }
  void vanish(const DiagramElement& e) override { state(e).exists = false; }
  bool written(const DiagramElement& e) override { return state(e).positionWrites > 0; }
  ElementTag tag(const DiagramElement& e, const NIMBA::String& name) override {
    auto* t = TRAMEL::NSImplementation::ElementTagDeviantImpl::create();
    fOwned.emplace_back([t] { delete t; });
    t->setName(d, name);
    ElementTag h(t, d);
    e->getTags(d).push_back(h);
    return h;
  }
  Point position(const DiagramElement& e) override { return e->getPosition(d); }

 private:
  template <class Record>
  DiagramElement keep() {
    auto* r = new Probe<Record>();
    fOwned.emplace_back([r] { delete r; });
    fStates[r] = r;
    return DiagramElement(r, d);
  }
  ProbeState& state(const DiagramElement& e) { return *fStates.at(e.getIntf()); }

  std::map<const TRAMEL::NSInterface::DiagramElementIntf*, ProbeState*> fStates;
  std::vector<std::function<void()> > fOwned;
};

// ---------------------------------------------------------------------------
// Real objects, created in a fresh model; set up in
// the root deviant through the accessors, worked on in a second deviant.
class ObjectWorld : public World {
 public:
  ObjectWorld() {
    fModel = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    fRoot = fModel.getDeviant();
    d = fModel->createDeviant();
  }
  ~ObjectWorld() override {
    fHeld.clear();
    fTags.clear();
    if (fModel.getIntf() && !fModel->isModelDestroyed()) fModel->destroyModel();
  }
  std::string name() const override { return "Objects"; }

  DiagramElement build(Kind kind, Point pos, Point size) override {
    DiagramElement e;
    switch (kind) {
      case Kind::Element:
        e = TRAMEL::GraphElement::create(fModel);
        break;
      case Kind::Node:
        e = TRAMEL::GraphNode::create(fModel);
        break;
      case Kind::Diagram:
        e = TRAMEL::Diagram::create(fModel);
        break;
      case Kind::Terminal:
        e = TRAMEL::TerminalNode::create(fModel);
        break;
      case Kind::Edge:
        e = TRAMEL::GraphEdge::create(fModel);
        break;
    }
    fHeld.push_back(e);
    e->setPosition(fRoot, pos);
    e->setSize(fRoot, size);
    return DiagramElement(e.getIntf(), d);
  }
  void contain(const DiagramElement& child, const DiagramElement& parent) override {
    child->setContainer(fRoot, TRAMEL::castToGraphElement(parent));
  }
  void containInRing(const DiagramElement& child, const DiagramElement& parent) override {
    const TRAMEL::NSInterface::DiagramElementIntf* c = child.getIntf();
    c->getWriteDeviantI(fRoot, c)->setContainerNIMBA(fRoot, NIMBA::ClassObject(parent.getIntf(), fRoot));
  }
  void vanish(const DiagramElement& e) override { e.getIntf()->internal_destroyDeviation(d); }
  bool written(const DiagramElement& e) override {
    NIMBA::NSInterface::ObjectIntf* own = e.getIntf()->internal_getDeviation(d);
    return Deviant::isRecord(own);
  }
  ElementTag tag(const DiagramElement& e, const NIMBA::String& name) override {
    ElementTag t = ElementTag::create(fModel, name);
    e->getTags(fRoot).push_back(t);
    fTags.push_back(t);
    return ElementTag(t.getIntf(), d);
  }
  Point position(const DiagramElement& e) override { return e->getPosition(d); }

  NIMBA::Model fModel;
  Deviant fRoot;

 private:
  std::vector<DiagramElement> fHeld;
  std::vector<ElementTag> fTags;
};

typedef std::function<std::unique_ptr<World>()> WorldMaker;

inline std::vector<WorldMaker> worlds() {
  return {[] { return std::unique_ptr<World>(new ProbeWorld()); },
          [] { return std::unique_ptr<World>(new ObjectWorld()); }};
}

// A test fixture over both worlds.
class HandTest : public ::testing::TestWithParam<WorldMaker> {
 protected:
  void SetUp() override {
    w = GetParam()();
    d = w->d;
  }
  std::unique_ptr<World> w;
  Deviant d;
};

inline std::string worldName(const ::testing::TestParamInfo<WorldMaker>& info) { return info.param()->name(); }

#define HAND_INSTANTIATE(Suite) \
  INSTANTIATE_TEST_SUITE_P(Worlds, Suite, ::testing::ValuesIn(::handtest::worlds()), ::handtest::worldName)

using tramel_test::failureText;
using tramel_test::thrownText;

}  // namespace handtest
