// The operation table shared by the random-operation test and the fuzz
// target (OperationTable.h): each row draws its arguments from the choices,
// calls the library and applies the same to the reference model; a step runs
// one row and compares the two in every deviant.
#include "OperationTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "ReferenceModel.h"
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSInterface/FactoryIntf.h"
#include "TRAMEL/PropertyIds.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "kesto/diagram/Point.h"
#include "nimba/NIMBA/Exception.h"
#include "nimba/NIMBA/ExternalToolInfo.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Transaction.h"
#include "nimba/kernel/containers/sequence/GenericVectorSequence.h"

namespace randomops {
namespace {

using NIMBA::Deviant;
typedef Reference::Val Val;
typedef NIMBA::NSInterface::ClassObjectIntf ObjectKey;

// Operations that reach a fault being mended elsewhere run only once it is
// mended: one switch per fault family.
enum Fault {
  kNoFault,
  kAbsentObject,
  kCycle,
  kWrongClass,
  kLoopEdge,
  kCrossModelList,
  kRefusedListAdd,
  kRemovedModelWrite,
  kReadsThatWrite,
  kFaultCount
};
constexpr bool kMended[kFaultCount] = {
    true,  // kNoFault
    true,  // kAbsentObject: objects absent in a deviant, used or given as a value
    true,  // kCycle: containment cycles refused
    true,  // kWrongClass: reflective setters refuse an object of the wrong class
    true,  // kLoopEdge: edges whose source is their destination (or themselves)
    true,  // kCrossModelList: links across models through the list views
    true,  // kRefusedListAdd: a list-view add that the opposite end refuses writes nothing
    true,  // kRemovedModelWrite: the model's own state written through a removed deviant
    true,  // kReadsThatWrite: views taken in a read-only deviant write nothing
};

// ---------------------------------------------------------------- the library side

// The sequences a host keeps across later steps: which kind, of which
// object, taken in which deviant. The typed views of an element's tags and
// a tag's elements are also edited through; the model's object list is of
// the model (object 0).
enum KeptKind {
  kKeptToolInfos,
  kKeptRawToolInfos,
  kKeptStereotypes,
  kKeptContainees,
  kKeptRawContainees,
  kKeptContained,
  kKeptTags,
  kKeptElements,
  kKeptOutEdges,
  kKeptInEdges,          // read by loops alone: the handle keeps its view described
  kKeptRawOutEdges,      // the same, and the loop's read kept in the description
  kKeptLoopedTags,       // a raw view read by loops alone
  kKeptContainedByName,  // an element's contained, tags, out-edges and containees, read by name
  kKeptTagsByName,
  kKeptOutEdgesByName,
  kKeptContaineesByName,
  kKeptObjects,
  kKeptKinds
};
constexpr int kKeptSlots = 3;
// Where a kept slot's sequence was taken: its kind, deviant and object.
struct KeptOrigin {
  int kind = -1;
  int d = 0;
  int x = 0;
};
struct KeptSequence {
  int kind = -1;
  NIMBA::Sequence<NIMBA::ExternalToolInfo> toolInfos;
  NIMBA::Sequence<NIMBA::StereotypeObject> stereotypes;
  NIMBA::Sequence<NIMBA::ClassObject> containees;    // also the model's objects
  NIMBA::Sequence<TRAMEL::DiagramElement> elements;  // also an element's contained
  NIMBA::Sequence<TRAMEL::ElementTag> tags;
  NIMBA::Sequence<TRAMEL::GraphEdge> edges;
  NIMBA::Sequence<NIMBA::Object> byName;
};

struct Library {
  NIMBA::Model model;
  NIMBA::Model other;  // objects of another model, for the cross-model refusals
  TRAMEL::Factory factory;
  std::vector<Deviant> devs;
  std::vector<Deviant> roots;  // what each of devs answers as its root
  std::vector<std::vector<std::unique_ptr<NIMBA::Transaction> > > open;
  std::map<int, NIMBA::ClassObject> objects;  // by reference id; foreign objects have negative ids
  std::map<const ObjectKey*, int> ids;
  KeptSequence kept[kKeptSlots];

  Library() {
    model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    other = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    devs.push_back(model.getDeviant());
    roots.push_back(devs[0]);
    open.resize(1);
    factory = TRAMEL::Factory(TRAMEL::NSInterface::FactoryIntf::createNewFactory(model), devs[0]);
    add(-1, TRAMEL::GraphNode::create(other));
    add(-2, TRAMEL::Diagram::create(other));
    add(-3, TRAMEL::ElementTag::create(other));
    add(-4, TRAMEL::SemanticModelBridge::create(other));
  }
  ~Library() {
    open.clear();  // rolls back what is still open
    objects.clear();
    if (!model->isModelDestroyed()) model->destroyModel();
    if (!other->isModelDestroyed()) other->destroyModel();
  }
  template <class H>
  void add(int id, const H& h) {
    NIMBA::ClassObject o(NIMBA::visitorCast<ObjectKey>(h.getIntf()), devs.empty() ? Deviant() : devs[0]);
    objects[id] = o;
    ids[o.getIntf()] = id;
  }
  // The object id as a handle of class H in deviant d (empty for id 0).
  template <class H>
  H as(int id, int d) const {
    if (id == 0) return H();
    return NIMBA::handleCast<H>(NIMBA::ClassObject(objects.at(id).getIntf(), devs[d]));
  }
  template <class H>
  H val(const Val& v) const {
    return as<H>(v.id, v.dev);
  }
  template <class H>
  int idOf(const H& h) const {
    if (h.getIntf() == nullptr) return 0;
    auto it = ids.find(NIMBA::visitorCast<ObjectKey>(h.getIntf()));
    return it == ids.end() ? -999 : it->second;
  }
  template <class T>
  Ids idsOf(const NIMBA::Sequence<T>& s) const {
    Ids out;
    for (const T& h : NIMBA::toVector(s)) out.push_back(idOf(h));
    return out;
  }
};

// ---------------------------------------------------------------- the world

struct Args {
  int d = 0;
  int x = 0;
  Val v;
  int form = 0;
  int which = 0;
  Cls cls = Cls::Stub;
  Pt pt;
  std::u16string text;
  std::vector<Pt> path;
  std::string expect;  // what a kept sequence is to read
};

struct World {
  Reference ref;
  Library lib;
  Choices& rng;
  KeptOrigin kept[kKeptSlots];
  explicit World(Choices& choices) : rng(choices) {}
  // Objects made by the long-list rows, which do not count against the cap
  // of the other creations.
  size_t bulk = 0;
  bool roomForObjects() const { return ref.classes.size() - bulk < 45; }

  std::vector<int> aliveDeviants() const {
    std::vector<int> out;
    for (size_t i = 0; i < ref.devs.size(); ++i)
      if (ref.devs[i].alive) out.push_back(static_cast<int>(i));
    return out;
  }
  int pickDeviant() {
    std::vector<int> alive = aliveDeviants();
    return rng.chance(40) ? 0 : rng.among(alive);
  }
  // An object existing in d whose class passes isA; 0 when none.
  int pickObject(int d, bool (*isA)(Cls)) {
    std::vector<int> fit;
    for (auto& c : ref.classes)
      if (isA(c.second) && ref.exists(d, c.first)) fit.push_back(c.first);
    return fit.empty() ? 0 : rng.among(fit);
  }
  // An object known to the model but absent in d; 0 when none.
  int pickAbsent(int d, bool (*isA)(Cls)) {
    std::vector<int> fit;
    for (auto& c : ref.classes)
      if (isA(c.second) && !ref.exists(d, c.first)) fit.push_back(c.first);
    return fit.empty() ? 0 : rng.among(fit);
  }
  std::vector<int> knownIds() const {
    std::vector<int> out;
    for (auto& c : ref.classes) out.push_back(c.first);
    return out.empty() ? std::vector<int>{0} : out;
  }
  // A value for a setter in d: mostly an object of d, sometimes the empty
  // handle, sometimes an object absent in d (bound to d, so not valid).
  Val pickValue(int d, bool (*isA)(Cls)) {
    Val v;
    v.dev = d;
    if (rng.chance(12)) return v;
    if (rng.chance(10)) {
      // bound to another deviant: the same value where it exists there,
      // not valid (so taken as empty) where it does not
      std::vector<int> alive = aliveDeviants();
      int other = rng.among(alive);
      v.id = pickObject(d, isA);
      if (v.id != 0) {
        v.dev = other;
        return v;
      }
    }
    if (rng.chance(8)) {
      std::vector<int> absent;
      for (auto& c : ref.classes)
        if (isA(c.second) && !ref.exists(d, c.first)) absent.push_back(c.first);
      if (!absent.empty()) {
        v.id = rng.among(absent);
        return v;
      }
    }
    v.id = pickObject(d, isA);
    return v;
  }
};

bool anyClass(Cls) { return true; }
bool diagramElement(Cls c) { return isGraphElement(c); }
bool graphElement(Cls c) { return isGraphElement(c); }
bool edgeClass(Cls c) { return c == Cls::GraphEdge; }
bool diagramClass(Cls c) { return c == Cls::Diagram; }
bool tagClass(Cls c) { return c == Cls::ElementTag; }
bool bridgeClass(Cls c) { return isBridge(c); }

// Whether deviant d holds a containment cycle: through containers, or also
// through contained lists (withLists).
bool hasCycle(const Reference& r, int d, bool withLists) {
  std::map<int, Ids> children;
  for (auto& c : r.classes) {
    const Rec* rec = r.read(d, c.first);
    if (!rec || !isGraphElement(rec->cls)) continue;
    if (withLists)
      for (int k : rec->contained) children[c.first].push_back(k);
    if (rec->container != 0) children[rec->container].push_back(c.first);
  }
  std::map<int, int> state;  // 1 on the path, 2 done
  std::function<bool(int)> visit = [&](int n) {
    state[n] = 1;
    for (int k : children[n]) {
      if (state[k] == 1) return true;
      if (state[k] == 0 && visit(k)) return true;
    }
    state[n] = 2;
    return false;
  };
  for (auto& c : children)
    if (state[c.first] == 0 && visit(c.first)) return true;
  return false;
}
bool hasLoop(const Reference& r, int d) {
  for (auto& c : r.classes) {
    const Rec* rec = r.read(d, c.first);
    if (!rec || rec->cls != Cls::GraphEdge) continue;
    if (rec->src == c.first || rec->dst == c.first || (rec->src != 0 && rec->src == rec->dst)) return true;
  }
  return false;
}
// Whether the reference holds a state the library cannot take: before the
// mends, a containment cycle or a loop edge; after them, a cycle of
// containers, which only a deviant that shares part of a chain with the root
// can come to hold (the walk to the enclosing diagram does not end there).
const char* unsupported(const Reference& r) {
  for (size_t d = 0; d < r.devs.size(); ++d) {
    if (!r.devs[d].alive) continue;
    if (hasCycle(r, static_cast<int>(d), !kMended[kCycle])) return "containment cycle";
    if (!kMended[kLoopEdge] && hasLoop(r, static_cast<int>(d))) return "loop edge";
  }
  return nullptr;
}

std::map<std::string, int>& stats() {
  static std::map<std::string, int> counts;
  return counts;
}

// ---------------------------------------------------------------- the operation table

// One row: what it reaches, how often, its precondition (which also draws
// the arguments; false when nothing fits), the call on the library and the
// same on the reference (false: the call is to be refused, nothing changes).
struct Op {
  const char* name;
  Fault fault;
  int weight;
  std::function<bool(World&, Args&)> pick;
  std::function<void(Library&, const Args&)> lib;
  std::function<bool(Reference&, const Args&)> ref;
};

// The operations that set an element's container (typed, reflective or
// through a contained list).
bool writesContainers(const Op& op) {
  const std::string name = op.name;
  return name == "container" || name == "list" || name == "cycle";
}

const Pt kPoints[] = {{0, 0}, {-0.0, 0}, {1, 2}, {1, 2.5}, {-3, 4}, {NAN, 1}};
const char16_t* const kTexts[] = {u"", u"a", u"A", u"tag name"};

diagram::DPoint toLib(const Pt& p) { return diagram::DPoint(p.x, p.y); }
diagram::Path toLib(const std::vector<Pt>& path) {
  diagram::Path out;
  for (const Pt& p : path) out.push_back(toLib(p));
  return out;
}

Cls randomClass(Choices& rng) {
  static const Cls all[] = {Cls::GraphElement, Cls::GraphNode, Cls::Diagram,    Cls::TerminalNode, Cls::GraphEdge,
                            Cls::ElementTag,   Cls::Bridge,    Cls::CoreBridge, Cls::Stub};
  return all[rng.below(9)];
}

NIMBA::ClassObject createIn(Library& lib, int d, Cls cls, bool byName) {
  NIMBA::Model m = lib.model.inDeviant(lib.devs[d]);
  auto key = [](const auto& h) { return NIMBA::ClassObject(NIMBA::visitorCast<ObjectKey>(h.getIntf()), Deviant()); };
  if (byName) {
    NIMBA::Object o =
        lib.factory->createFromString(lib.devs[d], NIMBA::String((std::string("TRAMEL.") + clsName(cls)).c_str()));
    return key(o);
  }
  switch (cls) {
    case Cls::GraphElement:
      return key(TRAMEL::GraphElement::create(m));
    case Cls::GraphNode:
      return key(TRAMEL::GraphNode::create(m));
    case Cls::Diagram:
      return key(TRAMEL::Diagram::create(m));
    case Cls::TerminalNode:
      return key(TRAMEL::TerminalNode::create(m));
    case Cls::GraphEdge:
      return key(TRAMEL::GraphEdge::create(m));
    case Cls::ElementTag:
      return key(TRAMEL::ElementTag::create(m));
    case Cls::Bridge:
      return key(TRAMEL::SemanticModelBridge::create(m));
    case Cls::CoreBridge:
      return key(TRAMEL::CoreSemanticModelBridge::create(m));
    default:
      return key(TRAMEL::TestStubModel::create(m));
  }
}

// Calls the form of an end: 0 set, 1 setOnly, 2 remove, 3 removeOnly.
template <class SetX, class SetOnlyX, class RemoveX, class RemoveOnlyX>
void callForm(int form, SetX set, SetOnlyX setOnly, RemoveX remove, RemoveOnlyX removeOnly) {
  switch (form) {
    case 0:
      return set();
    case 1:
      return setOnly();
    case 2:
      return remove();
    default:
      return removeOnly();
  }
}

// The same four forms through a class's introspection record by property id.
void byId(const NIMBA::IntrospectiveMethods& record, unsigned int id, const NIMBA::ClassObject& self, Deviant d,
          int form, const NIMBA::ClassObject& value) {
  NIMBA::Object v(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(value.getIntf()), value.getDeviant());
  switch (form) {
    case 0:
      return record.fSetSingleValued(self.getIntf(), d, id, v);
    case 1:
      return record.fSetOnlySingleValued(self.getIntf(), d, id, v);
    case 2:
      return record.fRemoveSingleValued(self.getIntf(), d, id);
    default:
      return record.fRemoveOnlySingleValued(self.getIntf(), d, id);
  }
}
NIMBA::ClassObject valueObject(const Library& l, const Val& v) {
  return v.id == 0 ? NIMBA::ClassObject() : NIMBA::ClassObject(l.objects.at(v.id).getIntf(), l.devs[v.dev]);
}
NIMBA::Object asObject(const NIMBA::ClassObject& o) {
  return NIMBA::Object(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(o.getIntf()), o.getDeviant());
}
// The same four forms through NIMBA's access by property name.
void byName(const char* property, const NIMBA::ClassObject& self, Deviant d, int form,
            const NIMBA::ClassObject& value) {
  NIMBA::String name(property);
  switch (form) {
    case 0:
      return self->setOrAdd(d, name, asObject(value));
    case 1:
      return self->setOrAddOnly(d, name, asObject(value));
    case 2:
      return self->removeOne(d, name);
    default:
      return self->removeOneOnly(d, name);
  }
}
// Reflective forms: a.text "id" through the class record, "name" by name.
bool reflective(const Args& a) { return a.text == u"id" || a.text == u"name"; }
void reflect(const Args& a, const NIMBA::IntrospectiveMethods& record, unsigned int id, const char* name,
             const NIMBA::ClassObject& self, Deviant d, const NIMBA::ClassObject& value) {
  if (a.text == u"name") return byName(name, self, d, a.form, value);
  byId(record, id, self, d, a.form, value);
}
const char16_t* reflectiveForm(Choices& rng) {
  int draw = rng.below(10);
  return draw < 1 ? u"id" : draw < 2 ? u"name" : u"";
}

// A read of one property of x in deviant d, by its class (of an object of
// none of these classes, its tool infos).
void readSomething(const Library& l, int id, int d) {
  Deviant dev = l.devs[d];
  NIMBA::ClassObject o(l.objects.at(id).getIntf(), dev);
  if (TRAMEL::GraphElement g = l.as<TRAMEL::GraphElement>(id, d); g.getIntf()) {
    (void)g->getOutEdgesWithoutAssociation(dev).size();
    (void)g->getPosition(dev);
  } else if (TRAMEL::ElementTag t = l.as<TRAMEL::ElementTag>(id, d); t.getIntf()) {
    (void)t->getName(dev);
  } else if (TRAMEL::SemanticModelBridge b = l.as<TRAMEL::SemanticModelBridge>(id, d); b.getIntf()) {
    (void)b->getPresentation(dev);
  } else {
    (void)o->getExternalToolInfos(dev).size();
  }
}
// A write of one property of x in deviant d, by its class (v: a graph
// element that exists in d, or none); an object of none of these classes
// gets a tool info.
void writeSomething(const Library& l, int id, int d, const Val& v) {
  Deviant dev = l.devs[d];
  TRAMEL::GraphElement value = l.val<TRAMEL::GraphElement>(v);
  if (TRAMEL::GraphEdge e = l.as<TRAMEL::GraphEdge>(id, d); e.getIntf()) {
    e->setSrcElement(dev, value);
  } else if (TRAMEL::GraphElement g = l.as<TRAMEL::GraphElement>(id, d); g.getIntf()) {
    g->setSize(dev, diagram::DPoint(7, 7));
    if (value.getIntf()) g->getContained(dev).push_back(value);
  } else if (TRAMEL::ElementTag t = l.as<TRAMEL::ElementTag>(id, d); t.getIntf()) {
    t->setName(dev, NIMBA::String(u"absent"));
  } else if (TRAMEL::SemanticModelBridge b = l.as<TRAMEL::SemanticModelBridge>(id, d); b.getIntf()) {
    b->setGraphElement(dev, value);
  } else {
    NIMBA::ClassObject(l.objects.at(id).getIntf(), dev)
        ->getExternalToolInfos(dev)
        .push_back(NIMBA::ExternalToolInfo("a", "1"));
  }
}
// Sets the end `which` (0 container, 1 edge source, 2 semanticModel, 3 a
// bridge's graphElement) of x to v, by set (form 0) or setOnly.
void setWith(const Library& l, int which, int x, int d, const Val& v, int form) {
  Deviant dev = l.devs[d];
  switch (which) {
    case 0: {
      TRAMEL::DiagramElement o = l.as<TRAMEL::DiagramElement>(x, d);
      return form ? o->setOnlyContainer(dev, l.val<TRAMEL::GraphElement>(v))
                  : o->setContainer(dev, l.val<TRAMEL::GraphElement>(v));
    }
    case 1: {
      TRAMEL::GraphEdge o = l.as<TRAMEL::GraphEdge>(x, d);
      return form ? o->setOnlySrcElement(dev, l.val<TRAMEL::GraphElement>(v))
                  : o->setSrcElement(dev, l.val<TRAMEL::GraphElement>(v));
    }
    case 2: {
      TRAMEL::GraphElement o = l.as<TRAMEL::GraphElement>(x, d);
      return form ? o->setOnlySemanticModel(dev, l.val<TRAMEL::SemanticModelBridge>(v))
                  : o->setSemanticModel(dev, l.val<TRAMEL::SemanticModelBridge>(v));
    }
    default: {
      TRAMEL::SemanticModelBridge o = l.as<TRAMEL::SemanticModelBridge>(x, d);
      return form ? o->setOnlyGraphElement(dev, l.val<TRAMEL::GraphElement>(v))
                  : o->setGraphElement(dev, l.val<TRAMEL::GraphElement>(v));
    }
  }
}

// The tool infos the operations use, and their text in the reference.
const NIMBA::ExternalToolInfo kToolInfos[] = {NIMBA::ExternalToolInfo("a", "1"), NIMBA::ExternalToolInfo("a", "2"),
                                              NIMBA::ExternalToolInfo("b", "1")};
std::string textOf(const NIMBA::ExternalToolInfo& info) {
  return std::string(info.getToolName().text().begin(), info.getToolName().text().end()) + "=" +
         std::string(info.getValue().text().begin(), info.getValue().text().end());
}
std::string show(const std::vector<std::string>& l) {
  std::string out = "[";
  for (const std::string& t : l) out += (out.size() > 1 ? " " : "") + t;
  return out + "]";
}
std::vector<std::string> textsOf(const NIMBA::Sequence<NIMBA::ExternalToolInfo>& s) {
  std::vector<std::string> out;
  for (const NIMBA::ExternalToolInfo& info : s) out.push_back(textOf(info));
  return out;
}
// The containees the reference holds for x in d: contained elements, the
// semantic model (a diagram's owner), a diagram's owned tags.
Ids containeesOf(const Rec& r) {
  Ids out = r.contained;
  if (r.semanticModel != 0) out.push_back(r.semanticModel);
  if (r.cls == Cls::Diagram) out.insert(out.end(), r.ownedTags.begin(), r.ownedTags.end());
  return out;
}
std::string showIds(const Ids& l);
// What a kept sequence of this kind reads of x in d, as readKept answers it.
std::string keptReading(const Reference& ref, int kind, int d, int x) {
  const Rec& r = *ref.read(d, x);
  switch (kind) {
    case kKeptToolInfos:
    case kKeptRawToolInfos:
      return show(r.toolInfos);
    case kKeptStereotypes:
      return "[]";
    case kKeptContained:
    case kKeptContainedByName:
      return showIds(r.contained);
    case kKeptTags:
    case kKeptTagsByName:
    case kKeptLoopedTags:
      return showIds(r.tags);
    case kKeptElements:
      return showIds(r.elements);
    case kKeptOutEdges:
    case kKeptInEdges:
    case kKeptRawOutEdges:
    case kKeptOutEdgesByName: {
      Ids shown;  // an edge absent in d has no ends there
      for (int e : r.edges)
        if (ref.exists(d, e) && (kind == kKeptInEdges ? ref.read(d, e)->dst : ref.read(d, e)->src) == x)
          shown.push_back(e);
      return showIds(shown);
    }
    case kKeptObjects:
      return showIds(r.objects);
    default:
      return showIds(containeesOf(r));
  }
}
std::string readKept(const Library& l, const KeptSequence& kept) {
  switch (kept.kind) {
    case kKeptToolInfos:
    case kKeptRawToolInfos:
      return show(textsOf(kept.toolInfos));
    case kKeptStereotypes:
      return kept.stereotypes.size() == 0 ? "[]" : "stereotypes";
    case kKeptContained:
    case kKeptElements:
      return showIds(l.idsOf(kept.elements));
    case kKeptTags:
      return showIds(l.idsOf(kept.tags));
    case kKeptOutEdges:
      return showIds(l.idsOf(kept.edges));
    case kKeptInEdges:
    case kKeptRawOutEdges: {
      Ids ids;
      for (TRAMEL::GraphEdge e : kept.edges) ids.push_back(l.idOf(e));
      return showIds(ids);
    }
    case kKeptLoopedTags: {
      Ids ids;
      for (TRAMEL::ElementTag t : kept.tags) ids.push_back(l.idOf(t));
      return showIds(ids);
    }
    case kKeptContainedByName:
    case kKeptTagsByName:
    case kKeptOutEdgesByName:
    case kKeptContaineesByName:
      return showIds(l.idsOf(kept.byName));
    default:
      return showIds(l.idsOf(kept.containees));
  }
}
// Whether the kept sequence's object is there to read: the model's list in
// a deviant that is not removed, an object where it exists.
bool keptObjectThere(const Reference& ref, const KeptOrigin& origin) {
  return origin.kind == kKeptObjects ? ref.devs[origin.d].alive : ref.exists(origin.d, origin.x);
}

// The newest open transaction of deviant d rolled back and closed.
void rollBackOpen(Library& l, int d) {
  l.open[d].back()->rollback();
  l.open[d].pop_back();
}

std::vector<Op> operations() {
  std::vector<Op> ops;

  // ---- deviants
  ops.push_back({"createDeviant", kNoFault, 3, [](World& w, Args&) { return w.aliveDeviants().size() < 7; },
                 [](Library& l, const Args&) {
                   l.devs.push_back(l.model->createDeviant());
                   l.roots.push_back(l.devs[0]);
                   l.open.resize(l.devs.size());
                 },
                 [](Reference& r, const Args&) { return r.createDeviant(), true; }});
  // Drafts made, written to and removed one after another (their shells go
  // from one to the next); the handle of one of them is kept, removed, for
  // the later rows.
  ops.push_back({"deviantCycles", kNoFault, 1,
                 [](World& w, Args& a) {
                   a.form = 1 + w.rng.below(40);   // drafts
                   a.which = w.rng.below(a.form);  // the one kept
                   a.x = w.pickObject(0, graphElement);
                   a.pt = w.rng.among(std::vector<Pt>(std::begin(kPoints), std::end(kPoints)));
                   return w.ref.devs.size() < 60;
                 },
                 [](Library& l, const Args& a) {
                   for (int i = 0; i < a.form; ++i) {
                     Deviant d = l.model->createDeviant();
                     if (a.x != 0) {
                       try {
                         l.as<TRAMEL::GraphElement>(a.x, 0)->setPosition(d, toLib(a.pt));
                       } catch (const NIMBA::Exception&) {
                         // absent in what a fresh deviant reads (the root's open transaction made it)
                       }
                     }
                     if (i == a.which) {
                       l.devs.push_back(d);
                       l.roots.push_back(l.devs[0]);
                       l.open.resize(l.devs.size());
                     }
                     l.model->removeDeviant(d);
                   }
                 },
                 [](Reference& r, const Args& a) {
                   r.nextDeviantId += a.which;
                   r.removeDeviant(r.createDeviant());
                   r.nextDeviantId += a.form - a.which - 1;
                   return true;
                 }});
  // The deviants of a model destroyed since: its root, one removed before
  // and one live when it went, either of them read-only. Their handles are
  // kept, for the later rows; the shells they name go to the next such
  // model.
  ops.push_back({"destroyedModelDeviants", kNoFault, 1,
                 [](World& w, Args& a) {
                   a.form = w.rng.below(4);   // deviants made (and removed) before the two kept
                   a.which = w.rng.below(4);  // 1: the removed one read-only; 2: the live one
                   return w.ref.devs.size() < 60;
                 },
                 [](Library& l, const Args& a) {
                   NIMBA::Model scratch = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
                   const Deviant root = scratch.getDeviant();
                   for (int i = 0; i < a.form; ++i) scratch->removeDeviant(scratch->createDeviant());
                   const Deviant removed = scratch->createDeviant();
                   const Deviant live = scratch->createDeviant();
                   TRAMEL::GraphNode::create(scratch.inDeviant(live))->setPosition(live, diagram::DPoint(1, 1));
                   if (a.which & 1) removed.setReadOnly(true);
                   if (a.which & 2) live.setReadOnly(true);
                   scratch->removeDeviant(removed);
                   scratch->destroyModel();
                   for (const Deviant& d : {root, removed, live}) {
                     l.devs.push_back(d);
                     l.roots.push_back(root);
                   }
                   l.open.resize(l.devs.size());
                 },
                 [](Reference& r, const Args& a) {
                   for (int id : {0, a.form + 1, a.form + 2}) {
                     r.devs.push_back(Dev());
                     r.devs.back().alive = false;
                     r.devs.back().id = id;
                     r.devs.back().readOnly =
                         (id == a.form + 1 && (a.which & 1)) || (id == a.form + 2 && (a.which & 2));
                   }
                   return true;
                 }});
  ops.push_back({"removeDeviant", kNoFault, 1,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   return a.d != 0 && w.ref.devs[a.d].depth == 0;
                 },
                 [](Library& l, const Args& a) { l.model->removeDeviant(l.devs[a.d]); },
                 [](Reference& r, const Args& a) { return r.removeDeviant(a.d), true; }});

  ops.push_back({"setReadOnly", kNoFault, 3,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.form = !w.ref.devs[a.d].readOnly && w.rng.chance(30);
                   return true;
                 },
                 [](Library& l, const Args& a) { l.devs[a.d].setReadOnly(a.form == 1); },
                 [](Reference& r, const Args& a) { return r.devs[a.d].readOnly = a.form == 1, true; }});
  // Undo information switched off and on, also inside open transactions;
  // mostly left on. Setting the value it has also happens; a removed
  // deviant refuses.
  ops.push_back({"setHasUndoStack", kNoFault, 3,
                 [](World& w, Args& a) {
                   std::vector<int> removed;
                   for (size_t i = 1; i < w.ref.devs.size(); ++i)
                     if (!w.ref.devs[i].alive) removed.push_back(static_cast<int>(i));
                   a.d = !removed.empty() && w.rng.chance(5) ? w.rng.among(removed) : w.pickDeviant();
                   a.form = w.ref.devs[a.d].keepsUndo ? !w.rng.chance(40) : w.rng.chance(70);  // 1: keep undo
                   return true;
                 },
                 [](Library& l, const Args& a) { l.devs[a.d].setHasUndoStack(a.form == 1); },
                 [](Reference& r, const Args& a) { return r.setKeepsUndo(a.d, a.form == 1); }});

  // ---- transactions, undo, redo
  ops.push_back({"begin", kNoFault, 5,
                 [](World& w, Args& a) { return a.d = w.pickDeviant(), w.lib.open[a.d].size() < 3; },
                 [](Library& l, const Args& a) {
                   l.open[a.d].push_back(std::unique_ptr<NIMBA::Transaction>(new NIMBA::Transaction(l.devs[a.d])));
                 },
                 [](Reference& r, const Args& a) { return r.begin(a.d), true; }});
  auto hasOpen = [](World& w, Args& a) {
    a.d = w.pickDeviant();
    return !w.lib.open[a.d].empty();
  };
  ops.push_back({"commit", kNoFault, 8, hasOpen,
                 [](Library& l, const Args& a) {
                   std::unique_ptr<NIMBA::Transaction> t = std::move(l.open[a.d].back());
                   l.open[a.d].pop_back();
                   t->commit();
                 },
                 [](Reference& r, const Args& a) { return r.commit(a.d); }});
  ops.push_back({"rollback", kNoFault, 3, hasOpen, [](Library& l, const Args& a) { rollBackOpen(l, a.d); },
                 [](Reference& r, const Args& a) { return r.rollback(a.d), true; }});
  ops.push_back({"undo", kNoFault, 6, [](World& w, Args& a) { return a.d = w.pickDeviant(), w.ref.canUndo(a.d); },
                 [](Library& l, const Args& a) { l.devs[a.d].undo(); },
                 [](Reference& r, const Args& a) { return r.undo(a.d), true; }});
  ops.push_back({"redo", kNoFault, 4, [](World& w, Args& a) { return a.d = w.pickDeviant(), w.ref.canRedo(a.d); },
                 [](Library& l, const Args& a) { l.devs[a.d].redo(); },
                 [](Reference& r, const Args& a) { return r.redo(a.d), true; }});

  // A root transaction of its own, committed at once: the positions of up to
  // three graph elements and, sometimes, a new object (the object list and
  // the ids), handed over to the deviants that fall back; repeated between
  // their undo, redo and rollback.
  ops.push_back({"rootCommit", kNoFault, 8,
                 [](World& w, Args& a) {
                   if (!w.lib.open[0].empty() || w.ref.devs[0].readOnly) return false;
                   for (int i = 1 + w.rng.below(3); i > 0; --i) {
                     const int x = w.pickObject(0, graphElement);
                     if (x == 0) break;
                     a.path.push_back(Pt{double(x), double(w.rng.below(4))});  // (object, point index)
                   }
                   a.form = w.roomForObjects() && w.rng.chance(30);  // 1: an object made too
                   a.cls = randomClass(w.rng);
                   a.x = w.ref.nextId;
                   return !a.path.empty() || a.form == 1;
                 },
                 [](Library& l, const Args& a) {
                   NIMBA::Transaction t(l.devs[0]);
                   for (const Pt& p : a.path)
                     l.as<TRAMEL::DiagramElement>(int(p.x), 0)->setPosition(l.devs[0], toLib(kPoints[int(p.y)]));
                   if (a.form == 1) {
                     NIMBA::ClassObject o = createIn(l, 0, a.cls, false);
                     l.objects[a.x] = o;
                     l.ids[o.getIntf()] = a.x;
                   }
                   t.commit();
                 },
                 [](Reference& r, const Args& a) {
                   r.begin(0);
                   for (const Pt& p : a.path)
                     if (!samePoint(r.read(0, int(p.x))->position, kPoints[int(p.y)]))
                       r.write(0, int(p.x)).position = kPoints[int(p.y)];
                   if (a.form == 1) r.create(0, a.cls);
                   return r.commit(0);
                 }});

  // An object made where no transaction saves it, then the last transaction
  // undone: the object stays.
  ops.push_back({"createThenUndo", kNoFault, 3,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.cls = randomClass(w.rng);
                   a.x = w.ref.nextId;
                   return w.ref.canUndo(a.d) && !w.ref.devs[a.d].readOnly && w.roomForObjects();
                 },
                 [](Library& l, const Args& a) {
                   NIMBA::ClassObject o = createIn(l, a.d, a.cls, false);
                   l.objects[a.x] = o;
                   l.ids[o.getIntf()] = a.x;
                   l.devs[a.d].undo();
                 },
                 [](Reference& r, const Args& a) { return r.create(a.d, a.cls), r.undo(a.d), true; }});
  // A nested transaction that makes an object and rolls back: the outer one
  // stays open and its commit is refused.
  ops.push_back(
      {"nestedRollback", kNoFault, 3,
       [](World& w, Args& a) {
         a.d = w.pickDeviant();
         a.cls = randomClass(w.rng);
         a.x = w.ref.nextId;
         return !w.lib.open[a.d].empty() && w.lib.open[a.d].size() < 3 && !w.ref.devs[a.d].readOnly &&
                w.roomForObjects();
       },
       [](Library& l, const Args& a) {
         NIMBA::Transaction inner(l.devs[a.d]);
         NIMBA::ClassObject o = createIn(l, a.d, a.cls, false);
         l.objects[a.x] = o;
         l.ids[o.getIntf()] = a.x;
       },
       [](Reference& r, const Args& a) { return r.begin(a.d), r.create(a.d, a.cls), r.rollback(a.d), true; }});
  // An object made, then the last undone transaction redone or the open
  // one rolled back (form 0 redo, 1 rollback); with undo information off
  // nothing saves the object, so it stays.
  ops.push_back({"createThenReplay", kNoFault, 3,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.cls = randomClass(w.rng);
                   a.x = w.ref.nextId;
                   a.form = w.rng.below(2);
                   const bool replays = a.form == 0 ? w.ref.canRedo(a.d) : !w.lib.open[a.d].empty();
                   return replays && !w.ref.devs[a.d].readOnly && w.roomForObjects();
                 },
                 [](Library& l, const Args& a) {
                   NIMBA::ClassObject o = createIn(l, a.d, a.cls, false);
                   l.objects[a.x] = o;
                   l.ids[o.getIntf()] = a.x;
                   if (a.form == 0) return l.devs[a.d].redo();
                   rollBackOpen(l, a.d);
                 },
                 [](Reference& r, const Args& a) {
                   r.create(a.d, a.cls);
                   if (a.form == 0) return r.redo(a.d), true;
                   return r.rollback(a.d), true;
                 }});
  // An object destroyed, then the last transaction undone or the open one
  // rolled back (form 0 undo, 1 rollback).
  ops.push_back({"destroyThenReplay", kNoFault, 3,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.form = w.rng.below(2);
                   const bool replays = a.form == 0 ? w.ref.canUndo(a.d) : !w.lib.open[a.d].empty();
                   return replays && !w.ref.devs[a.d].readOnly && (a.x = w.pickObject(a.d, anyClass)) != 0;
                 },
                 [](Library& l, const Args& a) {
                   l.objects.at(a.x)->destroy(l.devs[a.d]);
                   if (a.form == 0) return l.devs[a.d].undo();
                   rollBackOpen(l, a.d);
                 },
                 [](Reference& r, const Args& a) {
                   r.destroy(a.d, a.x);
                   if (a.form == 0) return r.undo(a.d), true;
                   return r.rollback(a.d), true;
                 }});

  // ---- creation and destruction
  ops.push_back({"create", kNoFault, 12,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.cls = randomClass(w.rng);
                   a.form = a.d == 0 && w.rng.chance(25);  // 1: through the factory, by class name
                   a.x = w.ref.nextId;
                   return w.roomForObjects();
                 },
                 [](Library& l, const Args& a) {
                   NIMBA::ClassObject o = createIn(l, a.d, a.cls, a.form == 1);
                   l.objects[a.x] = o;
                   l.ids[o.getIntf()] = a.x;
                 },
                 [](Reference& r, const Args& a) { return r.create(a.d, a.cls), true; }});
  // A long list: a few hundred tags made in d, each added to the tags of one
  // element there, so that lists much longer than the rest are shared, edited
  // and put back in the root and in deviants while others fall back.
  ops.push_back({"longTagList", kNoFault, 1,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.v = Val{w.pickObject(a.d, diagramElement), a.d};
                   a.x = w.ref.nextId;
                   a.form = 150 + w.rng.below(150);
                   if (a.v.id == 0 || w.ref.devs[a.d].readOnly || w.bulk > 300) return false;
                   w.bulk += static_cast<size_t>(a.form);
                   return true;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   TRAMEL::DiagramElement owner = l.as<TRAMEL::DiagramElement>(a.v.id, a.d);
                   NIMBA::Sequence<TRAMEL::ElementTag> tags = owner->getTags(d);
                   for (int i = 0; i < a.form; ++i) {
                     TRAMEL::ElementTag tag = TRAMEL::ElementTag::create(l.model.inDeviant(d));
                     NIMBA::ClassObject o(NIMBA::visitorCast<ObjectKey>(tag.getIntf()), Deviant());
                     l.objects[a.x + i] = o;
                     l.ids[o.getIntf()] = a.x + i;
                     tags.push_back(tag);
                   }
                 },
                 [](Reference& r, const Args& a) {
                   for (int i = 0; i < a.form; ++i)
                     r.listAdd(a.d, a.v.id, Reference::List::Tags, r.create(a.d, Cls::ElementTag), true);
                   return true;
                 }});
  // the long forms: the required values set through the ordinary setters
  ops.push_back({"createWithValues", kNoFault, 5,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.cls = randomClass(w.rng);
                   a.x = w.ref.nextId;
                   a.v = w.pickValue(a.d, a.cls == Cls::GraphEdge ? graphElement : bridgeClass);
                   a.which = w.pickValue(a.d, graphElement).id;  // an edge's destination, bound to d
                   a.form = w.pickValue(a.d, bridgeClass).id;    // an edge's semantic model, bound to d
                   a.pt.y = w.rng.below(2);
                   a.text = kTexts[w.rng.below(4)];
                   return a.cls != Cls::Stub && w.roomForObjects();
                 },
                 [](Library& l, const Args& a) {
                   NIMBA::Model m = l.model.inDeviant(l.devs[a.d]);
                   NIMBA::Boolean visible(a.pt.y != 0);
                   NIMBA::String text(a.text);
                   TRAMEL::SemanticModelBridge bridge = l.val<TRAMEL::SemanticModelBridge>(a.v);
                   auto key = [&](const auto& h) {
                     NIMBA::ClassObject o(NIMBA::visitorCast<ObjectKey>(h.getIntf()), Deviant());
                     l.objects[a.x] = o;
                     l.ids[o.getIntf()] = a.x;
                   };
                   switch (a.cls) {
                     case Cls::GraphElement:
                       return key(TRAMEL::GraphElement::create(m, bridge, visible));
                     case Cls::GraphNode:
                       return key(TRAMEL::GraphNode::create(m, bridge, visible));
                     case Cls::Diagram:
                       return key(TRAMEL::Diagram::create(m, bridge, visible));
                     case Cls::TerminalNode:
                       return key(TRAMEL::TerminalNode::create(m, bridge, visible));
                     case Cls::GraphEdge:
                       return key(TRAMEL::GraphEdge::create(m, l.val<TRAMEL::GraphElement>(a.v),
                                                            l.as<TRAMEL::GraphElement>(a.which, a.d),
                                                            l.as<TRAMEL::SemanticModelBridge>(a.form, a.d), visible));
                     case Cls::ElementTag:
                       return key(TRAMEL::ElementTag::create(m, text));
                     case Cls::Bridge:
                       return key(TRAMEL::SemanticModelBridge::create(m, text));
                     default:
                       return key(TRAMEL::CoreSemanticModelBridge::create(m, text));
                   }
                 },
                 [](Reference& r, const Args& a) {
                   int id = r.create(a.d, a.cls);
                   if (a.cls == Cls::GraphEdge) {
                     r.edgeEnd(a.d, id, true, a.v, 0);
                     r.edgeEnd(a.d, id, false, Val{a.which, a.d}, 0);
                     r.modelEnd(a.d, id, Val{a.form, a.d}, 0);
                   } else if (isGraphElement(a.cls)) {
                     r.modelEnd(a.d, id, a.v, 0);
                   } else if (!a.text.empty()) {
                     r.write(a.d, id).text = a.text;
                   }
                   if (isGraphElement(a.cls) && a.pt.y != 0) r.write(a.d, id).visible = true;
                   return true;
                 }});
  ops.push_back({"destroy", kNoFault, 5,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   return (a.x = w.pickObject(a.d, anyClass)) != 0;
                 },
                 [](Library& l, const Args& a) { l.objects.at(a.x)->destroy(l.devs[a.d]); },
                 [](Reference& r, const Args& a) { return r.destroy(a.d, a.x), true; }});

  // ---- attributes: which 0 visible, 1 position, 2 size, 3 locked, 4 name, 5 path, 6 presentation
  ops.push_back({"setAttribute", kNoFault, 10,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.x = w.pickObject(a.d, anyClass);
                   if (a.x == 0) return false;
                   Cls c = w.ref.read(a.d, a.x)->cls;
                   std::vector<int> which;
                   if (isGraphElement(c)) which = {0, 1, 2};
                   if (c == Cls::Diagram) which.push_back(3);
                   if (c == Cls::ElementTag) which.push_back(4);
                   if (c == Cls::GraphEdge) which.push_back(5);
                   if (isBridge(c)) which.push_back(6);
                   if (which.empty()) return false;
                   a.which = w.rng.among(which);
                   a.form = w.rng.below(2);  // 1: setOnly, where there is one
                   a.pt = kPoints[w.rng.below(6)];
                   a.text = kTexts[w.rng.below(4)];
                   for (int i = w.rng.below(3); i > 0; --i) a.path.push_back(kPoints[w.rng.below(5)]);
                   return true;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   TRAMEL::DiagramElement e = l.as<TRAMEL::DiagramElement>(a.x, a.d);
                   switch (a.which) {
                     case 0:
                       return e->setIsVisible(d, NIMBA::Boolean(a.pt.y != 0));
                     case 1:
                       return a.form ? e->setOnlyPosition(d, toLib(a.pt)) : e->setPosition(d, toLib(a.pt));
                     case 2:
                       return a.form ? e->setOnlySize(d, toLib(a.pt)) : e->setSize(d, toLib(a.pt));
                     case 3:
                       return l.as<TRAMEL::Diagram>(a.x, a.d)->setLocked(d, NIMBA::Boolean(a.pt.x != 0));
                     case 4:
                       return l.as<TRAMEL::ElementTag>(a.x, a.d)->setName(d, NIMBA::String(a.text));
                     case 5: {
                       TRAMEL::GraphEdge g = l.as<TRAMEL::GraphEdge>(a.x, a.d);
                       return a.form ? g->setOnlyPath(d, toLib(a.path)) : g->setPath(d, toLib(a.path));
                     }
                     default:
                       return l.as<TRAMEL::SemanticModelBridge>(a.x, a.d)->setPresentation(d, NIMBA::String(a.text));
                   }
                 },
                 [](Reference& r, const Args& a) {
                   const Rec& now = *r.read(a.d, a.x);
                   switch (a.which) {
                     case 0:
                       if (now.visible != (a.pt.y != 0)) r.write(a.d, a.x).visible = a.pt.y != 0;
                       break;
                     case 1:
                       if (!samePoint(now.position, a.pt)) r.write(a.d, a.x).position = a.pt;
                       break;
                     case 2:
                       if (!samePoint(now.size, a.pt)) r.write(a.d, a.x).size = a.pt;
                       break;
                     case 3:
                       if (now.locked != (a.pt.x != 0)) r.write(a.d, a.x).locked = a.pt.x != 0;
                       break;
                     case 5:
                       if (!samePath(now.path, a.path)) r.write(a.d, a.x).path = a.path;
                       break;
                     default:
                       if (now.text != a.text) r.write(a.d, a.x).text = a.text;
                       break;
                   }
                   return true;
                 }});

  // ---- derived points: which 0 center, 1 absPosition, 2 absCenter; form 1 the setOnly form
  ops.push_back(
      {"setDerivedPoint", kNoFault, 4,
       [](World& w, Args& a) {
         a.d = w.pickDeviant();
         a.x = w.pickObject(a.d, diagramElement);
         a.which = w.rng.below(3);
         a.form = w.rng.below(2);
         a.pt = kPoints[w.rng.below(6)];
         return a.x != 0;
       },
       [](Library& l, const Args& a) {
         Deviant d = l.devs[a.d];
         TRAMEL::DiagramElement e = l.as<TRAMEL::DiagramElement>(a.x, a.d);
         diagram::DPoint p = toLib(a.pt);
         switch (a.which * 2 + a.form) {
           case 0:
             return e->setCenter(d, p);
           case 1:
             return e->setOnlyCenter(d, p);
           case 2:
             return e->setAbsPosition(d, p);
           case 3:
             return e->setOnlyAbsPosition(d, p);
           case 4:
             return e->setAbsCenter(d, p);
           default:
             return e->setOnlyAbsCenter(d, p);
         }
       },
       [](Reference& r, const Args& a) { return r.setDerivedPoint(a.d, a.x, a.which, a.form == 1, a.pt), true; }});

  // ---- single-valued ends; form 0 set, 1 setOnly, 2 remove, 3 removeOnly
  ops.push_back({"edgeEnd", kNoFault, 10,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.x = w.pickObject(a.d, edgeClass);
                   a.which = w.rng.below(2);  // 0 source, 1 destination
                   a.form = w.rng.below(4);
                   a.v = w.pickValue(a.d, graphElement);
                   a.text = reflectiveForm(w.rng);
                   return a.x != 0;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   if (reflective(a))
                     return reflect(a, TRAMEL::NSInterface::GraphEdgeIntf::sIntrospectiveMethods,
                                    a.which == 0 ? TRAMEL::GraphEdgePropertyId::SRC_ELEMENT
                                                 : TRAMEL::GraphEdgePropertyId::DST_ELEMENT,
                                    a.which == 0 ? "srcElement" : "dstElement", valueObject(l, Val{a.x, a.d}), d,
                                    valueObject(l, a.v));
                   TRAMEL::GraphEdge e = l.as<TRAMEL::GraphEdge>(a.x, a.d);
                   TRAMEL::GraphElement v = l.val<TRAMEL::GraphElement>(a.v);
                   if (a.which == 0)
                     callForm(
                         a.form, [&] { e->setSrcElement(d, v); }, [&] { e->setOnlySrcElement(d, v); },
                         [&] { e->removeSrcElement(d); }, [&] { e->removeOnlySrcElement(d); });
                   else
                     callForm(
                         a.form, [&] { e->setDstElement(d, v); }, [&] { e->setOnlyDstElement(d, v); },
                         [&] { e->removeDstElement(d); }, [&] { e->removeOnlyDstElement(d); });
                 },
                 [](Reference& r, const Args& a) { return r.edgeEnd(a.d, a.x, a.which == 0, a.v, a.form), true; }});
  // form 4: a Diagram's setOnlyOwner (stores what it is given)
  ops.push_back({"semanticModel", kNoFault, 8,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.x = w.pickObject(a.d, graphElement);
                   a.form = w.rng.below(5);
                   a.which = w.rng.below(2);  // on a Diagram: 1 through the owner accessors
                   a.v = w.pickValue(a.d, bridgeClass);
                   if (a.form < 4) a.text = reflectiveForm(w.rng);
                   // by name a Diagram's end is its owner: only the record reaches its semanticModel
                   if (a.text == u"name" && w.ref.read(a.d, a.x)->cls == Cls::Diagram) a.text = u"id";
                   return a.x != 0;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   if (reflective(a))  // GraphElement's end, also on a Diagram
                     return reflect(a, TRAMEL::NSInterface::GraphElementIntf::sIntrospectiveMethods,
                                    TRAMEL::GraphElementPropertyId::SEMANTIC_MODEL, "semanticModel",
                                    valueObject(l, Val{a.x, a.d}), d, valueObject(l, a.v));
                   TRAMEL::SemanticModelBridge v = l.val<TRAMEL::SemanticModelBridge>(a.v);
                   TRAMEL::Diagram g = l.as<TRAMEL::Diagram>(a.x, a.d);
                   if (g.getIntf() && (a.which == 1 || a.form == 4)) {
                     if (a.form == 1) return g->setOnlySemanticModel(d, v);
                     return callForm(
                         a.form == 4 ? 1 : a.form, [&] { g->setOwner(d, v); }, [&] { g->setOnlyOwner(d, v); },
                         [&] { g->removeOwner(d); }, [&] { g->removeOnlyOwner(d); });
                   }
                   TRAMEL::GraphElement e = l.as<TRAMEL::GraphElement>(a.x, a.d);
                   int form = a.form == 4 ? 1 : a.form;
                   callForm(
                       form, [&] { e->setSemanticModel(d, v); }, [&] { e->setOnlySemanticModel(d, v); },
                       [&] { e->removeSemanticModel(d); }, [&] { e->removeOnlySemanticModel(d); });
                 },
                 [](Reference& r, const Args& a) {
                   bool diagram = r.read(a.d, a.x)->cls == Cls::Diagram;
                   if (a.form == 4 && diagram) return r.setOnlyOwner(a.d, a.x, a.v), true;
                   if (reflective(a) && diagram && a.form == 1) {  // a Diagram's setOnlySemanticModel
                     return r.modelEnd(a.d, a.x, a.v, 1), true;
                   }
                   return r.modelEnd(a.d, a.x, a.v, a.form == 4 ? 1 : a.form), true;
                 }});
  ops.push_back({"container", kNoFault, 10,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.x = w.pickObject(a.d, diagramElement);
                   a.form = w.rng.below(4);
                   a.v = w.pickValue(a.d, graphElement);
                   a.text = reflectiveForm(w.rng);
                   return a.x != 0;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   if (reflective(a))
                     return reflect(a, TRAMEL::NSInterface::DiagramElementIntf::sIntrospectiveMethods,
                                    TRAMEL::DiagramElementPropertyId::CONTAINER, "container",
                                    valueObject(l, Val{a.x, a.d}), d, valueObject(l, a.v));
                   TRAMEL::DiagramElement x = l.as<TRAMEL::DiagramElement>(a.x, a.d);
                   TRAMEL::GraphElement v = l.val<TRAMEL::GraphElement>(a.v);
                   callForm(
                       a.form, [&] { x->setContainer(d, v); }, [&] { x->setOnlyContainer(d, v); },
                       [&] { x->removeContainer(d); }, [&] { x->removeOnlyContainer(d); });
                 },
                 [](Reference& r, const Args& a) { return r.containerEnd(a.d, a.x, a.v, a.form), true; }});
  ops.push_back({"bridgeEnd", kNoFault, 6,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.x = w.pickObject(a.d, bridgeClass);
                   a.which = w.rng.below(2);  // 0 diagram, 1 graphElement
                   a.form = w.rng.below(4);
                   a.v = w.pickValue(a.d, a.which == 0 ? diagramClass : graphElement);
                   a.text = reflectiveForm(w.rng);
                   return a.x != 0;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   if (reflective(a))
                     return reflect(a, TRAMEL::NSInterface::SemanticModelBridgeIntf::sIntrospectiveMethods,
                                    a.which == 0 ? TRAMEL::SemanticModelBridgePropertyId::DIAGRAM
                                                 : TRAMEL::SemanticModelBridgePropertyId::GRAPH_ELEMENT,
                                    a.which == 0 ? "diagram" : "graphElement", valueObject(l, Val{a.x, a.d}), d,
                                    valueObject(l, a.v));
                   TRAMEL::SemanticModelBridge b = l.as<TRAMEL::SemanticModelBridge>(a.x, a.d);
                   if (a.which == 0) {
                     TRAMEL::Diagram v = l.val<TRAMEL::Diagram>(a.v);
                     callForm(
                         a.form, [&] { b->setDiagram(d, v); }, [&] { b->setOnlyDiagram(d, v); },
                         [&] { b->removeDiagram(d); }, [&] { b->removeOnlyDiagram(d); });
                   } else {
                     TRAMEL::GraphElement v = l.val<TRAMEL::GraphElement>(a.v);
                     callForm(
                         a.form, [&] { b->setGraphElement(d, v); }, [&] { b->setOnlyGraphElement(d, v); },
                         [&] { b->removeGraphElement(d); }, [&] { b->removeOnlyGraphElement(d); });
                   }
                 },
                 [](Reference& r, const Args& a) { return r.bridgeEnd(a.d, a.x, a.v, a.which == 0, a.form), true; }});

  // ---- many-valued ends: which is the list, form 0 add, 1 remove; text "raw"
  // when through the raw list
  ops.push_back({"list", kNoFault, 14,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.which = w.rng.below(4);
                   static bool (*const owners[])(Cls) = {diagramElement, tagClass, graphElement, diagramClass};
                   static bool (*const members[])(Cls) = {tagClass, diagramElement, diagramElement, tagClass};
                   a.x = w.pickObject(a.d, owners[a.which]);
                   if (a.x == 0) return false;
                   a.form = w.rng.below(2);
                   // "raw": through the raw list; "name": by property name ("name raw" without upkeep)
                   static const char16_t* const forms[] = {u"", u"", u"", u"", u"", u"raw", u"name", u"name raw"};
                   a.text = forms[w.rng.below(8)];
                   const Rec& owner = *w.ref.read(a.d, a.x);
                   Ids& list = Reference::listOf(const_cast<Rec&>(owner), static_cast<Reference::List>(a.which));
                   Ids present;
                   for (int m : list)
                     if (w.ref.exists(a.d, m)) present.push_back(m);
                   a.v.dev = a.d;
                   a.v.id = a.form == 1 && !present.empty() && w.rng.chance(80) ? w.rng.among(present)
                                                                                : w.pickObject(a.d, members[a.which]);
                   if (kMended[kAbsentObject] && w.rng.chance(15)) {
                     // a member absent in d: refused when added, leaves the list when removed
                     Ids absent;
                     for (int m : list)
                       if (!w.ref.exists(a.d, m)) absent.push_back(m);
                     int other = w.pickAbsent(a.d, members[a.which]);
                     if (other != 0) absent.push_back(other);
                     if (!absent.empty()) a.v.id = w.rng.among(absent);
                   }
                   return a.v.id != 0;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   bool raw = a.text.find(u"raw") != std::u16string::npos;
                   if (a.text.find(u"name") != std::u16string::npos) {
                     static const char* const names[] = {"tag", "element", "contained", "ownedTag"};
                     NIMBA::ClassObject self = valueObject(l, Val{a.x, a.d});
                     NIMBA::Object member = asObject(valueObject(l, a.v));
                     NIMBA::String name(names[a.which]);
                     if (a.form == 0)
                       return raw ? self->setOrAddOnly(d, name, member) : self->setOrAdd(d, name, member);
                     return raw ? self->removeOnly(d, name, member) : self->remove(d, name, member);
                   }
                   auto edit = [&](auto seq, auto member) {
                     if (a.form == 0)
                       seq.push_back(member);
                     else
                       seq.remove(member);
                   };
                   switch (a.which) {
                     case 0: {
                       TRAMEL::DiagramElement o = l.as<TRAMEL::DiagramElement>(a.x, a.d);
                       return edit(raw ? o->getTagsWithoutAssociation(d) : o->getTags(d),
                                   l.val<TRAMEL::ElementTag>(a.v));
                     }
                     case 1: {
                       TRAMEL::ElementTag o = l.as<TRAMEL::ElementTag>(a.x, a.d);
                       return edit(raw ? o->getElementsWithoutAssociation(d) : o->getElements(d),
                                   l.val<TRAMEL::DiagramElement>(a.v));
                     }
                     case 2: {
                       TRAMEL::GraphElement o = l.as<TRAMEL::GraphElement>(a.x, a.d);
                       return edit(raw ? o->getContainedWithoutAssociation(d) : o->getContained(d),
                                   l.val<TRAMEL::DiagramElement>(a.v));
                     }
                     default: {
                       TRAMEL::Diagram o = l.as<TRAMEL::Diagram>(a.x, a.d);
                       return edit(raw ? o->getOwnedTagsWithoutAssociation(d) : o->getOwnedTags(d),
                                   l.val<TRAMEL::ElementTag>(a.v));
                     }
                   }
                 },
                 [](Reference& r, const Args& a) {
                   Reference::List list = static_cast<Reference::List>(a.which);
                   bool association = a.text.find(u"raw") == std::u16string::npos;
                   if (a.form == 0) return r.listAdd(a.d, a.x, list, a.v.id, association);
                   r.listRemove(a.d, a.x, list, a.v.id, association);
                   return true;
                 }});

  // ---- an element's out-edge (which 0) or in-edge view (which 1); form 0 add, 1 remove
  ops.push_back({"edgeView", kLoopEdge, 5,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.x = w.pickObject(a.d, graphElement);
                   a.which = w.rng.below(2);
                   a.form = w.rng.below(2);
                   a.v = Val{w.pickObject(a.d, edgeClass), a.d};
                   if (a.x == 0 || a.v.id == 0) return false;
                   // the views read every listed edge: until absent objects are
                   // refused, an absent edge is read as a record
                   for (int e : w.ref.read(a.d, a.x)->edges)
                     if (!kMended[kAbsentObject] && !w.ref.exists(a.d, e)) return false;
                   return true;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   TRAMEL::GraphElement g = l.as<TRAMEL::GraphElement>(a.x, a.d);
                   NIMBA::Sequence<TRAMEL::GraphEdge> view = a.which == 0 ? g->getOutEdges(d) : g->getInEdges(d);
                   if (a.form == 0)
                     view.push_back(l.val<TRAMEL::GraphEdge>(a.v));
                   else
                     view.remove(l.val<TRAMEL::GraphEdge>(a.v));
                 },
                 [](Reference& r, const Args& a) {
                   if (a.form == 0)
                     r.edgeViewAdd(a.d, a.x, a.v.id, a.which == 0);
                   else
                     r.edgeViewRemove(a.d, a.x, a.v.id, a.which == 0);
                   return true;
                 }});

  // ---- refusals: a value of another model, through every single-valued end
  // ---- tool infos through a new sequence: form 0 push_back, 1 remove, 2
  // clear; every edit takes the write record, also one that changes nothing
  ops.push_back({"toolInfo", kNoFault, 5,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.x = w.pickObject(a.d, anyClass);
                   a.form = w.rng.below(3);
                   a.which = w.rng.below(3);
                   a.cls = w.rng.chance(50) ? Cls::Stub : Cls::Model;  // Model: the raw getter
                   return a.x != 0;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   const NIMBA::ClassObject& o = l.objects.at(a.x);
                   NIMBA::Sequence<NIMBA::ExternalToolInfo> infos =
                       a.cls == Cls::Model ? o->getExternalToolInfosWithoutAssociation(d) : o->getExternalToolInfos(d);
                   if (a.form == 0) return infos.push_back(kToolInfos[a.which]);
                   if (a.form == 1) return static_cast<void>(infos.remove(kToolInfos[a.which]));
                   infos.clear();
                 },
                 [](Reference& r, const Args& a) {
                   std::vector<std::string>& infos = r.write(a.d, a.x).toolInfos;
                   const std::string text = textOf(kToolInfos[a.which]);
                   if (a.form == 0 && std::find(infos.begin(), infos.end(), text) == infos.end()) infos.push_back(text);
                   if (a.form == 1) infos.erase(std::remove(infos.begin(), infos.end(), text), infos.end());
                   if (a.form == 2) infos.clear();
                   return true;
                 }});
  // ---- a sequence kept for later steps: taking one reads nothing and writes
  // nothing, also in a read-only deviant
  ops.push_back({"keep", kNoFault, 4,
                 [](World& w, Args& a) {
                   a.which = w.rng.below(kKeptSlots);
                   a.form = w.rng.below(kKeptKinds);
                   a.d = w.pickDeviant();
                   if (a.form == kKeptObjects) {
                     w.kept[a.which] = KeptOrigin{a.form, a.d, kModel};
                     return true;
                   }
                   a.x = w.pickObject(a.d, a.form == kKeptElements     ? tagClass
                                           : a.form >= kKeptContainees ? graphElement
                                                                       : anyClass);
                   if (a.x == 0) return false;
                   w.kept[a.which] = KeptOrigin{a.form, a.d, a.x};
                   return true;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   KeptSequence& k = l.kept[a.which];
                   k = KeptSequence();
                   k.kind = a.form;
                   if (a.form == kKeptObjects) {
                     k.containees = l.model->getObjects(d);
                     return;
                   }
                   const NIMBA::ClassObject& o = l.objects.at(a.x);
                   switch (a.form) {
                     case kKeptToolInfos:
                       k.toolInfos = o->getExternalToolInfos(d);
                       break;
                     case kKeptRawToolInfos:
                       k.toolInfos = o->getExternalToolInfosWithoutAssociation(d);
                       break;
                     case kKeptStereotypes:
                       k.stereotypes = o->getAppliedStereotypeInstances(d);
                       break;
                     case kKeptContainees:
                       k.containees = o->getContaineeNIMBAs(d);
                       break;
                     case kKeptRawContainees:
                       k.containees = o->getContaineeNIMBAsWithoutAssociation(d);
                       break;
                     case kKeptContained:
                       k.elements = l.as<TRAMEL::GraphElement>(a.x, a.d)->getContained(d);
                       break;
                     case kKeptTags:
                       k.tags = l.as<TRAMEL::DiagramElement>(a.x, a.d)->getTags(d);
                       break;
                     case kKeptElements:
                       k.elements = l.as<TRAMEL::ElementTag>(a.x, a.d)->getElements(d);
                       break;
                     case kKeptOutEdges:
                       k.edges = l.as<TRAMEL::GraphElement>(a.x, a.d)->getOutEdges(d);
                       break;
                     case kKeptInEdges:
                       k.edges = l.as<TRAMEL::GraphElement>(a.x, a.d)->getInEdges(d);
                       break;
                     case kKeptRawOutEdges:
                       k.edges = l.as<TRAMEL::GraphElement>(a.x, a.d)->getOutEdgesWithoutAssociation(d);
                       for (TRAMEL::GraphEdge e : k.edges) (void)e;  // the loop's read is kept
                       break;
                     case kKeptLoopedTags:
                       k.tags = l.as<TRAMEL::DiagramElement>(a.x, a.d)->getTagsWithoutAssociation(d);
                       break;
                     default:
                       k.byName = o->get(d, NIMBA::String(a.form == kKeptTagsByName         ? "tag"
                                                          : a.form == kKeptOutEdgesByName   ? "outEdge"
                                                          : a.form == kKeptContaineesByName ? "containeeNIMBA"
                                                                                            : "contained"));
                       break;
                   }
                 },
                 [](Reference&, const Args&) { return true; }});
  // ---- a kept sequence used: form 0 read, 1 a tool info pushed (through a
  // kept tags or elements view: a member pushed), 2 a member removed
  // through a kept tags or elements view. Refused where its object no
  // longer exists in its deviant (destroyed, its creation undone or rolled
  // back, the deviant removed); else it reads and writes the object as it
  // is now, whatever records came and went since.
  ops.push_back({"useKept", kNoFault, 6,
                 [](World& w, Args& a) {
                   a.which = w.rng.below(kKeptSlots);
                   const KeptOrigin& origin = w.kept[a.which];
                   if (origin.kind < 0) return false;
                   a.d = origin.d;
                   a.x = origin.x;
                   a.which = a.which * kKeptKinds + origin.kind;  // the slot and its kind
                   const bool members =
                       origin.kind == kKeptTags || origin.kind == kKeptTagsByName || origin.kind == kKeptElements;
                   a.form = origin.kind <= kKeptRawToolInfos && w.rng.chance(40) ? 1
                            : members && w.rng.chance(50)                        ? 1 + w.rng.below(2)
                                                                                 : 0;
                   a.cls = static_cast<Cls>(w.rng.below(3));  // the tool info pushed
                   if (members && a.form != 0) {
                     // a member of d, sometimes one absent in d (refused when pushed)
                     bool (*memberClass)(Cls) = origin.kind == kKeptElements ? diagramElement : tagClass;
                     a.v = Val{w.pickObject(a.d, memberClass), a.d};
                     if (w.rng.chance(15)) a.v.id = w.pickAbsent(a.d, memberClass);
                     if (a.v.id == 0) return false;
                   }
                   a.expect = keptObjectThere(w.ref, origin) ? keptReading(w.ref, origin.kind, a.d, a.x) : "refused";
                   return true;
                 },
                 [](Library& l, const Args& a) {
                   KeptSequence& k = l.kept[a.which / kKeptKinds];
                   if (k.kind == kKeptTags && a.form != 0) {
                     TRAMEL::ElementTag member = l.val<TRAMEL::ElementTag>(a.v);
                     return a.form == 1 ? k.tags.push_back(member) : static_cast<void>(k.tags.remove(member));
                   }
                   if (k.kind == kKeptTagsByName && a.form != 0) {
                     NIMBA::Object member = asObject(l.val<NIMBA::ClassObject>(a.v));
                     return a.form == 1 ? k.byName.push_back(member) : static_cast<void>(k.byName.remove(member));
                   }
                   if (k.kind == kKeptElements && a.form != 0) {
                     TRAMEL::DiagramElement member = l.val<TRAMEL::DiagramElement>(a.v);
                     return a.form == 1 ? k.elements.push_back(member) : static_cast<void>(k.elements.remove(member));
                   }
                   if (a.form == 1) return k.toolInfos.push_back(kToolInfos[static_cast<int>(a.cls)]);
                   const std::string got = readKept(l, k);
                   if (got != a.expect)
                     throw std::runtime_error("a kept sequence read " + got + ", expected " + a.expect);
                 },
                 [](Reference& r, const Args& a) {
                   const int kind = a.which % kKeptKinds;
                   if (!keptObjectThere(r, KeptOrigin{kind, a.d, a.x})) return false;
                   if (kind == kKeptTags || kind == kKeptTagsByName || kind == kKeptElements) {
                     Reference::List list = kind == kKeptElements ? Reference::List::Elements : Reference::List::Tags;
                     if (a.form == 1) return r.listAdd(a.d, a.x, list, a.v.id, true);
                     if (a.form == 2) r.listRemove(a.d, a.x, list, a.v.id, true);
                     return true;
                   }
                   if (a.form == 1) {
                     std::vector<std::string>& infos = r.write(a.d, a.x).toolInfos;
                     const std::string text = textOf(kToolInfos[static_cast<int>(a.cls)]);
                     if (std::find(infos.begin(), infos.end(), text) == infos.end()) infos.push_back(text);
                   }
                   return true;
                 }});

  ops.push_back({"crossModel", kNoFault, 3,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.which = w.rng.below(4);  // 0 container, 1 edge source, 2 semanticModel, 3 bridge's diagram
                   static bool (*const selves[])(Cls) = {diagramElement, edgeClass, graphElement, bridgeClass};
                   a.x = w.pickObject(a.d, selves[a.which]);
                   a.form = w.rng.below(2);
                   a.v.id = a.which == 2 ? -4 : a.which == 3 ? -2 : -1;
                   return a.x != 0;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   switch (a.which) {
                     case 0: {
                       TRAMEL::DiagramElement x = l.as<TRAMEL::DiagramElement>(a.x, a.d);
                       TRAMEL::GraphElement v = l.as<TRAMEL::GraphElement>(a.v.id, 0);
                       return a.form ? x->setOnlyContainer(d, v) : x->setContainer(d, v);
                     }
                     case 1: {
                       TRAMEL::GraphEdge x = l.as<TRAMEL::GraphEdge>(a.x, a.d);
                       TRAMEL::GraphElement v = l.as<TRAMEL::GraphElement>(a.v.id, 0);
                       return a.form ? x->setOnlySrcElement(d, v) : x->setDstElement(d, v);
                     }
                     case 2: {
                       TRAMEL::GraphElement x = l.as<TRAMEL::GraphElement>(a.x, a.d);
                       TRAMEL::SemanticModelBridge v = l.as<TRAMEL::SemanticModelBridge>(a.v.id, 0);
                       return a.form ? x->setOnlySemanticModel(d, v) : x->setSemanticModel(d, v);
                     }
                     default: {
                       TRAMEL::SemanticModelBridge x = l.as<TRAMEL::SemanticModelBridge>(a.x, a.d);
                       TRAMEL::Diagram v = l.as<TRAMEL::Diagram>(a.v.id, 0);
                       return a.form ? x->setOnlyDiagram(d, v) : x->setDiagram(d, v);
                     }
                   }
                 },
                 [](Reference&, const Args&) { return false; }});

  // ---- quiet and refused uses of objects and deviants
  ops.push_back({"destroyAbsent", kNoFault, 2,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   return (a.x = w.pickAbsent(a.d, anyClass)) != 0;
                 },
                 [](Library& l, const Args& a) { l.objects.at(a.x)->destroy(l.devs[a.d]); },
                 [](Reference& r, const Args& a) { return r.destroy(a.d, a.x), true; }});
  ops.push_back({"removedDeviant", kNoFault, 1,
                 [](World& w, Args& a) {
                   for (size_t i = 1; i < w.ref.devs.size(); ++i)
                     if (!w.ref.devs[i].alive) a.d = static_cast<int>(i);
                   if (w.ref.classes.empty()) return false;
                   a.x = w.rng.among(w.knownIds());
                   return a.d != 0;
                 },
                 [](Library& l, const Args& a) {
                   NIMBA::ClassObject o(l.objects.at(a.x).getIntf(), l.devs[a.d]);
                   if (NIMBA::isValidObject(o)) return;  // refused below: valid in a removed deviant
                   readSomething(l, a.x, a.d);
                 },
                 [](Reference&, const Args&) { return false; }});
  ops.push_back({"absentObject", kAbsentObject, 4,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.x = w.pickAbsent(a.d, anyClass);
                   a.which = w.rng.below(2);
                   a.v.dev = a.d;
                   a.v.id = w.pickObject(a.d, graphElement);
                   return a.x != 0;
                 },
                 [](Library& l, const Args& a) {
                   if (a.which == 0) return readSomething(l, a.x, a.d);
                   writeSomething(l, a.x, a.d, a.v);
                 },
                 [](Reference&, const Args&) { return false; }});
  ops.push_back({"absentValue", kAbsentObject, 4,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.which = w.rng.below(4);  // 0 container, 1 edge source, 2 semanticModel, 3 bridge's graphElement
                   static bool (*const selves[])(Cls) = {diagramElement, edgeClass, graphElement, bridgeClass};
                   a.x = w.pickObject(a.d, selves[a.which]);
                   a.form = w.rng.below(2);
                   // exists in the deviant it is bound to, absent in the deviant of the call
                   for (int other : w.aliveDeviants()) {
                     int id = w.pickObject(other, a.which == 2 ? bridgeClass : graphElement);
                     if (id != 0 && !w.ref.exists(a.d, id)) a.v = Val{id, other};
                   }
                   return a.x != 0 && a.v.id != 0;
                 },
                 [](Library& l, const Args& a) { setWith(l, a.which, a.x, a.d, a.v, a.form); },
                 [](Reference&, const Args&) { return false; }});
  ops.push_back({"cycle", kCycle, 4,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.x = w.pickObject(a.d, graphElement);
                   if (a.x == 0) return false;
                   std::vector<int> below;  // a.x and what it contains, at any depth
                   for (auto& c : w.ref.classes)
                     if (w.ref.isClass(a.d, c.first, isGraphElement) && w.ref.isAncestorOrSelf(a.d, a.x, c.first))
                       below.push_back(c.first);
                   a.v = Val{w.rng.among(below), a.d};
                   // 0 set, 1 setOnly, 2 by id, 3 through the contained list
                   a.form = w.rng.below(kMended[kRefusedListAdd] ? 4 : 3);
                   return true;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   TRAMEL::DiagramElement x = l.as<TRAMEL::DiagramElement>(a.x, a.d);
                   TRAMEL::GraphElement v = l.val<TRAMEL::GraphElement>(a.v);
                   switch (a.form) {
                     case 0:
                       return x->setContainer(d, v);
                     case 1:
                       return x->setOnlyContainer(d, v);
                     case 2:
                       return byId(TRAMEL::NSInterface::DiagramElementIntf::sIntrospectiveMethods,
                                   TRAMEL::DiagramElementPropertyId::CONTAINER, valueObject(l, Val{a.x, a.d}), d, 0,
                                   valueObject(l, a.v));
                     default:
                       v->getContained(d).push_back(x);
                   }
                 },
                 [](Reference& r, const Args& a) {
                   // refused, unless it finds the link there already and changes nothing
                   const Rec& x = *r.read(a.d, a.x);
                   if (a.form == 3) return listed(r.read(a.d, a.v.id)->contained, a.x);
                   return x.container == a.v.id;
                 }});
  ops.push_back(
      {"wrongClass", kWrongClass, 4,
       [](World& w, Args& a) {
         a.d = w.pickDeviant();
         // the end, the class of its object, the class of a value it does not take
         a.which = w.rng.below(6);
         static bool (*const selves[])(Cls) = {edgeClass,    diagramElement, graphElement,
                                               diagramClass, bridgeClass,    bridgeClass};
         static bool (*const wrong[])(Cls) = {tagClass,
                                              tagClass,
                                              [](Cls c) { return c == Cls::GraphNode; },
                                              [](Cls c) { return c == Cls::GraphNode; },
                                              [](Cls c) { return c == Cls::TerminalNode; },
                                              tagClass};
         a.x = w.pickObject(a.d, selves[a.which]);
         a.v = Val{w.pickObject(a.d, wrong[a.which]), a.d};
         a.form = w.rng.below(2);
         return a.x != 0 && a.v.id != 0;
       },
       [](Library& l, const Args& a) {
         static const NIMBA::IntrospectiveMethods* const records[] = {
             &TRAMEL::NSInterface::GraphEdgeIntf::sIntrospectiveMethods,
             &TRAMEL::NSInterface::DiagramElementIntf::sIntrospectiveMethods,
             &TRAMEL::NSInterface::GraphElementIntf::sIntrospectiveMethods,
             &TRAMEL::NSInterface::DiagramIntf::sIntrospectiveMethods,
             &TRAMEL::NSInterface::SemanticModelBridgeIntf::sIntrospectiveMethods,
             &TRAMEL::NSInterface::SemanticModelBridgeIntf::sIntrospectiveMethods};
         static const unsigned int ids[] = {
             TRAMEL::GraphEdgePropertyId::SRC_ELEMENT,       TRAMEL::DiagramElementPropertyId::CONTAINER,
             TRAMEL::GraphElementPropertyId::SEMANTIC_MODEL, TRAMEL::DiagramPropertyId::OWNER,
             TRAMEL::SemanticModelBridgePropertyId::DIAGRAM, TRAMEL::SemanticModelBridgePropertyId::GRAPH_ELEMENT};
         byId(*records[a.which], ids[a.which], valueObject(l, Val{a.x, a.d}), l.devs[a.d], a.form, valueObject(l, a.v));
       },
       [](Reference&, const Args&) { return false; }});
  ops.push_back({"crossModelList", kCrossModelList, 3,
                 [](World& w, Args& a) {
                   a.d = w.pickDeviant();
                   a.which = w.rng.below(4);
                   static bool (*const owners[])(Cls) = {diagramElement, tagClass, graphElement, diagramClass};
                   a.x = w.pickObject(a.d, owners[a.which]);
                   a.v.id = a.which == 0 || a.which == 3 ? -3 : -1;
                   a.form = w.rng.below(2);  // 1: through the raw list
                   return a.x != 0;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   bool raw = a.form == 1;
                   switch (a.which) {
                     case 0: {
                       TRAMEL::DiagramElement o = l.as<TRAMEL::DiagramElement>(a.x, a.d);
                       return (raw ? o->getTagsWithoutAssociation(d) : o->getTags(d))
                           .push_back(l.as<TRAMEL::ElementTag>(a.v.id, 0));
                     }
                     case 1: {
                       TRAMEL::ElementTag o = l.as<TRAMEL::ElementTag>(a.x, a.d);
                       return (raw ? o->getElementsWithoutAssociation(d) : o->getElements(d))
                           .push_back(l.as<TRAMEL::DiagramElement>(a.v.id, 0));
                     }
                     case 2: {
                       TRAMEL::GraphElement o = l.as<TRAMEL::GraphElement>(a.x, a.d);
                       return (raw ? o->getContainedWithoutAssociation(d) : o->getContained(d))
                           .push_back(l.as<TRAMEL::DiagramElement>(a.v.id, 0));
                     }
                     default: {
                       TRAMEL::Diagram o = l.as<TRAMEL::Diagram>(a.x, a.d);
                       return (raw ? o->getOwnedTagsWithoutAssociation(d) : o->getOwnedTags(d))
                           .push_back(l.as<TRAMEL::ElementTag>(a.v.id, 0));
                     }
                   }
                 },
                 [](Reference&, const Args&) { return false; }});
  // ---- every write of the model's own state, and creation, destruction and
  // an object's write, through a removed deviant: refused, whether or not it
  // would change anything
  ops.push_back({"removedDeviantWrite", kRemovedModelWrite, 4,
                 [](World& w, Args& a) {
                   std::vector<int> removed;
                   for (size_t i = 1; i < w.ref.devs.size(); ++i)
                     if (!w.ref.devs[i].alive) removed.push_back(static_cast<int>(i));
                   if (removed.empty()) return false;
                   a.d = w.rng.among(removed);
                   a.which = w.rng.below(13);
                   a.x = w.pickObject(0, anyClass);
                   a.cls = randomClass(w.rng);
                   a.form = w.rng.below(2);
                   a.v = Val{w.pickObject(0, graphElement), a.d};
                   // writeSomething writes nothing of a stub
                   if (a.which == 11 && a.x != 0 && w.ref.classes.at(a.x) == Cls::Stub) return false;
                   return a.x != 0 || a.which == 2 || a.which == 3 || a.which == 5 || a.which == 9 || a.which == 12;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   NIMBA::ClassObject x = a.x == 0 ? NIMBA::ClassObject() : valueObject(l, Val{a.x, 0});
                   switch (a.which) {
                     case 0:
                       return static_cast<void>(l.model->removeObject(d, x));
                     case 1:
                       return l.model->appendObject(d, x);
                     case 2:
                       return l.model->setUri(d, NIMBA::String("file:removed"));
                     case 3:
                       return l.model->removeUri(d);
                     case 4:
                       return static_cast<void>(l.model->getObjects(d).remove(x));
                     case 5:
                       return l.model->getObjects(d).clear();
                     case 6:
                       return l.model->getObjects(d).push_back(x);
                     case 7:
                       return l.model->getObjectsWithoutAssociation(d).push_back(x);
                     case 8:
                       return l.model->bindObjectId(d, x, NIMBA::Integer(4321));
                     case 9:
                       return static_cast<void>(createIn(l, a.d, a.cls, a.form == 1));
                     case 10:
                       return l.objects.at(a.x)->destroy(d);
                     case 11:
                       return writeSomething(l, a.x, a.d, a.v);
                     default:
                       return l.model->removeDeviant(d);
                   }
                 },
                 [](Reference&, const Args&) { return false; }});
  // ---- views and reads in a read-only deviant: they take no record there,
  // so the deviant goes on reading the root's later writes
  ops.push_back({"readOnlyViews", kReadsThatWrite, 4,
                 [](World& w, Args& a) {
                   std::vector<int> readOnly;
                   for (int d : w.aliveDeviants())
                     if (d != 0 && w.ref.devs[d].readOnly) readOnly.push_back(d);
                   if (readOnly.empty()) return false;
                   a.d = w.rng.among(readOnly);
                   a.x = w.pickObject(a.d, anyClass);
                   return a.x != 0;
                 },
                 [](Library& l, const Args& a) {
                   Deviant d = l.devs[a.d];
                   NIMBA::ClassObject o(l.objects.at(a.x).getIntf(), d);
                   auto read = [](const auto& seq) { (void)NIMBA::toVector(seq).size(); };
                   read(o->getExternalToolInfos(d));
                   read(o->getAppliedStereotypeInstances(d));
                   read(o->getContaineeNIMBAs(d));
                   if (TRAMEL::GraphElement g = l.as<TRAMEL::GraphElement>(a.x, a.d); g.getIntf()) {
                     read(g->getContained(d));
                     read(g->getTags(d));
                     read(g->getEdges(d));
                     read(g->getOutEdges(d));
                     read(g->getInEdges(d));
                   }
                   if (TRAMEL::Diagram g = l.as<TRAMEL::Diagram>(a.x, a.d); g.getIntf()) read(g->getOwnedTags(d));
                   if (TRAMEL::GraphEdge e = l.as<TRAMEL::GraphEdge>(a.x, a.d); e.getIntf())
                     read(e->getAnchorGraphElements(d));
                   if (TRAMEL::ElementTag t = l.as<TRAMEL::ElementTag>(a.x, a.d); t.getIntf()) read(t->getElements(d));
                 },
                 [](Reference&, const Args&) { return true; }});
  return ops;
}

// ---------------------------------------------------------------- comparison

std::string show(const Ids& l);
std::string showIds(const Ids& l) { return show(l); }
std::string show(const Ids& l) {
  std::ostringstream o;
  o << "[";
  for (size_t i = 0; i < l.size(); ++i) o << (i ? " " : "") << l[i];
  return o.str() + "]";
}
std::string show(double x, double y) {
  std::ostringstream o;
  o << "(" << x << ", " << y << ")";
  return o.str();
}
bool samePointValue(const diagram::DPoint& p, const Pt& q) {
  auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  return same(p.x, q.x) && same(p.y, q.y);
}

// Whether the object id is of a class that passes isA (whether it exists or not).
bool classOf(const Reference& ref, int id, bool (*isA)(Cls)) {
  auto it = ref.classes.find(id);
  return it != ref.classes.end() && isA(it->second);
}

// The nearest Diagram among x's containers in d; the walk ends at a
// container that does not exist there (taken when it is a Diagram).
int enclosingDiagram(const Reference& ref, int d, int x) {
  for (int g = ref.read(d, x)->container; g != 0; g = ref.read(d, g)->container) {
    bool diagram = classOf(ref, g, diagramClass);
    if (!ref.exists(d, g)) return diagram ? g : 0;
    if (diagram) return g;
  }
  return 0;
}

// The first difference between the library and the reference, "" when none.
std::string difference(const Library& lib, const Reference& ref) {
  std::ostringstream out;
  for (size_t di = 0; di < ref.devs.size() && out.str().empty(); ++di) {
    int d = static_cast<int>(di);
    Deviant dev = lib.devs[d];
    const Dev& rd = ref.devs[d];
    if (dev.getDeviantId() != rd.id || dev.getRootDeviant() != lib.roots[d] || dev.isValid() != rd.alive ||
        dev.isReadOnly() != rd.readOnly || dev.getModel().isNull() == rd.alive) {
      out << "deviant " << d << ": id " << dev.getDeviantId() << ", expected " << rd.id << "; its root "
          << (dev.getRootDeviant() == lib.roots[d] ? "" : "not ") << "the expected one; isValid " << dev.isValid()
          << ", expected " << rd.alive << "; isReadOnly " << dev.isReadOnly() << ", expected " << rd.readOnly
          << "; has a model " << !dev.getModel().isNull();
      return out.str();
    }
    if (!rd.alive) continue;
    auto where = [&](int id, const char* what) {
      out << "deviant " << d << ", object " << id << " (" << (id ? clsName(ref.classes.at(id)) : "model") << "), "
          << what << ": ";
      return &out;
    };
    if (dev.canUndo() != ref.canUndo(d) || dev.canRedo() != ref.canRedo(d) || dev.getUndoCount() != rd.undo.size() ||
        dev.getRedoCount() != rd.redo.size() || dev.hasUndoStack() != rd.keepsUndo ||
        dev.getTransactionDepth() != rd.depth) {
      out << "deviant " << d << ": canUndo/canRedo " << dev.canUndo() << dev.canRedo() << ", expected "
          << ref.canUndo(d) << ref.canRedo(d) << "; undo/redo count " << dev.getUndoCount() << "/" << dev.getRedoCount()
          << ", expected " << rd.undo.size() << "/" << rd.redo.size() << "; hasUndoStack " << dev.hasUndoStack()
          << ", expected " << rd.keepsUndo << "; depth " << dev.getTransactionDepth() << ", expected " << rd.depth;
      return out.str();
    }
    Ids objects = lib.idsOf(lib.model->getObjectsWithoutAssociation(dev));
    if (objects != ref.read(d, kModel)->objects) {
      *where(0, "object list") << show(objects) << ", expected " << show(ref.read(d, kModel)->objects);
      return out.str();
    }
    for (auto& c : ref.classes) {
      int id = c.first;
      NIMBA::ClassObject o(lib.objects.at(id).getIntf(), dev);
      bool exists = ref.exists(d, id);
      if (NIMBA::isValidObject(o) != exists) {
        *where(id, "isValid") << !exists << ", expected " << exists;
        return out.str();
      }
      if (!exists) continue;
      const Rec& r = *ref.read(d, id);
      auto check = [&](bool same, const char* what, const std::string& got, const std::string& want) {
        if (!same && out.str().empty()) *where(id, what) << got << ", expected " << want;
        return same;
      };
      auto checkPoint = [&](const diagram::DPoint& got, const Pt& want, const char* what) {
        return check(samePointValue(got, want), what, show(got.x, got.y), show(want.x, want.y));
      };
      auto checkIds = [&](const Ids& got, const Ids& want, const char* what) {
        return check(got == want, what, show(got), show(want));
      };
      auto checkId = [&](int got, int want, const char* what) {
        return check(got == want, what, std::to_string(got), std::to_string(want));
      };
      {
        const std::vector<std::string> infos = textsOf(o->getExternalToolInfosWithoutAssociation(dev));
        check(infos == r.toolInfos, "toolInfos", show(infos), show(r.toolInfos));
      }
      if (isGraphElement(c.second)) {
        TRAMEL::GraphElement g = lib.as<TRAMEL::GraphElement>(id, d);
        check(g->isVisible(dev).value() == r.visible, "isVisible", "", "");
        checkPoint(g->getPosition(dev), r.position, "position");
        checkPoint(g->getSize(dev), r.size, "size");
        checkPoint(g->getCenter(dev), ref.center(d, id), "center");
        checkPoint(g->getAbsPosition(dev), ref.absPosition(d, id), "absPosition");
        checkPoint(g->getAbsCenter(dev), ref.absCenter(d, id), "absCenter");
        checkId(lib.idOf(g->getContainer(dev)), r.container, "container");
        check(g->hasContainer(dev) == ref.isClass(d, r.container, Reference::anyGraphElement), "hasContainer", "", "");
        checkIds(lib.idsOf(g->getContainedWithoutAssociation(dev)), r.contained, "contained");
        checkIds(lib.idsOf(g->getEdgesWithoutAssociation(dev)), r.edges, "edges");
        checkIds(lib.idsOf(g->getTagsWithoutAssociation(dev)), r.tags, "tags");
        bool tagsExist = true;
        for (int t : r.tags) tagsExist = tagsExist && ref.exists(d, t);
        if (tagsExist) {
          // every name followed by the separator, then the white space trimmed
          std::u16string joined;
          for (int t : r.tags) joined += ref.read(d, t)->text + u", ";
          while (!joined.empty() && joined.back() == u' ') joined.pop_back();
          check(g->joinTags(dev, NIMBA::String(u", ")).text() == joined, "joinTags", "", "");
        } else if (kMended[kAbsentObject]) {
          // the name of a tag absent in d is refused, and with it the joining
          bool refused = false;
          try {
            g->joinTags(dev, NIMBA::String(u", "));
          } catch (const NIMBA::Exception&) {
            refused = true;
          }
          check(refused, "joinTags over a tag absent in the deviant", "accepted", "refused");
        }
        checkId(lib.idOf(g->getSemanticModel(dev)), r.semanticModel, "semanticModel");
        check(g->hasSemanticModel(dev) == (r.semanticModel != 0 && ref.exists(d, r.semanticModel)), "hasSemanticModel",
              "", "");
        Ids containees = r.contained;
        if (r.semanticModel != 0) containees.push_back(r.semanticModel);
        if (c.second == Cls::Diagram) containees.insert(containees.end(), r.ownedTags.begin(), r.ownedTags.end());
        checkIds(lib.idsOf(g->getContaineeNIMBAsWithoutAssociation(dev)), containees, "containees");
        checkId(lib.idOf(g->getDiagram(dev)), enclosingDiagram(ref, d, id), "diagram");
        // The edge views read every listed edge; until absent objects are
        // refused, an edge absent in d is read as a record.
        bool edgesExist = true;
        for (int e : r.edges) edgesExist = edgesExist && ref.exists(d, e);
        if (edgesExist || kMended[kAbsentObject]) {
          Ids outs, ins;
          for (int e : r.edges) {
            if (!ref.exists(d, e)) continue;  // an edge absent in d has no ends there
            if (ref.read(d, e)->src == id) outs.push_back(e);
            if (ref.read(d, e)->dst == id) ins.push_back(e);
          }
          checkIds(lib.idsOf(g->getOutEdgesWithoutAssociation(dev)), outs, "outEdges");
          checkIds(lib.idsOf(g->getInEdgesWithoutAssociation(dev)), ins, "inEdges");
        }
      }
      if (c.second == Cls::Diagram) {
        TRAMEL::Diagram g = lib.as<TRAMEL::Diagram>(id, d);
        check(g->getLocked(dev).value() == r.locked, "locked", "", "");
        checkIds(lib.idsOf(g->getOwnedTagsWithoutAssociation(dev)), r.ownedTags, "ownedTags");
      }
      if (c.second == Cls::GraphEdge) {
        TRAMEL::GraphEdge g = lib.as<TRAMEL::GraphEdge>(id, d);
        diagram::Path p = g->getPath(dev);
        bool same = p.size() == r.path.size();
        for (size_t i = 0; same && i < p.size(); ++i) same = samePointValue(p.points()[i], r.path[i]);
        check(same, "path", "", "");
        Ids anchors;
        for (int end : {r.src, r.dst})
          if (end != 0) anchors.push_back(end);
        checkIds(lib.idsOf(g->getAnchorGraphElementsWithoutAssociation(dev)), anchors, "anchorGraphElements");
        checkId(lib.idOf(g->getSrcElement(dev)), r.src, "srcElement");
        checkId(lib.idOf(g->getDstElement(dev)), r.dst, "dstElement");
        check(g->hasSrcElement(dev) == (r.src != 0 && ref.exists(d, r.src)), "hasSrcElement", "", "");
        check(g->hasDstElement(dev) == (r.dst != 0 && ref.exists(d, r.dst)), "hasDstElement", "", "");
      }
      if (c.second == Cls::ElementTag) {
        TRAMEL::ElementTag t = lib.as<TRAMEL::ElementTag>(id, d);
        check(t->getName(dev).text() == r.text, "name", "", "");
        checkIds(lib.idsOf(t->getElementsWithoutAssociation(dev)), r.elements, "elements");
        checkId(lib.idOf(NIMBA::ClassObject(t->getContainerNIMBA(dev))), r.container, "container");
      }
      if (isBridge(c.second)) {
        TRAMEL::SemanticModelBridge b = lib.as<TRAMEL::SemanticModelBridge>(id, d);
        check(b->getPresentation(dev).text() == r.text, "presentation", "", "");
        checkId(lib.idOf(NIMBA::ClassObject(b->getContainerNIMBA(dev))), r.container, "container");
        checkId(lib.idOf(b->getGraphElement(dev)), classOf(ref, r.container, isGraphElement) ? r.container : 0,
                "graphElement");
        checkId(lib.idOf(b->getDiagram(dev)), classOf(ref, r.container, diagramClass) ? r.container : 0, "diagram");
      }
      if (!out.str().empty()) return out.str();
    }
  }
  return out.str();
}

// ---------------------------------------------------------------- the run

std::string describe(const Op& op, const Args& a) {
  std::ostringstream o;
  o << op.name << " d=" << a.d << " x=" << a.x << " v=" << a.v.id << "@" << a.v.dev << " form=" << a.form
    << " which=" << a.which << " cls=" << clsName(a.cls);
  return o.str();
}

}  // namespace

struct Session::State {
  World w;
  std::vector<Op> ops = operations();
  int total = 0;  // the weight of the rows that run
  int steps = 0;
  std::vector<std::string> log;
  explicit State(Choices& choices) : w(choices) {
    for (const Op& op : ops)
      if (kMended[op.fault]) total += op.weight;
  }
  std::string report(int step, const std::string& what) const {
    std::ostringstream o;
    o << "step " << step << ": " << what << "\noperations of this run:\n";
    for (size_t i = 0; i < log.size(); ++i) o << "  " << i << ": " << log[i] << "\n";
    return o.str();
  }
  std::string step(int step);
};

Session::Session(Choices& choices) : fState(new State(choices)) {}
Session::~Session() = default;

std::string Session::step() { return fState->step(fState->steps++); }

void Session::printStats() {
  if (std::getenv("TRAMEL_RANDOM_STATS"))
    for (auto& c : stats()) std::printf("%6d %s\n", c.second, c.first.c_str());
}

std::string Session::State::step(int step) {
  int draw = w.rng.below(total);
  const Op* op = nullptr;
  for (const Op& candidate : ops) {
    if (!kMended[candidate.fault]) continue;
    if ((draw -= candidate.weight) < 0) {
      op = &candidate;
      break;
    }
  }
  Args a;
  if (!op->pick(w, a)) return "";
  Reference trial = w.ref;
  bool accepted = op->ref(trial, a);
  const bool writeRefused = trial.writeRefused;  // the call writes in a read-only deviant
  if (writeRefused) accepted = false;
  // A container link that would close a ring is refused: in the deviant of
  // the call, or (a link in the root that the others see at once: outside a
  // transaction, or in one without undo information that saved nothing of
  // the object) in a deviant that still reads the object from the root.
  const bool ringRefused = accepted && writesContainers(*op) && unsupported(trial) != nullptr;
  if (ringRefused) accepted = false;
  // The reference takes the trial's state when the call is accepted, and
  // also when a refused commit rolls back: a state it cannot take is skipped
  // either way.
  if (!writeRefused && !ringRefused) {
    if (const char* why = unsupported(trial)) {
      if (std::getenv("TRAMEL_RANDOM_STATS")) {
        bool here = hasCycle(trial, a.d, !kMended[kCycle]);
        stats()[std::string("skipped: ") + why + (here ? " (in the deviant of the call) " : " (elsewhere) ") +
                op->name]++;
      }
      return "";
    }
  }
  log.push_back(describe(*op, a));
  if (std::getenv("TRAMEL_RANDOM_STATS")) {
    stats()[std::string(op->name) + (accepted ? "" : " (refused)")]++;
    const Dev& of = w.ref.devs[a.d];
    if (of.alive && !of.keepsUndo)
      stats()[std::string(op->name) + (of.depth > 0 ? " without undo, in a transaction" : " without undo")]++;
  }
  std::string thrown;
  bool threw = false;
  try {
    op->lib(w.lib, a);
  } catch (const NIMBA::Exception& e) {
    threw = true;
    thrown = e.getText();
  } catch (const std::exception& e) {
    return report(step, std::string("the library threw ") + e.what());
  }
  if (accepted && threw) return report(step, "the library refused: " + thrown);
  if (!accepted && !threw) return report(step, "the library accepted a call to be refused");
  // A refused commit still changes what it refuses with (a nested rollback
  // is answered); a refused write changes nothing.
  if (!writeRefused && !ringRefused) w.ref = std::move(trial);
  std::string diff;
  try {
    diff = difference(w.lib, w.ref);
  } catch (const NIMBA::Exception& e) {
    diff = "a read refused: " + e.getText();
  }
  if (!diff.empty()) return report(step, diff);
  return "";
}

}  // namespace randomops
