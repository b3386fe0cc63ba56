// The two worlds of the hand-written operations' tests: the record world
// makes the state records of every graph class, the object world the objects.
#include "HandWorlds.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NSTemplates/Sequences.h"
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"

namespace handtest {

namespace {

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

}  // namespace

ObjectWorld::ObjectWorld() {
  fModel = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  fRoot = fModel.getDeviant();
  d = fModel->createDeviant();
}
ObjectWorld::~ObjectWorld() {
  fHeld.clear();
  fTags.clear();
  if (fModel.getIntf() && !fModel->isModelDestroyed()) fModel->destroyModel();
}
std::string ObjectWorld::name() const { return "Objects"; }

DiagramElement ObjectWorld::build(Kind kind, Point pos, Point size) {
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
void ObjectWorld::contain(const DiagramElement& child, const DiagramElement& parent) {
  child->setContainer(fRoot, TRAMEL::castToGraphElement(parent));
}
void ObjectWorld::containInRing(const DiagramElement& child, const DiagramElement& parent) {
  const TRAMEL::NSInterface::DiagramElementIntf* c = child.getIntf();
  c->getWriteDeviantI(fRoot, c)->setContainerNIMBA(fRoot, NIMBA::ClassObject(parent.getIntf(), fRoot));
}
void ObjectWorld::vanish(const DiagramElement& e) { e.getIntf()->internal_destroyDeviation(d); }
bool ObjectWorld::written(const DiagramElement& e) {
  NIMBA::NSInterface::ObjectIntf* own = e.getIntf()->internal_getDeviation(d);
  return Deviant::isRecord(own);
}
ElementTag ObjectWorld::tag(const DiagramElement& e, const NIMBA::String& name) {
  ElementTag t = ElementTag::create(fModel, name);
  e->getTags(fRoot).push_back(t);
  fTags.push_back(t);
  return ElementTag(t.getIntf(), d);
}
Point ObjectWorld::position(const DiagramElement& e) { return e->getPosition(d); }

std::vector<WorldMaker> worlds() {
  return {[] { return std::unique_ptr<World>(new ProbeWorld()); },
          [] { return std::unique_ptr<World>(new ObjectWorld()); }};
}

}  // namespace handtest
