// What a host pays through the public API against plain C++ doing the same
// work with structs, std::vector and std::unordered_map/set: transactions that
// create objects in models of growing size, undo and redo, creation in the
// root, destroying a diagram's child, typed and reflective access, the first
// write in a second deviant, rewiring an edge, adding to long lists, and the
// memory of one node. Each pair runs in the same process; the ratios are
// printed at the end.
#include <benchmark/benchmark.h>

#include "BenchModel.h"
#include "CountedAllocations.h"
#include "RatioReporter.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <vector>

#include "TRAMEL/PropertyIds.h"
#include "TRAMEL/Configuration.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/Transaction.h"
#include "nimba/NIMBA/ValueObject.h"
#include "TRAMEL/CoreSemanticModelBridge.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/SemanticModelBridge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"

namespace {

using NIMBA::Deviant;
using Clock = std::chrono::steady_clock;
typedef diagram::PointTemplate<double> Point;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---------------------------------------------------------------- plain side

// The baseline's node: a GraphNode's stored values in one struct.
struct PlainEdge;
struct PlainTag;
struct PlainNode {
  int id = 0;
  bool isVisible = false;
  Point position;
  Point size;
  PlainNode* container = nullptr;
  void* semanticModel = nullptr;
  std::vector<PlainNode*> contained;
  std::vector<PlainTag*> tags;
  std::vector<PlainEdge*> edges;
};
struct PlainEdge {
  PlainNode* src = nullptr;
  PlainNode* dst = nullptr;
};
struct PlainTag {
  std::vector<PlainNode*> elements;
};

// A plain model: the object list and the id table, with an undo log of the
// objects each transaction created.
struct PlainModel {
  explicit PlainModel(size_t n) {
    for (size_t i = 0; i < n; ++i) create();
  }
  ~PlainModel() {
    for (PlainNode* o : objects) delete o;
  }
  PlainNode* create() {
    PlainNode* o = new PlainNode();
    o->id = nextId++;
    objects.push_back(o);
    ids.emplace(o->id, o);
    return o;
  }
  // Takes back the last object made.
  void dropLast() {
    PlainNode* o = objects.back();
    objects.pop_back();
    ids.erase(o->id);
    delete o;
  }
  std::vector<PlainNode*> objects;
  std::unordered_map<int, PlainNode*> ids;
  std::vector<std::vector<PlainNode*> > undoLog;
  int nextId = 1;
};

// ---------------------------------------------------------------- our side

// A model holding n graph nodes made in the root, outside a transaction.
struct Nodes {
  explicit Nodes(size_t n) : model(NIMBA::NSInterface::ModelIntf::createNewEmptyModel()), root(model.getDeviant()) {
    TRAMEL::initialize();
    nodes.reserve(n);
    for (size_t i = 0; i < n; ++i) nodes.push_back(TRAMEL::GraphNode::create(model));
  }
  ~Nodes() {
    nodes.clear();
    model->destroyModel();
  }
  NIMBA::Model model;
  Deviant root;
  std::vector<TRAMEL::GraphNode> nodes;
};

// ---------------------------------------------------------------- transactions

// One transaction creating one node, committed; then (not timed) undone and
// the history dropped, so that the model keeps its size.
void Api_TxnCreateOne(benchmark::State& state) {
  Nodes m(state.range(0));
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    {
      NIMBA::Transaction t(m.model);
      benchmark::DoNotOptimize(TRAMEL::GraphNode::create(m.model));
      t.commit();
    }
    state.SetIterationTime(secondsSince(start));
    m.root.undo();
    m.root.clearUndoHistory();
  }
}
void Base_TxnCreateOne(benchmark::State& state) {
  PlainModel m(state.range(0));
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    m.undoLog.emplace_back();
    m.undoLog.back().push_back(m.create());
    benchmark::ClobberMemory();
    state.SetIterationTime(secondsSince(start));
    m.undoLog.pop_back();
    m.dropLast();
  }
}

// One transaction of 1 000 creates in a model of n; the time is per create.
constexpr int kCreatesPerTransaction = 1000;
void Api_CreateInTxn(benchmark::State& state) {
  Nodes m(state.range(0));
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    {
      NIMBA::Transaction t(m.model);
      for (int i = 0; i < kCreatesPerTransaction; ++i) benchmark::DoNotOptimize(TRAMEL::GraphNode::create(m.model));
      t.commit();
    }
    state.SetIterationTime(secondsSince(start) / kCreatesPerTransaction);
    m.root.undo();
    m.root.clearUndoHistory();
  }
}
void Base_CreateInTxn(benchmark::State& state) {
  PlainModel m(state.range(0));
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    m.undoLog.emplace_back();
    for (int i = 0; i < kCreatesPerTransaction; ++i) m.undoLog.back().push_back(m.create());
    benchmark::ClobberMemory();
    state.SetIterationTime(secondsSince(start) / kCreatesPerTransaction);
    m.undoLog.pop_back();
    for (int i = 0; i < kCreatesPerTransaction; ++i) m.dropLast();
  }
}

// Undo and redo of one committed transaction that moved n nodes.
void Api_UndoRedo(benchmark::State& state) {
  Nodes m(state.range(0));
  {
    NIMBA::Transaction t(m.model);
    for (TRAMEL::GraphNode& n : m.nodes) n->setPosition(m.root, Point(1, 2));
    t.commit();
  }
  for (auto _ : state) {
    m.root.undo();
    m.root.redo();
  }
}
void Base_UndoRedo(benchmark::State& state) {
  // Each object points at its live record; undo and redo swap it with the
  // saved one the transaction's log holds.
  struct PlainObject {
    PlainNode* record;
  };
  std::vector<PlainObject*> objects;
  std::vector<std::pair<PlainObject*, PlainNode*> > log;
  for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(new PlainObject{new PlainNode()});
  for (PlainObject* o : objects) log.emplace_back(o, new PlainNode());
  for (auto _ : state) {
    for (auto it = log.rbegin(); it != log.rend(); ++it) std::swap(it->first->record, it->second);
    benchmark::ClobberMemory();
    for (auto it = log.rbegin(); it != log.rend(); ++it) std::swap(it->first->record, it->second);
    benchmark::ClobberMemory();
  }
  for (auto& entry : log) delete entry.second;
  for (PlainObject* o : objects) {
    delete o->record;
    delete o;
  }
}

// ---------------------------------------------------------------- creation

// Creation in the root outside a transaction; the model is made anew every
// kBatch creates (not timed).
constexpr int kBatch = 10000;
void Api_CreateRoot(benchmark::State& state) {
  TRAMEL::initialize();
  NIMBA::Model model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  std::vector<TRAMEL::GraphNode> made;
  made.reserve(kBatch);
  for (auto _ : state) {
    made.push_back(TRAMEL::GraphNode::create(model));
    if (made.size() == kBatch) {
      state.PauseTiming();
      made.clear();
      model->destroyModel();
      model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
      state.ResumeTiming();
    }
  }
  made.clear();
  model->destroyModel();
}
void Base_CreateRoot(benchmark::State& state) {
  PlainModel* m = new PlainModel(0);
  m->objects.reserve(kBatch);
  for (auto _ : state) {
    benchmark::DoNotOptimize(m->create());
    if (m->objects.size() == kBatch) {
      state.PauseTiming();
      delete m;
      m = new PlainModel(0);
      m->objects.reserve(kBatch);
      state.ResumeTiming();
    }
  }
  delete m;
}

// One child of a diagram of 1 000 destroyed in the root outside a
// transaction; (not timed) a new child takes its place. The children are
// taken from all over the list.
constexpr size_t kDiagramChildren = 1000;
size_t nextVictim(size_t k) { return (k + 337) % kDiagramChildren; }
void Api_DestroyChild(benchmark::State& state) {
  Nodes m(0);
  TRAMEL::CoreSemanticModelBridge owner = TRAMEL::CoreSemanticModelBridge::create(m.model, "Class diagram");
  TRAMEL::Diagram diagram = TRAMEL::Diagram::create(m.model, owner, true);
  const TRAMEL::GraphElement container = TRAMEL::castToGraphElement(diagram);
  auto child = [&] {
    TRAMEL::GraphNode n = TRAMEL::GraphNode::create(m.model);
    n->setContainer(m.root, container);
    return n;
  };
  std::vector<TRAMEL::GraphNode> children;
  for (size_t i = 0; i < kDiagramChildren; ++i) children.push_back(child());
  size_t k = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    children[k]->destroy(m.root);
    state.SetIterationTime(secondsSince(start));
    children[k] = child();
    k = nextVictim(k);
  }
}
void Base_DestroyChild(benchmark::State& state) {
  PlainModel m(0);
  PlainNode* diagram = m.create();
  auto child = [&] {
    PlainNode* n = m.create();
    n->container = diagram;
    diagram->contained.push_back(n);
    return n;
  };
  std::vector<PlainNode*> children;
  for (size_t i = 0; i < kDiagramChildren; ++i) children.push_back(child());
  m.objects.clear();  // the id table alone finds the model's objects here
  size_t k = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    PlainNode* victim = children[k];
    std::vector<PlainNode*>& siblings = victim->container->contained;
    siblings.erase(std::find(siblings.begin(), siblings.end(), victim));
    m.ids.erase(victim->id);
    delete victim;
    benchmark::ClobberMemory();
    state.SetIterationTime(secondsSince(start));
    children[k] = child();
    m.objects.clear();
    k = nextVictim(k);
  }
  for (PlainNode* c : children) delete c;
  delete diagram;
}

// Typed access, the first write in a deviant, reflective access and
// rewiring an edge are measured in access_bench.cpp.

// ---------------------------------------------------------------- lists

// A node joins a container that already holds n children; (not timed) it
// leaves again.
void Api_AddChild(benchmark::State& state) {
  Nodes m(state.range(0) + 2);
  TRAMEL::GraphElement container = TRAMEL::castToGraphElement(m.nodes[0]);
  for (size_t i = 2; i < m.nodes.size(); ++i) m.nodes[i]->setContainer(m.root, container);
  const TRAMEL::GraphNode& child = m.nodes[1];
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    child->setContainer(m.root, container);
    state.SetIterationTime(secondsSince(start));
    child->removeContainer(m.root);
  }
}
void Base_AddChild(benchmark::State& state) {
  std::vector<PlainNode> nodes(state.range(0) + 2);
  PlainNode& container = nodes[0];
  std::unordered_set<PlainNode*> members;
  for (size_t i = 2; i < nodes.size(); ++i) {
    container.contained.push_back(&nodes[i]);
    members.insert(&nodes[i]);
    nodes[i].container = &container;
  }
  PlainNode& child = nodes[1];
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    if (members.insert(&child).second) container.contained.push_back(&child);
    child.container = &container;
    benchmark::ClobberMemory();
    state.SetIterationTime(secondsSince(start));
    members.erase(&child);
    container.contained.pop_back();
    child.container = nullptr;
  }
}

// A tag joins a node's tag list that already holds n tags (both ends kept);
// (not timed) it leaves again.
void Api_AddToRefList(benchmark::State& state) {
  Nodes m(1);
  const TRAMEL::GraphNode& n = m.nodes[0];
  std::vector<TRAMEL::ElementTag> tags;
  for (int64_t i = 0; i <= state.range(0); ++i) tags.push_back(TRAMEL::ElementTag::create(m.model));
  for (int64_t i = 1; i <= state.range(0); ++i) n->getTags(m.root).push_back(tags[i]);
  const TRAMEL::ElementTag& tag = tags[0];
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    n->getTags(m.root).push_back(tag);
    state.SetIterationTime(secondsSince(start));
    n->getTags(m.root).remove(tag);
  }
}
void Base_AddToRefList(benchmark::State& state) {
  PlainNode n;
  std::vector<PlainTag> tags(state.range(0) + 1);
  std::unordered_set<PlainTag*> members;
  for (size_t i = 1; i < tags.size(); ++i) {
    n.tags.push_back(&tags[i]);
    members.insert(&tags[i]);
    tags[i].elements.push_back(&n);
  }
  PlainTag& tag = tags[0];
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    if (members.insert(&tag).second) {
      n.tags.push_back(&tag);
      tag.elements.push_back(&n);
    }
    benchmark::ClobberMemory();
    state.SetIterationTime(secondsSince(start));
    members.erase(&tag);
    n.tags.pop_back();
    tag.elements.pop_back();
  }
}

// ---------------------------------------------------------------- memory

// Heap bytes in use and blocks allocated per object over 100 000 creates in
// the root (object, records, list and table entries: everything creation
// makes), as counters; the time is that of the whole run.
constexpr int kMemoryObjects = 100000;
struct Heap {
  Heap() : bytes(mallinfo2().uordblks), blocks(bench::gAllocations) {}
  void report(benchmark::State& state) const {
    state.counters["bytes_per_object"] = double(mallinfo2().uordblks - bytes) / kMemoryObjects;
    state.counters["allocations_per_object"] = double(bench::gAllocations - blocks) / kMemoryObjects;
  }
  size_t bytes;
  size_t blocks;
};

void Api_MemoryPerNode(benchmark::State& state) {
  TRAMEL::initialize();
  for (auto _ : state) {
    NIMBA::Model model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    std::vector<TRAMEL::GraphNode> made;
    made.reserve(kMemoryObjects);
    TRAMEL::GraphNode::create(model);  // first-use statics made before counting
    Heap before;
    for (int i = 0; i < kMemoryObjects; ++i) made.push_back(TRAMEL::GraphNode::create(model));
    before.report(state);
    made.clear();
    model->destroyModel();
  }
}
void Base_MemoryPerNode(benchmark::State& state) {
  for (auto _ : state) {
    PlainModel* m = new PlainModel(0);
    m->objects.reserve(kMemoryObjects);
    Heap before;
    for (int i = 0; i < kMemoryObjects; ++i) m->create();
    before.report(state);
    delete m;
  }
}

// Ids a host gives from its own numbering, scattered over the positive
// integers: the id table's cost per id bound on top of the model's own.
int32_t scatteredId(int i) {
  uint64_t x = uint64_t(i) * 0x9e3779b97f4a7c15ull;
  return static_cast<int32_t>((x >> 33) | 1);
}
void Api_MemoryPerScatteredId(benchmark::State& state) {
  TRAMEL::initialize();
  for (auto _ : state) {
    NIMBA::Model model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    const Deviant root = model.getDeviant();
    std::vector<TRAMEL::GraphNode> made;
    made.reserve(kMemoryObjects);
    for (int i = 0; i < kMemoryObjects; ++i) made.push_back(TRAMEL::GraphNode::create(model));
    Heap before;
    for (int i = 0; i < kMemoryObjects; ++i) model->bindObjectId(root, made[i], NIMBA::Integer(scatteredId(i)));
    before.report(state);
    made.clear();
    model->destroyModel();
  }
}
void Base_MemoryPerScatteredId(benchmark::State& state) {
  for (auto _ : state) {
    PlainModel* m = new PlainModel(kMemoryObjects);
    Heap before;
    for (int i = 0; i < kMemoryObjects; ++i) m->ids.emplace(scatteredId(i), m->objects[i]);
    before.report(state);
    delete m;
  }
}

// ---------------------------------------------------------------- destroy

// Destroying the top of a containment chain n deep (built anew, not timed).
void Api_DestroyChain(benchmark::State& state) {
  TRAMEL::initialize();
  for (auto _ : state) {
    state.PauseTiming();
    NIMBA::Model model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    Deviant root = model.getDeviant();
    TRAMEL::GraphNode top = TRAMEL::GraphNode::create(model);
    for (int64_t i = 1; i < state.range(0); ++i) {
      TRAMEL::GraphNode above = TRAMEL::GraphNode::create(model);
      top->setContainer(root, TRAMEL::castToGraphElement(above));
      top = above;
    }
    state.ResumeTiming();
    top->destroy(root);
    state.PauseTiming();
    top = TRAMEL::GraphNode();
    model->destroyModel();
    state.ResumeTiming();
  }
}
void Base_DestroyChain(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PlainModel* m = new PlainModel(0);
    PlainNode* top = m->create();
    for (int64_t i = 1; i < state.range(0); ++i) {
      PlainNode* above = m->create();
      top->container = above;
      above->contained.push_back(top);
      top = above;
    }
    state.ResumeTiming();
    // Each node leaves its container, the object list and the id table.
    std::vector<PlainNode*> work{top};
    std::unordered_set<PlainNode*> gone;
    while (!work.empty()) {
      PlainNode* o = work.back();
      work.pop_back();
      for (PlainNode* part : o->contained) work.push_back(part);
      o->contained.clear();
      o->container = nullptr;
      m->ids.erase(o->id);
      gone.insert(o);
    }
    m->objects.erase(std::remove_if(m->objects.begin(), m->objects.end(), [&](PlainNode* o) { return gone.count(o); }),
                     m->objects.end());
    benchmark::ClobberMemory();
    state.PauseTiming();
    for (PlainNode* o : gone) delete o;
    delete m;
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Pairs pairs("Api");
  auto byHand = [](std::vector<int64_t> sizes) {
    return [sizes](bench::Benchmark* b) {
      b->UseManualTime();
      for (int64_t n : sizes) b->Arg(n);
    };
  };
  pairs.add("TxnCreateOne", Api_TxnCreateOne, Base_TxnCreateOne, byHand({1000, 10000, 100000}))
      .add("CreateInTxn", Api_CreateInTxn, Base_CreateInTxn,
           [](bench::Benchmark* b) { b->UseManualTime()->Arg(100000)->Iterations(20); })
      .add("UndoRedo", Api_UndoRedo, Base_UndoRedo, [](bench::Benchmark* b) { b->Arg(1000); })
      .add("CreateRoot", Api_CreateRoot, Base_CreateRoot)
      .add("DestroyChild", Api_DestroyChild, Base_DestroyChild, byHand({}))
      .add("AddChild", Api_AddChild, Base_AddChild, byHand({100000}))
      .add("AddToRefList", Api_AddToRefList, Base_AddToRefList, byHand({100000}))
      .add("DestroyChain", Api_DestroyChain, Base_DestroyChain, [](bench::Benchmark* b) { b->Arg(1000)->Arg(10000); })
      .add("MemoryPerNode", Api_MemoryPerNode, Base_MemoryPerNode, [](bench::Benchmark* b) { b->Iterations(1); })
      .add("MemoryPerScatteredId", Api_MemoryPerScatteredId, Base_MemoryPerScatteredId,
           [](bench::Benchmark* b) { b->Iterations(1); });
  return bench::runWithRatios(argc, argv, pairs, "Public API / plain C++");
}
