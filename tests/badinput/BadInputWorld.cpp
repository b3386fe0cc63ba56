#include "BadInputWorld.h"

#include "nimba/NIMBA/Transaction.h"

namespace badinput {

using namespace TRAMEL;

std::vector<std::pair<std::string, NIMBA::ClassObject> > Cast::named(const std::string& p) const {
  return {
      {p + "owner", owner},     {p + "diagram", diagram},       {p + "node", node},         {p + "node2", node2},
      {p + "child", child},     {p + "grandchild", grandchild}, {p + "terminal", terminal}, {p + "edge", edge},
      {p + "tag", tag},         {p + "bridge", bridge},         {p + "freeNode", freeNode}, {p + "freeEdge", freeEdge},
      {p + "freeTag", freeTag}, {p + "freeBridge", freeBridge}};
}

// The whole cast is built inside one transaction, committed before the handles are returned.
Cast makeCast(const Model& m) {
  Deviant r = m.getDeviant();
  NIMBA::Transaction t(m);
  Cast c;
  c.owner = CoreSemanticModelBridge::create(m, "owner");
  c.diagram = Diagram::create(m, c.owner, true);
  GraphElement top = castToGraphElement(c.diagram);
  c.node = GraphNode::create(m);
  c.node->setContainer(r, top);
  c.node2 = GraphNode::create(m);
  c.node2->setContainer(r, top);
  c.child = GraphNode::create(m);
  c.child->setContainer(r, c.node);
  c.grandchild = GraphNode::create(m);
  c.grandchild->setContainer(r, c.child);
  c.terminal = TerminalNode::create(m);
  c.terminal->setContainer(r, top);
  // Position and size use four different numbers, so a mix-up shows in the snapshot: pos=(10,20)
  // size=(30,40).
  c.node->setPosition(r, Point(10, 20));
  c.node->setSize(r, Point(30, 40));
  c.edge = GraphEdge::create(m, c.node, c.node2, SemanticModelBridge(), true);
  c.edge->setPath(r, diagram::Path({Point(1, 2), Point(3, 4)}));
  c.tag = ElementTag::create(m, "tag");
  c.node->getTags(r).push_back(c.tag);
  c.bridge = SemanticModelBridge::create(m, "bridge");
  c.node->setSemanticModel(r, c.bridge);
  c.freeNode = GraphNode::create(m);
  c.freeEdge = GraphEdge::create(m);
  c.freeTag = ElementTag::create(m, "free");
  c.freeBridge = SemanticModelBridge::create(m, "free");
  t.commit();
  return c;
}

World::World() {
  model = TRAMEL::createModel();
  other = TRAMEL::createModel();
  dead = TRAMEL::createModel();
  root = model.getDeviant();
  main = makeCast(model);
  ghosts = makeCast(model);
  foreign = makeCast(other);
  gone = makeCast(dead);
  factory = Factory(NSInterface::FactoryIntf::createNewFactory(model), root);
  deadFactory = Factory(NSInterface::FactoryIntf::createNewFactory(dead), dead.getDeviant());
  d2 = model->createDeviant();
  main.node->setPosition(d2, Point(5, 5));  // d2 has a state of its own for main.node
  // Destroying the diagram takes its contents and its owner with it.
  for (const auto& o : ghosts.named("")) {
    if (!isValidObject(NIMBA::ClassObject(o.second.getIntf(), d2))) continue;
    o.second.getIntf()->destroy(d2);
  }
  readOnly = model->createDeviant();
  readOnly.setReadOnly(true);
  early = model->createDeviant();
  main.node->setPosition(early, Point(6, 6));
  model->removeDeviant(early);
  for (int i = 0; i < 100; ++i) {
    Deviant draft = model->createDeviant();
    main.child->setPosition(draft, Point(i, i));
    model->removeDeviant(draft);
  }
  later = model->createDeviant();
  main.node->setPosition(later, Point(8, 8));
  removed = model->createDeviant();
  main.node->setPosition(removed, Point(7, 7));
  model->removeDeviant(removed);
  deadDraft = dead->createDeviant();
  gone.node->setPosition(deadDraft, Point(9, 9));
  deadEarly = dead->createDeviant();
  gone.node->setPosition(deadEarly, Point(10, 10));
  dead->removeDeviant(deadEarly);
  dead->destroyModel();
  // The next model takes the destroyed one's shells: its root's, and that
  // of deadEarly for its deviant.
  heir = TRAMEL::createModel();
  heirDraft = heir->createDeviant();
}

World::~World() {
  for (Model* m : {&model, &other, &dead, &heir})
    if (m->getIntf() && !(*m)->isModelDestroyed()) (*m)->destroyModel();
}

// A second call replaces the handle but leaves the first edge in the model, where the snapshot
// then prints it by address instead of as "loop".
void World::makeLoop(bool sourceAlone) {
  loop = GraphEdge::create(model);
  if (sourceAlone)
    loop->setOnlySrcElement(root, main.node);
  else
    loop->setSrcElement(root, main.node);
  loop->setDstElement(root, main.node);
}

namespace {

// Names of the objects the snapshot knows; any other object by its id.
struct Names {
  // Keyed by the ClassObjectIntf pointer, so handles of different classes to one object find the
  // same name.
  std::map<const NIMBA::NSInterface::ClassObjectIntf*, std::string> byObject;

  template <class H>
  std::string operator()(const H& h) const {
    if (h.getIntf() == nullptr) return "-";
    auto* o = NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(h.getIntf());
    auto it = byObject.find(o);
    // The fallback is the object's address in decimal, so such text can be compared within one run
    // but not between runs.
    return it != byObject.end() ? it->second : "object@" + std::to_string(reinterpret_cast<uintptr_t>(o));
  }
  template <class T>
  std::string list(const NIMBA::Sequence<T>& s) const {
    std::string out = "[";
    // Elements keep their stored order, so a reordering changes the text. Two nodes give "[node
    // child ]" and an empty sequence gives "[]".
    for (const T& x : s) out += (*this)(x) + " ";
    return out + "]";
  }
};

std::string text(const Point& p) {
  std::ostringstream out;
  out << "(" << p.x << "," << p.y << ")";
  return out.str();
}

// Points are joined without a separator, so the edge's path reads (1,2)(3,4) and an empty path
// gives an empty string.
std::string text(const diagram::Path& p) {
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) out += text(p.points()[i]);
  return out;
}

std::string text(const NIMBA::String& s) { return std::string(s.text().begin(), s.text().end()); }

// Every stored property of o in d (o present in d), through the typed
// accessors of each level it has.
void describe(std::ostream& out, const Names& names, NIMBA::ClassObject o, Deviant d) {
  // Rebinds the handle to d, so the casts below start from this deviant whatever one the caller's
  // handle carried.
  o = NIMBA::ClassObject(o.getIntf(), d);
  const NIMBA::Integer id = o->getObjectId(d);
  // The model finds the object under its id.
  const bool found = o->getModelNIMBA(d)->getObjectById(d, id).getIntf() == o.getIntf();
  out << " id=" << id.value() << (found ? "" : " (not found by id)") << " container=" << names(o->getContainerNIMBA(d));
  // A cast to a class the object does not have gives an empty handle and its section is skipped. A
  // GraphEdge therefore prints the DiagramElement, GraphElement and GraphEdge sections in turn.
  DiagramElement de = NIMBA::handleCast<DiagramElement>(o);
  if (de.getIntf()) {
    // The container is printed here a second time, through the typed accessor; the generic one was
    // used above, so a disagreement between the two is visible.
    out << " visible=" << de->isVisible(d).value() << " pos=" << text(de->getPosition(d))
        << " size=" << text(de->getSize(d)) << " container=" << names(de->getContainer(d))
        << " tags=" << names.list(de->getTagsWithoutAssociation(d));
  }
  GraphElement ge = NIMBA::handleCast<GraphElement>(o);
  if (ge.getIntf()) {
    out << " contained=" << names.list(ge->getContainedWithoutAssociation(d))
        << " edges=" << names.list(ge->getEdgesWithoutAssociation(d))
        << " semanticModel=" << names(ge->getSemanticModel(d));
  }
  GraphEdge e = NIMBA::handleCast<GraphEdge>(o);
  if (e.getIntf()) {
    // The edge's ends are read from the edge, while a node's edges are read from the node, so a
    // link held at one end only can be seen.
    out << " path=" << text(e->getPath(d)) << " src=" << names(e->getSrcElement(d))
        << " dst=" << names(e->getDstElement(d));
  }
  Diagram dg = NIMBA::handleCast<Diagram>(o);
  if (dg.getIntf()) {
    out << " locked=" << dg->getLocked(d).value() << " owner=" << names(dg->getOwner(d))
        << " ownedTags=" << names.list(dg->getOwnedTagsWithoutAssociation(d));
  }
  SemanticModelBridge b = NIMBA::handleCast<SemanticModelBridge>(o);
  if (b.getIntf()) {
    out << " presentation=" << text(b->getPresentation(d)) << " diagram=" << names(b->getDiagram(d))
        << " graphElement=" << names(b->getGraphElement(d));
  }
  ElementTag t = NIMBA::handleCast<ElementTag>(o);
  if (t.getIntf()) {
    out << " name=" << text(t->getName(d)) << " elements=" << names.list(t->getElementsWithoutAssociation(d));
  }
}

void describeModel(std::ostream& out, const Names& names, const Model& m, const std::string& label) {
  if (m->isModelDestroyed()) {
    out << label << ": destroyed\n";
    return;
  }
  std::vector<Deviant> deviants;
  m.getDeviant().getAllDeviants(deviants);
  for (const Deviant& d : deviants) {
    out << label << " deviant " << d.getDeviantId() << (d.isReadOnly() ? " read-only" : "")
        << " depth=" << d.getTransactionDepth() << " undo=" << d.getUndoCount() << " redo=" << d.getRedoCount()
        << " uri=" << (m->hasUri(d) ? m->getUri(d).c_str() : "none") << "\n objects:";
    std::vector<NIMBA::ClassObject> objects;
    m->getObjectList(d, objects);
    for (const NIMBA::ClassObject& o : objects) out << " " << names(o);
    out << "\n";
    for (const NIMBA::ClassObject& o : objects) {
      out << " " << names(o) << ":";
      if (!isValidObject(NIMBA::ClassObject(o.getIntf(), d)))
        out << " absent";
      else
        describe(out, names, o, d);
      out << "\n";
    }
  }
}

}  // namespace

std::string snapshot(const World& w) {
  Names names;
  for (const auto* c : {&w.main, &w.ghosts, &w.foreign, &w.gone}) {
    const char* prefix = c == &w.main ? "" : c == &w.ghosts ? "ghost." : c == &w.foreign ? "foreign." : "gone.";
    for (const auto& o : c->named(prefix)) names.byObject[o.second.getIntf()] = o.first;
  }
  if (w.loop.getIntf())
    names.byObject[NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(w.loop.getIntf())] = "loop";
  std::ostringstream out;
  describeModel(out, names, w.model, "model");
  describeModel(out, names, w.other, "other");
  describeModel(out, names, w.dead, "dead");
  return out.str();
}

}  // namespace badinput
