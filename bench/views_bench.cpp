// The views of the many-valued ends against plain std containers doing the
// same work: reading a stored list through its raw view, the out-edges of an
// element (its edge list filtered by source), linking a tag through the
// association view (both ends kept in step), and reading a diagram's
// containees (parts one after the other). Each pair runs in the same process;
// the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include "BenchModel.h"
#include "PlainModel.h"
#include "RatioReporter.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "nimba/NIMBA/Sequence.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/NSImplementation/DiagramImpl.h"
#include "TRAMEL/NSImplementation/ElementTagImpl.h"
#include "TRAMEL/NSImplementation/GraphEdgeImpl.h"
#include "TRAMEL/NSImplementation/GraphNodeImpl.h"
#include "TRAMEL/NSImplementation/SemanticModelBridgeImpl.h"

namespace {

using NIMBA::Deviant;
using namespace TRAMEL::NSImplementation;
using bench::makeObject;
using bench::World;

using bench::PlainEdge;
using bench::PlainNode;
using bench::PlainTag;

void View_ReadTags(benchmark::State& state) {
  // Declared before the handles, so it is destroyed after them.
  World w;
  TRAMEL::GraphNode n(makeObject<GraphNodeImpl>(w.root), w.root);
  for (int64_t i = 0; i < state.range(0); ++i)
    n->getTagsWithoutAssociation(w.root).push_back(TRAMEL::ElementTag(makeObject<ElementTagImpl>(w.root), w.root));
  for (auto _ : state) {
    size_t seen = 0;
    // The view is fetched again in every iteration and each element arrives as a handle by value,
    // so both costs are part of the measured time.
    for (TRAMEL::ElementTag t : n->getTagsWithoutAssociation(w.root)) seen += t.getIntf() != nullptr;
    benchmark::DoNotOptimize(seen);
  }
}
void Base_ReadTags(benchmark::State& state) {
  // Sized once up front: the node keeps pointers to these elements, and growing the vector later
  // would leave them dangling.
  std::vector<PlainTag> tags(state.range(0));
  PlainNode n;
  for (PlainTag& t : tags) n.tags.push_back(&t);
  for (auto _ : state) {
    size_t seen = 0;
    for (PlainTag* t : n.tags) seen += t != nullptr;
    benchmark::DoNotOptimize(seen);
  }
}

void View_OutEdges(benchmark::State& state) {
  World w;
  TRAMEL::GraphNode a(makeObject<GraphNodeImpl>(w.root), w.root), b(makeObject<GraphNodeImpl>(w.root), w.root);
  for (int64_t i = 0; i < state.range(0); ++i) {
    TRAMEL::GraphEdge e(makeObject<GraphEdgeImpl>(w.root), w.root);
    // Odd i makes a the source and even i makes it the target. With 10 edges, a is the source of
    // edges 1, 3, 5, 7 and 9, so half of its edges pass the source filter.
    e->setSrcElement(w.root, i % 2 ? a : b);
    e->setDstElement(w.root, i % 2 ? b : a);
  }
  for (auto _ : state) {
    size_t seen = 0;
    for (TRAMEL::GraphEdge e : a->getOutEdgesWithoutAssociation(w.root)) seen += e.getIntf() != nullptr;
    benchmark::DoNotOptimize(seen);
  }
}
void Base_OutEdges(benchmark::State& state) {
  PlainNode a, b;
  std::vector<PlainEdge> edges(state.range(0));
  for (size_t i = 0; i < edges.size(); ++i) {
    edges[i].src = i % 2 ? &a : &b;
    edges[i].dst = i % 2 ? &b : &a;
    // Each edge is listed at both of its ends, so a.edges has the full count and the timed loop
    // must reject the half that starts at b.
    a.edges.push_back(&edges[i]);
    b.edges.push_back(&edges[i]);
  }
  for (auto _ : state) {
    size_t seen = 0;
    for (PlainEdge* e : a.edges) seen += e->src == &a;
    benchmark::DoNotOptimize(seen);
  }
}

// One tag linked to and unlinked from an element holding n tags.
void View_LinkTag(benchmark::State& state) {
  World w;
  TRAMEL::GraphNode n(makeObject<GraphNodeImpl>(w.root), w.root);
  for (int64_t i = 0; i < state.range(0); ++i)
    n->getTags(w.root).push_back(TRAMEL::ElementTag(makeObject<ElementTagImpl>(w.root), w.root));
  TRAMEL::ElementTag t(makeObject<ElementTagImpl>(w.root), w.root);
  // Linking and unlinking in the same iteration brings the element back to its initial tags, so
  // the list does not grow with the iteration count.
  for (auto _ : state) {
    n->getTags(w.root).push_back(t);
    n->getTags(w.root).remove(t);
  }
}
void Base_LinkTag(benchmark::State& state) {
  std::vector<PlainTag> tags(state.range(0));
  PlainNode n;
  // Mirrors the contents of n.tags, so a duplicate link is detected by hash lookup instead of a
  // scan of the vector.
  std::unordered_set<PlainTag*> members;
  for (PlainTag& t : tags) {
    n.tags.push_back(&t);
    members.insert(&t);
    t.elements.push_back(&n);
  }
  PlainTag t;
  for (auto _ : state) {
    // The second member is true only when the tag was not yet present; the erase below makes that
    // so again for the next iteration.
    if (members.insert(&t).second) {
      n.tags.push_back(&t);
      t.elements.push_back(&n);
    }
    if (members.erase(&t)) {
      // The tag was appended last, so the search passes all the others first: with 1000 tags it
      // matches at the 1001st entry.
      n.tags.erase(std::find(n.tags.begin(), n.tags.end(), &t));
      t.elements.erase(std::find(t.elements.begin(), t.elements.end(), &n));
    }
  }
}

void View_Containees(benchmark::State& state) {
  World w;
  TRAMEL::Diagram dg(makeObject<DiagramImpl>(w.root), w.root);
  for (int64_t i = 0; i < state.range(0); ++i)
    dg->getContainedWithoutAssociation(w.root).push_back(TRAMEL::GraphNode(makeObject<GraphNodeImpl>(w.root), w.root));
  dg->setOwner(w.root, TRAMEL::SemanticModelBridge(makeObject<SemanticModelBridgeImpl>(w.root), w.root));
  dg->getOwnedTagsWithoutAssociation(w.root).push_back(TRAMEL::ElementTag(makeObject<ElementTagImpl>(w.root), w.root));
  for (auto _ : state) {
    size_t seen = 0;
    for (NIMBA::ClassObject c : dg->getContaineeNIMBAsWithoutAssociation(w.root)) seen += c.getIntf() != nullptr;
    benchmark::DoNotOptimize(seen);
  }
}
void Base_Containees(benchmark::State& state) {
  std::vector<PlainNode> nodes(state.range(0));
  PlainNode dg, owner;
  PlainTag tag;
  for (PlainNode& n : nodes) dg.contained.push_back(&n);
  dg.container = &owner;
  dg.tags.push_back(&tag);
  for (auto _ : state) {
    size_t seen = 0;
    for (PlainNode* n : dg.contained) seen += n != nullptr;
    seen += dg.container != nullptr;
    for (PlainTag* t : dg.tags) seen += t != nullptr;
    benchmark::DoNotOptimize(seen);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Pairs pairs("View");
  // Runs each pair at 10 and at 1000 elements, the value the benchmarks read through
  // state.range(0), which shows how the ratio changes with size.
  const auto sizes = [](bench::Benchmark* b) { b->Arg(10)->Arg(1000); };
  pairs.add("ReadTags", View_ReadTags, Base_ReadTags, sizes)
      .add("OutEdges", View_OutEdges, Base_OutEdges, sizes)
      .add("LinkTag", View_LinkTag, Base_LinkTag, sizes)
      .add("Containees", View_Containees, Base_Containees, sizes);
  return bench::runWithRatios(argc, argv, pairs, "Many-valued views / plain std containers");
}
