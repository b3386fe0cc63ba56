// The per-object state table against a plain struct doing the same work:
// read and write of a property in the root deviant, the first write in a
// second deviant (a private copy of the record), and a transaction touching
// n objects that is committed and undone. Each pair runs in the same process;
// the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include "BenchModel.h"
#include "RatioReporter.h"

#include <unordered_map>
#include <memory>
#include <vector>

#include "nimba/NIMBA/Transaction.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"

namespace {

using NIMBA::Deviant;
using TRAMEL::NSImplementation::GraphEdgeImpl;
typedef diagram::PointTemplate<double> Point;

// The baseline's object: the edge's stored values in one struct.
struct PlainEdge {
  diagram::Path path;
  void* srcElement = nullptr;
  void* dstElement = nullptr;
  void* semanticModel = nullptr;
  bool isVisible = false;
  Point position;
  Point size;
};

// A model with n edges made the way creation makes them.
struct Edges : bench::World {
  explicit Edges(size_t n) {
    for (size_t i = 0; i < n; ++i) {
      GraphEdgeImpl* impl = bench::makeObject<GraphEdgeImpl>(root);
      handles.emplace_back(impl, root);
      impls.push_back(impl);
    }
  }
  ~Edges() { handles.clear(); }
  std::vector<TRAMEL::GraphEdge> handles;
  std::vector<GraphEdgeImpl*> impls;
};

void Tbl_ReadRoot(benchmark::State& state) {
  Edges e(1);
  GraphEdgeImpl* o = e.impls[0];
  for (auto _ : state) benchmark::DoNotOptimize(o->deviations.getReadState(e.root)->getPosition(e.root));
}
void Base_ReadRoot(benchmark::State& state) {
  const std::unique_ptr<PlainEdge> owned(new PlainEdge());  // on the heap: a stack object reached only through
  // the optimiser barrier is misread in the sanitizer build
  PlainEdge& edge = *owned;
  PlainEdge* o = &edge;
  benchmark::DoNotOptimize(o);
  for (auto _ : state) benchmark::DoNotOptimize(o->position);
}

void Tbl_WriteRoot(benchmark::State& state) {
  Edges e(1);
  GraphEdgeImpl* o = e.impls[0];
  double x = 0;
  for (auto _ : state) {
    x += 1;
    o->deviations.getWriteState(e.root)->setPosition(e.root, Point(x, x));
  }
}
void Base_WriteRoot(benchmark::State& state) {
  const std::unique_ptr<PlainEdge> owned(new PlainEdge());  // on the heap: a stack object reached only through
  // the optimiser barrier is misread in the sanitizer build
  PlainEdge& edge = *owned;
  PlainEdge* o = &edge;
  benchmark::DoNotOptimize(o);
  double x = 0;
  for (auto _ : state) {
    x += 1;
    o->position = Point(x, x);
    benchmark::ClobberMemory();
  }
}

// Each iteration drops the deviant's copy and writes again, so every write is
// a first write that copies the record.
void Tbl_FirstWriteInDeviant(benchmark::State& state) {
  Edges e(1);
  GraphEdgeImpl* o = e.impls[0];
  Deviant d = e.model->createDeviant();
  for (auto _ : state) {
    o->internal_setDeviation(d, nullptr);
    o->deviations.getWriteState(d)->setPosition(d, Point(1, 1));
  }
}
void Base_FirstWriteInDeviant(benchmark::State& state) {
  PlainEdge root;
  std::unordered_map<const void*, PlainEdge*> deviant;
  for (auto _ : state) {
    auto at = deviant.find(&root);
    if (at != deviant.end()) {
      delete at->second;
      deviant.erase(at);
    }
    PlainEdge*& copy = deviant[&root];
    copy = new PlainEdge(root);
    copy->position = Point(1, 1);
    benchmark::ClobberMemory();
  }
  for (auto& entry : deviant) delete entry.second;
}

// A transaction writing one property of each of n objects, committed, then
// undone.
void Tbl_UndoTransaction(benchmark::State& state) {
  Edges e(state.range(0));
  double x = 0;
  for (auto _ : state) {
    x += 1;
    {
      NIMBA::Transaction t(e.root);
      for (GraphEdgeImpl* o : e.impls) o->deviations.getWriteState(e.root)->setPosition(e.root, Point(x, x));
      t.commit();
    }
    NIMBA::Transaction::undo(e.root);
  }
}
void Base_UndoTransaction(benchmark::State& state) {
  std::vector<PlainEdge> objects(state.range(0));
  double x = 0;
  for (auto _ : state) {
    x += 1;
    std::vector<std::pair<PlainEdge*, PlainEdge> > saved;
    for (PlainEdge& o : objects) {
      saved.emplace_back(&o, o);
      o.position = Point(x, x);
    }
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) *it->first = it->second;
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Pairs pairs("Tbl");
  pairs.add("ReadRoot", Tbl_ReadRoot, Base_ReadRoot)
      .add("WriteRoot", Tbl_WriteRoot, Base_WriteRoot)
      .add("FirstWriteInDeviant", Tbl_FirstWriteInDeviant, Base_FirstWriteInDeviant)
      .add("UndoTransaction", Tbl_UndoTransaction, Base_UndoTransaction,
           [](bench::Benchmark* b) { b->Arg(10)->Arg(1000); });
  return bench::runWithRatios(argc, argv, pairs, "State table / plain struct");
}
