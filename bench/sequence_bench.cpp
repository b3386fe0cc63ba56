// NIMBA's reference sequence against a plain std::vector + std::unordered_set
// doing the same work (ordered, duplicate-free, one count per element), for
// push_back, contains, remove and copy at n = 10, 1000 and 100000. Each pair
// runs in the same process; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "../platform/nimba/tests/sequence/CountingElement.h"

namespace {

using seqtest::Counting;
using seqtest::CountingIntf;
using seqtest::CountingSequence;

// One deviant serves all handles and sequence calls here, so filling, reading and copying work in
// the same one.
const NIMBA::Deviant kDeviant;

// The baseline's element: a plain counted struct.
struct PlainElement {
  // Goes up when a PlainSequence takes the element in and down when it lets go.
  int count = 0;
};

// The baseline container: order in a vector, membership in a hash set.
struct PlainSequence {
  // Both members hold the same pointers, each once; a change to one needs the same change in the
  // other.
  std::vector<PlainElement*> order;
  std::unordered_set<PlainElement*> members;

  // The set decides: a duplicate fails to insert, so order and count stay as they were.
  void push_back(PlainElement* e) {
    if (!members.insert(e).second) return;
    order.push_back(e);
    ++e->count;
  }
  bool contains(PlainElement* e) const { return members.count(e) != 0; }
  // Returns how many were removed, 0 or 1. Erasing from the set first proves membership, so the
  // linear search in order finds the element and never hands end() to erase.
  unsigned remove(PlainElement* e) {
    if (members.erase(e) == 0) return 0;
    order.erase(std::find(order.begin(), order.end(), e));
    --e->count;
    return 1;
  }
  PlainSequence() = default;
  // Written out because the copy holds every element once more, which the destructor will take
  // back.
  PlainSequence(const PlainSequence& other) : order(other.order), members(other.members) {
    for (PlainElement* e : order) ++e->count;
  }
  // Touches each element but deletes none, so the elements must outlive the sequence.
  ~PlainSequence() {
    for (PlainElement* e : order) --e->count;
  }
};

struct Elements {
  explicit Elements(size_t n) : counted(n), plain(n) {
    // Each handle is given the address of its counted element, so counted gets its full size
    // beforehand and must not grow later.
    for (size_t i = 0; i < n; ++i) handles.emplace_back(&counted[i], kDeviant);
  }
  std::vector<CountingIntf> counted;
  std::vector<Counting> handles;
  std::vector<PlainElement> plain;
};

// Built on first request for n and kept until exit. Benchmarks call this before their loops, so
// building stays untimed.
Elements& elements(size_t n) {
  static std::map<size_t, std::unique_ptr<Elements> > cache;
  std::unique_ptr<Elements>& e = cache[n];
  if (!e) e.reset(new Elements(n));
  return *e;
}

// Up to 100 positions spread over the sequence, for remove.
std::vector<size_t> spread(size_t n) {
  std::vector<size_t> at;
  // For n = 1000 the step is 10, giving 100 positions; for n = 10 the division gives 0, raised to
  // 1 so that the loop advances.
  size_t step = std::max<size_t>(1, n / 100);
  for (size_t i = 0; i < n; i += step) at.push_back(i);
  return at;
}

void Seq_PushBack(benchmark::State& state) {
  Elements& e = elements(state.range(0));
  for (auto _ : state) {
    // Made inside the loop, so setting up and tearing down the sequence is timed too, as in the
    // baseline.
    CountingSequence impl;
    NIMBA::Sequence<Counting> seq(&impl, kDeviant);
    for (const Counting& h : e.handles) seq.push_back(h);
    benchmark::DoNotOptimize(impl.generic_size(kDeviant));
  }
}
void Base_PushBack(benchmark::State& state) {
  Elements& e = elements(state.range(0));
  for (auto _ : state) {
    PlainSequence seq;
    for (PlainElement& p : e.plain) seq.push_back(&p);
    benchmark::DoNotOptimize(seq.order.size());
  }
}

void Seq_Contains(benchmark::State& state) {
  Elements& e = elements(state.range(0));
  CountingSequence impl;
  NIMBA::Sequence<Counting> seq(&impl, kDeviant);
  for (const Counting& h : e.handles) seq.push_back(h);
  for (auto _ : state) {
    size_t found = 0;
    // Looks up only elements that are present, so misses are not measured.
    for (const Counting& h : e.handles) found += seq.contains(h);
    benchmark::DoNotOptimize(found);
  }
}
void Base_Contains(benchmark::State& state) {
  Elements& e = elements(state.range(0));
  PlainSequence seq;
  for (PlainElement& p : e.plain) seq.push_back(&p);
  for (auto _ : state) {
    size_t found = 0;
    for (PlainElement& p : e.plain) found += seq.contains(&p);
    benchmark::DoNotOptimize(found);
  }
}

// Removes up to 100 spread elements and appends them again.
void Seq_Remove(benchmark::State& state) {
  Elements& e = elements(state.range(0));
  CountingSequence impl;
  NIMBA::Sequence<Counting> seq(&impl, kDeviant);
  for (const Counting& h : e.handles) seq.push_back(h);
  std::vector<size_t> at = spread(e.handles.size());
  for (auto _ : state) {
    for (size_t i : at) seq.remove(e.handles[i]);
    for (size_t i : at) seq.push_back(e.handles[i]);
  }
}
void Base_Remove(benchmark::State& state) {
  Elements& e = elements(state.range(0));
  PlainSequence seq;
  for (PlainElement& p : e.plain) seq.push_back(&p);
  std::vector<size_t> at = spread(e.plain.size());
  for (auto _ : state) {
    // The indexes pick elements, not places in the sequence. With n = 1000, the first round leaves
    // the 100 picked ones at the end, so each later search passes the 900 others first.
    for (size_t i : at) seq.remove(&e.plain[i]);
    for (size_t i : at) seq.push_back(&e.plain[i]);
  }
}

// Copies a full sequence into a new one, which then goes away.
void Seq_Copy(benchmark::State& state) {
  Elements& e = elements(state.range(0));
  CountingSequence source;
  for (const Counting& h : e.handles) NIMBA::Sequence<Counting>(&source, kDeviant).push_back(h);
  for (auto _ : state) {
    CountingSequence target;
    target.generic_assign(kDeviant, &source, kDeviant);
    benchmark::DoNotOptimize(target.generic_size(kDeviant));
  }
}
void Base_Copy(benchmark::State& state) {
  Elements& e = elements(state.range(0));
  PlainSequence source;
  for (PlainElement& p : e.plain) source.push_back(&p);
  for (auto _ : state) {
    // Raises each count from 1 to 2; target's destructor, also timed, brings it back to 1.
    PlainSequence target(source);
    benchmark::DoNotOptimize(target.order.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Pairs pairs("Seq");
  // Each size becomes state.range(0) and part of the run's name, so Seq_PushBack/10 is compared
  // with Base_PushBack/10.
  const auto sizes = [](bench::Benchmark* b) { b->Arg(10)->Arg(1000)->Arg(100000); };
  pairs.add("PushBack", Seq_PushBack, Base_PushBack, sizes)
      .add("Contains", Seq_Contains, Base_Contains, sizes)
      .add("Remove", Seq_Remove, Base_Remove, sizes)
      .add("Copy", Seq_Copy, Base_Copy, sizes);
  return bench::runWithRatios(argc, argv, pairs, "NIMBA sequence / std::vector+std::unordered_set");
}
