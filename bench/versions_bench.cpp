// What versions cost against the size of what they do not change: a write
// inside a transaction and a first write in a deviant to a diagram with n
// children, a root commit while D deviants fall back to the root (and what
// they keep after C commits), the release of an object the undo history
// names while the history holds n entries, the removal of a deviant beside
// D others, and a containment chain of depth n built from the top down. Each
// pair runs in the same process; the ratios are printed at the end. Read a
// row against the same row at a smaller size: the plain side's cost does not
// grow with n (or grows linearly for the chain).
#include <benchmark/benchmark.h>

#include "CountedAllocations.h"
#include "RatioReporter.h"

#include <chrono>
#include <memory>
#include <unordered_set>
#include <vector>

#include "TRAMEL/Configuration.h"
#include "nimba/NIMBA/Transaction.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"

namespace {

using NIMBA::Deviant;
using Clock = std::chrono::steady_clock;
typedef diagram::PointTemplate<double> Point;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---------------------------------------------------------------- plain side

struct PlainNode {
  bool isVisible = false;
  Point position;
  Point size;
  PlainNode* container = nullptr;
  // Shared between versions, as a versioned plain model would keep it.
  std::shared_ptr<std::vector<PlainNode*> > contained = std::make_shared<std::vector<PlainNode*> >();
};

// ---------------------------------------------------------------- our side

// A model with a diagram holding n graph nodes.
struct DiagramWorld {
  explicit DiagramWorld(size_t n)
      : model(NIMBA::NSInterface::ModelIntf::createNewEmptyModel()), root(model.getDeviant()) {
    TRAMEL::initialize();
    diagram = TRAMEL::Diagram::create(model);
    TRAMEL::GraphElement container = TRAMEL::castToGraphElement(diagram);
    children.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      children.push_back(TRAMEL::GraphNode::create(model));
      children.back()->setContainer(root, container);
    }
  }
  ~DiagramWorld() {
    diagram = TRAMEL::Diagram();
    children.clear();
    model->destroyModel();
  }
  NIMBA::Model model;
  Deviant root;
  TRAMEL::Diagram diagram;
  std::vector<TRAMEL::GraphNode> children;
};

// ---------------------------------------------------------------- write in a transaction

// One attribute of a diagram with n children written inside a transaction
// (the undo step is saved), then rolled back (not timed). stepBytes: what the
// write allocated.
void Ver_SetPositionInTxn(benchmark::State& state) {
  DiagramWorld w(state.range(0));
  double x = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    x += 1;
    NIMBA::Transaction t(w.root);
    Clock::time_point start = Clock::now();
    const size_t before = bench::gAllocatedBytes;
    w.diagram->setPosition(w.root, Point(x, x));
    bytes = bench::gAllocatedBytes - before;
    state.SetIterationTime(secondsSince(start));
    t.rollback();
  }
  state.counters["stepBytes"] = double(bytes);
}
void Base_SetPositionInTxn(benchmark::State& state) {
  PlainNode diagram;
  std::vector<PlainNode> children(state.range(0));
  for (PlainNode& c : children) diagram.contained->push_back(&c);
  double x = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    x += 1;
    Clock::time_point start = Clock::now();
    const size_t before = bench::gAllocatedBytes;
    std::unique_ptr<PlainNode> saved(new PlainNode(diagram));  // the undo step
    diagram.position = Point(x, x);
    benchmark::ClobberMemory();
    bytes = bench::gAllocatedBytes - before;
    state.SetIterationTime(secondsSince(start));
    diagram = *saved;
  }
  state.counters["stepBytes"] = double(bytes);
}

// ---------------------------------------------------------------- first write in a deviant

// The deviant's copy is dropped (not timed) before each write, so every write
// is a first write that copies the diagram's record.
void Ver_FirstWriteInDeviant(benchmark::State& state) {
  DiagramWorld w(state.range(0));
  Deviant d = w.model->createDeviant();
  double x = 0;
  for (auto _ : state) {
    x += 1;
    w.diagram->internal_setDeviation(d, nullptr);
    Clock::time_point start = Clock::now();
    w.diagram->setPosition(d, Point(x, x));
    state.SetIterationTime(secondsSince(start));
  }
}
void Base_FirstWriteInDeviant(benchmark::State& state) {
  PlainNode diagram;
  std::vector<PlainNode> children(state.range(0));
  for (PlainNode& c : children) diagram.contained->push_back(&c);
  double x = 0;
  for (auto _ : state) {
    x += 1;
    Clock::time_point start = Clock::now();
    std::unique_ptr<PlainNode> copy(new PlainNode(diagram));
    copy->position = Point(x, x);
    benchmark::ClobberMemory();
    state.SetIterationTime(secondsSince(start));
  }
}

// ---------------------------------------------------------------- root commit

const int kTouched = 10;

// A transaction writing 10 nodes in the root, committed while D deviants
// fall back to the root for them. Before each, (not timed) the deviants'
// copies and the history are dropped, so that every deviant falls back again.
void Ver_RootCommit(benchmark::State& state) {
  DiagramWorld w(kTouched);
  std::vector<Deviant> drafts;
  for (int64_t i = 0; i < state.range(0); ++i) drafts.push_back(w.model->createDeviant());
  double x = 0;
  for (auto _ : state) {
    x += 1;
    for (const Deviant& d : drafts)
      for (const TRAMEL::GraphNode& c : w.children) c->internal_setDeviation(d, nullptr);
    w.root.clearUndoHistory();
    Clock::time_point start = Clock::now();
    {
      NIMBA::Transaction t(w.root);
      for (const TRAMEL::GraphNode& c : w.children) c->setPosition(w.root, Point(x, x));
      t.commit();
    }
    state.SetIterationTime(secondsSince(start));
  }
}
void Base_RootCommit(benchmark::State& state) {
  std::vector<PlainNode> objects(kTouched);
  double x = 0;
  for (auto _ : state) {
    x += 1;
    Clock::time_point start = Clock::now();
    std::vector<std::pair<PlainNode*, PlainNode> > saved;
    for (PlainNode& o : objects) {
      saved.emplace_back(&o, o);
      o.position = Point(x, x);
    }
    benchmark::ClobberMemory();
    state.SetIterationTime(secondsSince(start));
  }
}

// What the drafts keep once the root has committed C times: D drafts made
// (not timed), then C root transactions writing the same 10 nodes, the
// root's own undo history dropped after each so that only what is kept for
// the drafts stays. draftBytes: the live bytes per draft afterwards (the
// drafts themselves included); it does not grow with C.
const int64_t kDrafts = 100;
void Ver_DraftBytesAfterCommits(benchmark::State& state) {
  size_t perDraft = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      DiagramWorld w(kTouched);
      const size_t before = bench::gLiveBytes;
      std::vector<Deviant> drafts;
      for (int64_t i = 0; i < kDrafts; ++i) drafts.push_back(w.model->createDeviant());
      state.ResumeTiming();
      for (int64_t c = 0; c < state.range(0); ++c) {
        NIMBA::Transaction t(w.root);
        for (const TRAMEL::GraphNode& n : w.children) n->setPosition(w.root, Point(double(c), 1));
        t.commit();
        w.root.clearUndoHistory();
      }
      state.PauseTiming();
      perDraft = (bench::gLiveBytes - before) / kDrafts;
    }
    state.ResumeTiming();
  }
  state.counters["draftBytes"] = double(perDraft);
}
void Base_DraftBytesAfterCommits(benchmark::State& state) {
  size_t perDraft = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::vector<PlainNode> nodes(kTouched);
      const size_t before = bench::gLiveBytes;
      // Each draft shares the nodes as they were before the first commit
      // made after it.
      std::vector<std::shared_ptr<const std::vector<PlainNode> > > drafts(kDrafts);
      state.ResumeTiming();
      for (int64_t c = 0; c < state.range(0); ++c) {
        auto snapshot = std::make_shared<const std::vector<PlainNode> >(nodes);
        for (auto& d : drafts)
          if (!d) d = snapshot;
        for (PlainNode& n : nodes) n.position = Point(double(c), 1);
        benchmark::ClobberMemory();
      }
      state.PauseTiming();
      perDraft = (bench::gLiveBytes - before) / kDrafts;
    }
    state.ResumeTiming();
  }
  state.counters["draftBytes"] = double(perDraft);
}

// ---------------------------------------------------------------- release

// The undo history holds n entries (n / 1000 committed transactions, each
// writing the same 1000 nodes, so that the model keeps its size) and names
// one more node, X, in its redo side; X is destroyed and its last handle
// dropped. X is made and written anew (not timed) before each.
const int64_t kNamedNodes = 1000;
void Ver_ReleaseNamedInHistory(benchmark::State& state) {
  TRAMEL::initialize();
  NIMBA::Model model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  Deviant root = model.getDeviant();
  std::vector<TRAMEL::GraphNode> named;
  for (int64_t i = 0; i < kNamedNodes; ++i) named.push_back(TRAMEL::GraphNode::create(model));
  for (int64_t step = 0; step < state.range(0) / kNamedNodes; ++step) {
    NIMBA::Transaction t(root);
    for (const TRAMEL::GraphNode& n : named) n->setPosition(root, Point(double(step), 1));
    t.commit();
  }
  for (auto _ : state) {
    TRAMEL::GraphNode x = TRAMEL::GraphNode::create(model);
    {
      NIMBA::Transaction t(root);
      x->setPosition(root, Point(2, 2));
      t.commit();
    }
    root.undo();
    Clock::time_point start = Clock::now();
    x->destroy(root);
    x = TRAMEL::GraphNode();
    state.SetIterationTime(secondsSince(start));
  }
  named.clear();
  model->destroyModel();
}
void Base_ReleaseNamedInHistory(benchmark::State& state) {
  std::unordered_set<PlainNode*> objects;
  for (auto _ : state) {
    PlainNode* x = new PlainNode();
    objects.insert(x);
    Clock::time_point start = Clock::now();
    objects.erase(x);
    delete x;
    benchmark::ClobberMemory();
    state.SetIterationTime(secondsSince(start));
  }
}

// ---------------------------------------------------------------- removing a deviant

// A deviant made (not timed) and removed while D others stay.
void Ver_RemoveDeviant(benchmark::State& state) {
  DiagramWorld w(0);
  std::vector<Deviant> others;
  for (int64_t i = 0; i < state.range(0); ++i) others.push_back(w.model->createDeviant());
  for (auto _ : state) {
    Deviant d = w.model->createDeviant();
    Clock::time_point start = Clock::now();
    w.model->removeDeviant(d);
    state.SetIterationTime(secondsSince(start));
  }
}
void Base_RemoveDeviant(benchmark::State& state) {
  std::unordered_set<PlainNode*> deviants;
  std::vector<std::unique_ptr<PlainNode> > others;
  for (int64_t i = 0; i < state.range(0); ++i) {
    others.emplace_back(new PlainNode());
    deviants.insert(others.back().get());
  }
  for (auto _ : state) {
    PlainNode* d = new PlainNode();
    deviants.insert(d);
    Clock::time_point start = Clock::now();
    deviants.erase(d);
    delete d;
    benchmark::ClobberMemory();
    state.SetIterationTime(secondsSince(start));
  }
}

// ---------------------------------------------------------------- containment chain

// A chain of depth n built from the top down: each new node joins the one
// made before it, which is the deepest so far.
void Ver_ChainTopDown(benchmark::State& state) {
  TRAMEL::initialize();
  for (auto _ : state) {
    state.PauseTiming();
    NIMBA::Model model = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
    Deviant root = model.getDeviant();
    std::vector<TRAMEL::GraphNode> chain;
    for (int64_t i = 0; i < state.range(0); ++i) chain.push_back(TRAMEL::GraphNode::create(model));
    state.ResumeTiming();
    for (size_t i = 1; i < chain.size(); ++i) chain[i]->setContainer(root, TRAMEL::castToGraphElement(chain[i - 1]));
    state.PauseTiming();
    chain.clear();
    model->destroyModel();
    state.ResumeTiming();
  }
}
void Base_ChainTopDown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<PlainNode> chain(state.range(0));
    state.ResumeTiming();
    for (size_t i = 1; i < chain.size(); ++i) {
      chain[i].container = &chain[i - 1];
      chain[i - 1].contained->push_back(&chain[i]);
    }
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Pairs pairs("Ver");
  auto byHand = [](std::vector<int64_t> sizes) {
    return [sizes](bench::Benchmark* b) {
      b->UseManualTime();
      for (int64_t n : sizes) b->Arg(n);
    };
  };
  pairs.add("SetPositionInTxn", Ver_SetPositionInTxn, Base_SetPositionInTxn, byHand({10, 1000, 100000}))
      .add("FirstWriteInDeviant", Ver_FirstWriteInDeviant, Base_FirstWriteInDeviant, byHand({10, 1000, 100000}))
      .add("RootCommit", Ver_RootCommit, Base_RootCommit, byHand({0, 10, 100, 1000}))
      .add("DraftBytesAfterCommits", Ver_DraftBytesAfterCommits, Base_DraftBytesAfterCommits,
           [](bench::Benchmark* b) { b->Arg(1)->Arg(10)->Arg(100); })
      .add("ReleaseNamedInHistory", Ver_ReleaseNamedInHistory, Base_ReleaseNamedInHistory,
           byHand({1000, 10000, 100000, 1000000}))
      // the same number of removals at every size
      .add("RemoveDeviant", Ver_RemoveDeviant, Base_RemoveDeviant,
           [](bench::Benchmark* b) { b->UseManualTime()->Arg(10)->Arg(1000)->Arg(10000)->Iterations(20000); })
      .add("ChainTopDown", Ver_ChainTopDown, Base_ChainTopDown, [](bench::Benchmark* b) { b->Arg(1000)->Arg(30000); });
  return bench::runWithRatios(argc, argv, pairs, "Versions / plain C++");
}
