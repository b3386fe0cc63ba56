#pragma once
// Benchmark output shared by the benchmarks: the usual table, then every
// measured figure ("<prefix>_<case>": its time and its counters) as a ratio
// to its plain C++ baseline ("Base_<case>") measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string prefix, std::string title) : fPrefix(std::move(prefix) + "_"), fTitle(std::move(title)) {}

  // With repetitions the median stands for the case; else its one run.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      Figures& f = fFigures[run.run_name.str()];
      if (f.fromMedian && !median) continue;
      f.fromMedian = median;
      f.time = run.GetAdjustedRealTime();
      f.counters.clear();
      for (const auto& c : run.counters) f.counters[c.first] = c.second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%s (same work, same run):\n", fTitle.c_str());
    for (const auto& entry : fFigures) {
      if (entry.first.rfind(fPrefix, 0) != 0) continue;
      const std::string name = entry.first.substr(fPrefix.size());
      auto base = fFigures.find("Base_" + name);
      if (base == fFigures.end()) continue;
      const Figures& ours = entry.second;
      const Figures& plain = base->second;
      if (plain.time > 0)
        std::printf("  %-40s %12.1f ns vs %12.1f ns  ratio %8.2f\n", name.c_str(), ours.time, plain.time,
                    ours.time / plain.time);
      for (const auto& counter : ours.counters) {
        auto other = plain.counters.find(counter.first);
        if (other == plain.counters.end()) continue;
        if (other->second <= 0) {
          // A count the baseline never makes (allocations, say): no ratio.
          std::printf("  %-40s %12.1f    vs %12.1f\n", (name + " " + counter.first).c_str(), counter.second,
                      other->second);
          continue;
        }
        std::printf("  %-40s %12.1f    vs %12.1f     ratio %8.2f\n", (name + " " + counter.first).c_str(),
                    counter.second, other->second, counter.second / other->second);
      }
    }
  }

 private:
  struct Figures {
    bool fromMedian = false;
    double time = 0;
    std::map<std::string, double> counters;
  };
  std::string fPrefix;
  std::string fTitle;
  std::map<std::string, Figures> fFigures;
};

typedef void (*BenchmarkFunction)(benchmark::State&);
typedef benchmark::internal::Benchmark Benchmark;

// The cases of one program: each measured case "<prefix>_<name>" is
// registered together with its baseline "Base_<name>", both given the same
// settings (arguments, manual timing, iterations).
class Pairs {
 public:
  explicit Pairs(std::string prefix) : fPrefix(std::move(prefix)) {}
  const std::string& prefix() const { return fPrefix; }

  template <class Settings>
  Pairs& add(const std::string& name, BenchmarkFunction ours, BenchmarkFunction base, Settings settings) {
    settings(benchmark::RegisterBenchmark((fPrefix + "_" + name).c_str(), ours));
    settings(benchmark::RegisterBenchmark(("Base_" + name).c_str(), base));
    return *this;
  }
  Pairs& add(const std::string& name, BenchmarkFunction ours, BenchmarkFunction base) {
    return add(name, ours, base, [](Benchmark*) {});
  }

 private:
  std::string fPrefix;
};

// The main of a benchmark program that reports ratios.
inline int runWithRatios(int argc, char** argv, const Pairs& pairs, const char* title) {
  const char* prefix = pairs.prefix().c_str();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(prefix, title);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
