// What an editor does most, reading, through the public API against plain C++
// doing the same work (structs holding std::vectors of pointers): a diagram's
// children with their positions, a node's out-edges with their targets, a
// node's tags, a drawing pass over a whole diagram (with the heap allocations
// it makes per node), and every property of many objects read by name
// through NIMBA's reflective API. Each pair runs in the same process; the
// ratios are printed at the end. Reflective get by id and by name of one
// property are in access_bench.cpp, creation and destruction in api_bench.cpp.
#include <benchmark/benchmark.h>

#include "BenchModel.h"
#include "PlainModel.h"
#include "CountedAllocations.h"
#include "RatioReporter.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/MetaIntf.h"
#include "nimba/NIMBA/Sequence.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/ElementTagImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"

namespace {

using NIMBA::Deviant;
using namespace TRAMEL::NSImplementation;
using bench::makeObject;
using bench::World;
typedef diagram::PointTemplate<double> Point;

// A value read, kept in registers so that the load that produced it stays.
inline void keepRead(const Point& p) { asm volatile("" : : "x"(p.x), "x"(p.y) : "memory"); }
inline void keepRead(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

// ---------------------------------------------------------------- plain side

using bench::PlainEdge;
using bench::PlainNode;
using bench::PlainTag;

// Position plus the positions of all containers.
__attribute__((noinline)) Point plainAbsPosition(const PlainNode* n) {
  Point a = n->position;
  for (const PlainNode* up = n->container; up != nullptr; up = up->container)
    a = Point(a.x + up->position.x, a.y + up->position.y);
  return a;
}

// ---------------------------------------------------------------- our side

TRAMEL::GraphNode makeNode(const World& w) { return TRAMEL::GraphNode(makeObject<GraphNodeImpl>(w.root), w.root); }

// A diagram holding n graph nodes (both ends of the containment kept), each
// at its own position.
struct DiagramOf : World {
  explicit DiagramOf(size_t n) : diagram(makeObject<DiagramImpl>(root), root) {
    nodes.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      nodes.push_back(makeNode(*this));
      nodes.back()->setContainer(root, TRAMEL::castToGraphElement(diagram));
      nodes.back()->setPosition(root, Point(double(i), double(i)));
      nodes.back()->setSize(root, Point(10, 5));
    }
  }
  TRAMEL::Diagram diagram;
  std::vector<TRAMEL::GraphNode> nodes;
};

// ---------------------------------------------------------------- children

void Read_DiagramChildren(benchmark::State& state) {
  DiagramOf w(state.range(0));
  for (auto _ : state)
    for (TRAMEL::DiagramElement c : w.diagram->getContained(w.root)) keepRead(c->getPosition(w.root));
}
void Base_DiagramChildren(benchmark::State& state) {
  std::vector<PlainNode> nodes(state.range(0));
  PlainNode dg;
  for (PlainNode& n : nodes) {
    n.container = &dg;
    dg.contained.push_back(&n);
  }
  PlainNode* d = &dg;
  benchmark::DoNotOptimize(d);
  for (auto _ : state)
    for (PlainNode* c : d->contained) keepRead(c->position);
}

// ---------------------------------------------------------------- out-edges

// A node with n out-edges and as many in-edges from another node: its edge
// list holds 2n edges, half of them shown.
void Read_OutEdges(benchmark::State& state) {
  World w;
  TRAMEL::GraphNode a = makeNode(w), b = makeNode(w);
  for (int64_t i = 0; i < 2 * state.range(0); ++i) {
    TRAMEL::GraphEdge e(makeObject<GraphEdgeImpl>(w.root), w.root);
    e->setSrcElement(w.root, i % 2 ? a : b);
    e->setDstElement(w.root, i % 2 ? b : a);
  }
  for (auto _ : state)
    for (TRAMEL::GraphEdge e : a->getOutEdges(w.root)) keepRead(e->getDstElement(w.root).getIntf());
}
void Base_OutEdges(benchmark::State& state) {
  PlainNode a, b;
  std::vector<PlainEdge> edges(2 * state.range(0));
  for (size_t i = 0; i < edges.size(); ++i) {
    edges[i].src = i % 2 ? &a : &b;
    edges[i].dst = i % 2 ? &b : &a;
    a.edges.push_back(&edges[i]);
    b.edges.push_back(&edges[i]);
  }
  PlainNode* n = &a;
  benchmark::DoNotOptimize(n);
  for (auto _ : state)
    for (PlainEdge* e : n->edges)
      if (e->src == n) keepRead(e->dst);
}

// ---------------------------------------------------------------- tags

void Read_Tags(benchmark::State& state) {
  World w;
  TRAMEL::GraphNode n = makeNode(w);
  for (int64_t i = 0; i < state.range(0); ++i)
    n->getTags(w.root).push_back(TRAMEL::ElementTag(makeObject<ElementTagImpl>(w.root), w.root));
  for (auto _ : state)
    for (TRAMEL::ElementTag t : n->getTags(w.root)) keepRead(t.getIntf());
}
void Base_Tags(benchmark::State& state) {
  std::vector<PlainTag> tags(state.range(0));
  PlainNode node;
  for (PlainTag& t : tags) {
    node.tags.push_back(&t);
    t.elements.push_back(&node);
  }
  PlainNode* n = &node;
  benchmark::DoNotOptimize(n);
  for (auto _ : state)
    for (PlainTag* t : n->tags) keepRead(t);
}

// ---------------------------------------------------------------- drawing pass

// The edge i goes from node i to another node of the diagram.
size_t edgeTarget(size_t i, size_t n) { return (i * 7919 + 1) % n; }

// Heap blocks allocated per node over the timed passes, as a counter.
struct Allocations {
  Allocations() : blocks(bench::gAllocations) {}
  void report(benchmark::State& state, size_t nodes) const {
    state.counters["allocations_per_node"] =
        double(bench::gAllocations - blocks) / double(nodes * (state.iterations() ? state.iterations() : 1));
  }
  size_t blocks;
};

// Every node of a diagram of n: its absolute position and size, and the
// source and target of each of its out-edges (n edges in all).
void Read_DrawingPass(benchmark::State& state) {
  const size_t n = state.range(0);
  DiagramOf w(n);
  for (size_t i = 0; i < n; ++i) {
    TRAMEL::GraphEdge e(makeObject<GraphEdgeImpl>(w.root), w.root);
    e->setSrcElement(w.root, w.nodes[i]);
    e->setDstElement(w.root, w.nodes[edgeTarget(i, n)]);
  }
  const Allocations before;
  for (auto _ : state) {
    for (TRAMEL::DiagramElement c : w.diagram->getContained(w.root)) {
      keepRead(c->getAbsPosition(w.root));
      keepRead(c->getSize(w.root));
      TRAMEL::GraphElement g = TRAMEL::castToGraphElement(c);
      for (TRAMEL::GraphEdge e : g->getOutEdges(w.root)) {
        keepRead(e->getSrcElement(w.root).getIntf());
        keepRead(e->getDstElement(w.root).getIntf());
      }
    }
  }
  before.report(state, n);
}
void Base_DrawingPass(benchmark::State& state) {
  const size_t n = state.range(0);
  std::vector<PlainNode> nodes(n);
  std::vector<PlainEdge> edges(n);
  PlainNode dg;
  for (size_t i = 0; i < n; ++i) {
    nodes[i].container = &dg;
    nodes[i].position = Point(double(i), double(i));
    nodes[i].size = Point(10, 5);
    dg.contained.push_back(&nodes[i]);
    edges[i].src = &nodes[i];
    edges[i].dst = &nodes[edgeTarget(i, n)];
    nodes[i].edges.push_back(&edges[i]);
    if (edges[i].dst != edges[i].src) edges[i].dst->edges.push_back(&edges[i]);
  }
  PlainNode* d = &dg;
  benchmark::DoNotOptimize(d);
  const Allocations before;
  for (auto _ : state) {
    for (PlainNode* c : d->contained) {
      keepRead(plainAbsPosition(c));
      keepRead(c->size);
      for (PlainEdge* e : c->edges) {
        if (e->src != c) continue;
        keepRead(e->src);
        keepRead(e->dst);
      }
    }
  }
  before.report(state, n);
}

// ---------------------------------------------------------------- reflective dump

// Nanoseconds per property read, as a counter: the two sides read different
// numbers of properties.
void perProperty(benchmark::State& state, size_t readsPerIteration) {
  state.counters["ns_per_property"] = benchmark::Counter(
      1e-9 * double(readsPerIteration), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The names of every property of an object's class (own and inherited) that
// reads without a failure, with whether it is many-valued.
struct NamedProperty {
  NIMBA::String name;
  bool multi;
};
std::vector<NamedProperty> readableProperties(const NIMBA::ClassObject& object) {
  std::vector<NamedProperty> out;
  std::vector<NIMBA::ImmutableClass> pending(1, object->getMetaClass());
  while (!pending.empty()) {
    NIMBA::ImmutableClass c = pending.back();
    pending.pop_back();
    for (const NIMBA::ImmutableProperty& p : c->getOwnProperties(c.getDeviant())) {
      NamedProperty named{p->getName(p.getDeviant()), p->isMultiValued(p.getDeviant())};
      try {
        if (named.multi)
          object->get(object.getDeviant(), named.name);
        else
          object->getOne(object.getDeviant(), named.name);
      } catch (const NIMBA::Exception&) {
        continue;
      }
      out.push_back(named);
    }
    for (const NIMBA::ImmutableClass& s : c->getSuperClasses(c.getDeviant())) pending.push_back(s);
  }
  return out;
}

// Every readable property of each of n nodes by name: a single value through
// getOne, a many-valued one by walking get's sequence. The time is per
// property read.
void Read_AllByName(benchmark::State& state) {
  DiagramOf w(state.range(0));
  for (TRAMEL::GraphNode& n : w.nodes)
    n->getTags(w.root).push_back(TRAMEL::ElementTag(makeObject<ElementTagImpl>(w.root), w.root));
  const std::vector<NamedProperty> properties = readableProperties(NIMBA::ClassObject(w.nodes[0].getIntf(), w.root));
  for (auto _ : state) {
    for (const TRAMEL::GraphNode& n : w.nodes) {
      const TRAMEL::NSInterface::GraphNodeIntf* o = n.getIntf();
      for (const NamedProperty& p : properties) {
        if (!p.multi) {
          benchmark::DoNotOptimize(o->getOne(w.root, p.name));
          continue;
        }
        for (NIMBA::Object v : o->get(w.root, p.name)) keepRead(v.getIntf());
      }
    }
  }
  state.counters["properties"] = double(properties.size());
  perProperty(state, w.nodes.size() * properties.size());
}

// The baseline's boxed value: a heap copy behind a common base.
struct Boxed {
  virtual ~Boxed() {}
};
template <class T>
struct BoxedValue : Boxed {
  explicit BoxedValue(const T& v) : value(v) {}
  T value;
};
template <class T>
std::unique_ptr<Boxed> box(const T& v) {
  return std::unique_ptr<Boxed>(new BoxedValue<T>(v));
}

// A plain node with the rest of what a graph node answers by name.
struct NamedNode : PlainNode {
  bool visible = true;
  bool isDiagram = false;
  const void* semanticModel = nullptr;
  const void* model = nullptr;
};
const NamedNode* named(const PlainNode* n) { return static_cast<const NamedNode*>(n); }

// The properties a graph node answers by name, the same as our side reads.
enum PlainProperty {
  kIsVisible = 1,
  kPosition,
  kAbsPosition,
  kCenter,
  kAbsCenter,
  kSize,
  kContainer,
  kDiagram,
  kSemanticModel,
  kModel,
  kRootModel,
  kContainerAgain,
  kFirstList,
  kContained = kFirstList,
  kEdges,
  kOutEdges,
  kInEdges,
  kTags,
  kContainees
};
Point centerOf(const Point& at, const Point& size) { return Point(at.x + size.x / 2, at.y + size.y / 2); }
__attribute__((noinline)) std::unique_ptr<Boxed> plainGet(const NamedNode* o, unsigned id) {
  switch (id) {
    case kIsVisible:
      return box(o->visible);
    case kPosition:
      return box(o->position);
    case kAbsPosition:
      return box(plainAbsPosition(o));
    case kCenter:
      return box(centerOf(o->position, o->size));
    case kAbsCenter:
      return box(centerOf(plainAbsPosition(o), o->size));
    case kSize:
      return box(o->size);
    case kContainer:
    case kContainerAgain:
      return box(static_cast<const PlainNode*>(o->container));
    case kDiagram: {
      const PlainNode* up = o->container;
      while (up != nullptr && !named(up)->isDiagram) up = up->container;
      return box(up);
    }
    case kSemanticModel:
      return box(o->semanticModel);
    case kModel:
      return box(o->model);
    case kRootModel: {
      const PlainNode* top = o;
      while (top->container != nullptr) top = top->container;
      return box(named(top)->model);
    }
  }
  return nullptr;
}
// A list property: its elements handed to keepRead one by one.
__attribute__((noinline)) void plainList(const NamedNode* o, unsigned id) {
  switch (id) {
    case kContained:
      for (const PlainNode* c : o->contained) keepRead(c);
      return;
    case kEdges:
      for (const PlainEdge* e : o->edges) keepRead(e);
      return;
    case kOutEdges:
      for (const PlainEdge* e : o->edges)
        if (e->src == o) keepRead(e);
      return;
    case kInEdges:
      for (const PlainEdge* e : o->edges)
        if (e->dst == o) keepRead(e);
      return;
    case kTags:
      for (const PlainTag* t : o->tags) keepRead(t);
      return;
    case kContainees:
      for (const PlainNode* c : o->contained) keepRead(c);
      if (o->semanticModel != nullptr) keepRead(o->semanticModel);
      return;
  }
}
void Base_AllByName(benchmark::State& state) {
  const std::unordered_map<std::string, unsigned> byName = {{"isVisible", kIsVisible},
                                                            {"position", kPosition},
                                                            {"absPosition", kAbsPosition},
                                                            {"center", kCenter},
                                                            {"absCenter", kAbsCenter},
                                                            {"size", kSize},
                                                            {"container", kContainer},
                                                            {"diagram", kDiagram},
                                                            {"semanticModel", kSemanticModel},
                                                            {"modelNIMBA", kModel},
                                                            {"rootModel", kRootModel},
                                                            {"containerNIMBA", kContainerAgain},
                                                            {"contained", kContained},
                                                            {"edge", kEdges},
                                                            {"outEdge", kOutEdges},
                                                            {"inEdge", kInEdges},
                                                            {"tag", kTags},
                                                            {"containeeNIMBA", kContainees}};
  std::vector<std::string> names;
  for (const auto& entry : byName) names.push_back(entry.first);
  std::vector<NamedNode> nodes(state.range(0));
  std::vector<PlainTag> tags(nodes.size());
  NamedNode dg;
  dg.isDiagram = true;
  dg.model = &dg;
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i].container = &dg;
    nodes[i].model = &dg;
    dg.contained.push_back(&nodes[i]);
    nodes[i].tags.push_back(&tags[i]);
  }
  const NamedNode* first = nodes.data();
  asm volatile("" : "+r"(first));  // the nodes are not known to the optimiser
  for (auto _ : state) {
    for (size_t i = 0; i < nodes.size(); ++i) {
      const NamedNode* o = first + i;
      for (const std::string& name : names) {
        auto at = byName.find(name);
        const unsigned id = at == byName.end() ? 0 : at->second;
        if (id < kFirstList)
          benchmark::DoNotOptimize(plainGet(o, id));
        else
          plainList(o, id);
      }
    }
  }
  state.counters["properties"] = double(names.size());
  perProperty(state, nodes.size() * names.size());
}

}  // namespace

int main(int argc, char** argv) {
  bench::Pairs pairs("Read");
  const auto sizes = [](bench::Benchmark* b) { b->Arg(10)->Arg(1000); };
  pairs.add("DiagramChildren", Read_DiagramChildren, Base_DiagramChildren, sizes)
      .add("OutEdges", Read_OutEdges, Base_OutEdges, sizes)
      .add("Tags", Read_Tags, Base_Tags, [](bench::Benchmark* b) { b->Arg(10); })
      .add("DrawingPass", Read_DrawingPass, Base_DrawingPass, [](bench::Benchmark* b) { b->Arg(10000); })
      .add("AllByName", Read_AllByName, Base_AllByName, [](bench::Benchmark* b) { b->Arg(1000); });
  return bench::runWithRatios(argc, argv, pairs, "Reading / plain C++");
}
