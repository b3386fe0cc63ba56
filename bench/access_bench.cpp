// Property access through the public API against plain C++ doing the same
// work: typed get and set through a handle in the root deviant, the first
// write in a second deviant, reflective get by property id and by name (the
// value boxed), and rewiring an edge's source between two nodes with both
// ends kept in step. Each pair runs in the same process; the ratios are
// printed at the end.
#include <benchmark/benchmark.h>

#include "BenchModel.h"
#include "RatioReporter.h"
#include "plain/VirtualNode.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "TRAMEL/PropertyIds.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"

namespace {

using NIMBA::Deviant;
using namespace TRAMEL::NSImplementation;
using bench::makeObject;
using bench::World;
typedef diagram::PointTemplate<double> Point;

// The baseline's objects: plain structs.
struct PlainNode;
struct PlainEdge {
  PlainNode* src = nullptr;
  PlainNode* dst = nullptr;
};
struct PlainNode {
  bool isVisible = false;
  Point position;
  Point size;
  std::vector<void*> tags;
  std::vector<PlainEdge*> edges;
  std::vector<PlainNode*> contained;
  PlainNode* semanticModel = nullptr;
};

// A plain object on the heap, reached through a pointer the optimiser cannot
// see through.
template <class T>
struct Plain {
  Plain() { benchmark::DoNotOptimize(p); }
  std::unique_ptr<T> owner{new T()};
  T* p = owner.get();
};

// A value read, kept in registers: the load that produced it stays in the
// loop. (benchmark::DoNotOptimize on the field, or on a local copy of it, lets
// g++ drop the load and time an empty loop.) Both sides of a typed get sink
// their value this way, so neither pays a store the other does not.
inline void keepRead(bool v) { asm volatile("" : : "r"(v) : "memory"); }
inline void keepRead(const Point& p) { asm volatile("" : : "x"(p.x), "x"(p.y) : "memory"); }

// A node made the way creation makes it, seen through its handle.
struct Node : World {
  Node() : node(makeObject<GraphNodeImpl>(root), root) {}
  TRAMEL::GraphNode node;
};

// ---------------------------------------------------------------- typed access

void Acc_GetPosition(benchmark::State& state) {
  Node w;
  for (auto _ : state) keepRead(w.node->getPosition(w.root));
}
void Base_GetPosition(benchmark::State& state) {
  Plain<PlainNode> n;
  PlainNode* o = n.p;
  for (auto _ : state) keepRead(o->position);
}

// The same reads through a plain virtual getter: the floor of any typed get
// through an interface.
void Base_VirtualGetPosition(benchmark::State& state) {
  std::unique_ptr<bench::VirtualNode> n(bench::makeVirtualNode());
  const bench::VirtualNode* o = n.get();
  for (auto _ : state) keepRead(o->getPosition());
}
void Base_VirtualIsVisible(benchmark::State& state) {
  std::unique_ptr<bench::VirtualNode> n(bench::makeVirtualNode());
  const bench::VirtualNode* o = n.get();
  for (auto _ : state) keepRead(o->isVisible());
}

void Acc_GetIsVisible(benchmark::State& state) {
  Node w;
  for (auto _ : state) keepRead(w.node->isVisible(w.root));
}
void Base_GetIsVisible(benchmark::State& state) {
  Plain<PlainNode> n;
  PlainNode* o = n.p;
  for (auto _ : state) keepRead(o->isVisible);
}

// Every set changes the value, so every one writes.
void Acc_SetPosition(benchmark::State& state) {
  Node w;
  double x = 0;
  for (auto _ : state) {
    x += 1;
    w.node->setPosition(w.root, Point(x, x));
  }
}
void Base_SetPosition(benchmark::State& state) {
  Plain<PlainNode> n;
  PlainNode* o = n.p;
  double x = 0;
  for (auto _ : state) {
    x += 1;
    const Point p(x, x);
    if (o->position.x != p.x || o->position.y != p.y) o->position = p;
    benchmark::ClobberMemory();
  }
}

void Acc_SetIsVisible(benchmark::State& state) {
  Node w;
  bool v = false;
  for (auto _ : state) {
    v = !v;
    w.node->setIsVisible(w.root, v);
  }
}
void Base_SetIsVisible(benchmark::State& state) {
  Plain<PlainNode> n;
  PlainNode* o = n.p;
  bool v = false;
  for (auto _ : state) {
    v = !v;
    if (o->isVisible != v) o->isVisible = v;
    benchmark::ClobberMemory();
  }
}

// Each iteration drops the deviant's copy and writes again through the
// handle, so every write is a first write that copies the node's record.
void Acc_FirstWriteInDeviant(benchmark::State& state) {
  Node w;
  Deviant d = w.model->createDeviant();
  TRAMEL::GraphNode inDraft(w.node.getIntf(), d);
  double x = 0;
  for (auto _ : state) {
    x += 1;
    inDraft->internal_setDeviation(d, nullptr);
    inDraft->setPosition(d, Point(x, x));
  }
}
void Base_FirstWriteInDeviant(benchmark::State& state) {
  PlainNode root;
  std::unordered_map<const void*, PlainNode*> deviant;
  double x = 0;
  for (auto _ : state) {
    x += 1;
    auto at = deviant.find(&root);
    if (at != deviant.end()) {
      delete at->second;
      deviant.erase(at);
    }
    PlainNode*& copy = deviant[&root];
    copy = new PlainNode(root);
    copy->position = Point(x, x);
    benchmark::ClobberMemory();
  }
  for (auto& entry : deviant) delete entry.second;
}

// ---------------------------------------------------------------- reflective access

// The baseline's boxed value: a heap copy behind a common base.
struct Boxed {
  virtual ~Boxed() {}
};
template <class T>
struct BoxedValue : Boxed {
  explicit BoxedValue(const T& v) : value(v) {}
  T value;
};
enum PlainProperty { kIsVisible = 1, kPosition = 2, kSize = 6 };
__attribute__((noinline)) std::unique_ptr<Boxed> plainGet(const PlainNode* o, unsigned id) {
  switch (id) {
    case kIsVisible:
      return std::unique_ptr<Boxed>(new BoxedValue<bool>(o->isVisible));
    case kPosition:
      return std::unique_ptr<Boxed>(new BoxedValue<Point>(o->position));
    case kSize:
      return std::unique_ptr<Boxed>(new BoxedValue<Point>(o->size));
  }
  return nullptr;
}

void Acc_GetById(benchmark::State& state) {
  Node w;
  const NIMBA::IntrospectiveMethods& record = TRAMEL::NSInterface::DiagramElementIntf::sIntrospectiveMethods;
  const NIMBA::NSInterface::ClassObjectIntf* object = w.node.getIntf();
  for (auto _ : state)
    benchmark::DoNotOptimize(record.fGetSingleValued(object, w.root, TRAMEL::DiagramElementPropertyId::POSITION));
}
void Base_GetById(benchmark::State& state) {
  Plain<PlainNode> n;
  const PlainNode* o = n.p;
  unsigned id = kPosition;
  benchmark::DoNotOptimize(id);
  for (auto _ : state) benchmark::DoNotOptimize(plainGet(o, id));
}

void Acc_GetByName(benchmark::State& state) {
  Node w;
  const NIMBA::String name("position");
  for (auto _ : state) benchmark::DoNotOptimize(w.node->getOne(w.root, name));
}
void Base_GetByName(benchmark::State& state) {
  const std::unordered_map<std::string, unsigned> byName = {
      {"isVisible", kIsVisible}, {"position", kPosition}, {"size", kSize}};
  Plain<PlainNode> n;
  const PlainNode* o = n.p;
  const std::string name("position");
  for (auto _ : state) {
    auto at = byName.find(name);
    benchmark::DoNotOptimize(plainGet(o, at == byName.end() ? 0 : at->second));
  }
}

// ---------------------------------------------------------------- rewiring

// An edge's source moved back and forth between two nodes: the edge leaves
// one node's edge list and joins the other's.
void Acc_RewireSource(benchmark::State& state) {
  World w;
  TRAMEL::GraphNode a(makeObject<GraphNodeImpl>(w.root), w.root), b(makeObject<GraphNodeImpl>(w.root), w.root);
  TRAMEL::GraphEdge e(makeObject<GraphEdgeImpl>(w.root), w.root);
  e->setSrcElement(w.root, a);
  bool atA = true;
  for (auto _ : state) {
    atA = !atA;
    e->setSrcElement(w.root, atA ? a : b);
  }
}
void Base_RewireSource(benchmark::State& state) {
  Plain<PlainNode> a, b;
  Plain<PlainEdge> e;
  PlainEdge* edge = e.p;
  edge->src = a.p;
  a.p->edges.push_back(edge);
  bool atA = true;
  for (auto _ : state) {
    atA = !atA;
    PlainNode* next = atA ? a.p : b.p;
    if (edge->src == next) continue;
    if (edge->src) {
      std::vector<PlainEdge*>& old = edge->src->edges;
      old.erase(std::find(old.begin(), old.end(), edge));
    }
    edge->src = next;
    if (std::find(next->edges.begin(), next->edges.end(), edge) == next->edges.end()) next->edges.push_back(edge);
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Pairs pairs("Acc");
  pairs.add("GetPosition", Acc_GetPosition, Base_GetPosition)
      .add("GetIsVisible", Acc_GetIsVisible, Base_GetIsVisible)
      .add("GetPositionAgainstVirtualGetter", Acc_GetPosition, Base_VirtualGetPosition)
      .add("GetIsVisibleAgainstVirtualGetter", Acc_GetIsVisible, Base_VirtualIsVisible)
      .add("SetPosition", Acc_SetPosition, Base_SetPosition)
      .add("SetIsVisible", Acc_SetIsVisible, Base_SetIsVisible)
      .add("FirstWriteInDeviant", Acc_FirstWriteInDeviant, Base_FirstWriteInDeviant)
      .add("GetById", Acc_GetById, Base_GetById)
      .add("GetByName", Acc_GetByName, Base_GetByName)
      .add("RewireSource", Acc_RewireSource, Base_RewireSource);
  return bench::runWithRatios(argc, argv, pairs, "Property access / plain C++");
}
