#pragma once
// Benchmark output shared by the benchmarks: the usual table, then every
// measured figure ("<prefix>_<case>") as a ratio to its plain C++ baseline
// ("Base_<case>") measured in the same run; with repetitions, the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string prefix, std::string title) : fPrefix(std::move(prefix) + "_"), fTitle(std::move(title)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) fTimes[run.run_name.str()] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        fMedians[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& entry : fMedians) fTimes[entry.first] = entry.second;
    std::printf("\n%s (same work, same run%s):\n", fTitle.c_str(), fMedians.empty() ? "" : ", medians");
    for (const auto& entry : fTimes) {
      if (entry.first.rfind(fPrefix, 0) != 0) continue;
      const std::string name = entry.first.substr(fPrefix.size());
      auto base = fTimes.find("Base_" + name);
      if (base == fTimes.end() || base->second <= 0) continue;
      std::printf("  %-26s %12.1f ns vs %12.1f ns  ratio %8.2f\n", name.c_str(), entry.second, base->second,
                  entry.second / base->second);
    }
  }

 private:
  std::string fPrefix;
  std::string fTitle;
  std::map<std::string, double> fTimes;
  std::map<std::string, double> fMedians;
};

// The main of a benchmark program that reports ratios.
inline int runWithRatios(int argc, char** argv, const char* prefix, const char* title) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(prefix, title);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
