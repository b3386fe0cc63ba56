// Model-based random-operation test: the operation table of OperationTable.h
// driven by a seeded generator, a fresh model every 300 steps.
//
// TRAMEL_RANDOM_STEPS (default 5000) and TRAMEL_RANDOM_SEED (default 1) set
// the amount and the seed. A mismatch prints the seed, the run, the step and
// the operations of the run, which replay it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "OperationTable.h"

namespace randomops {
namespace {

class SeededChoices : public Choices {
 public:
  explicit SeededChoices(uint64_t seed) : fGen(seed) {}
  int below(int n) override { return n <= 0 ? 0 : static_cast<int>(fGen() % static_cast<uint64_t>(n)); }

 private:
  std::mt19937_64 fGen;
};

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Runs `steps` operations on a fresh model; "" or the failure report.
std::string run(uint64_t seed, int steps) {
  SeededChoices choices(seed);
  Session session(choices);
  for (int step = 0; step < steps; ++step) {
    std::string failure = session.step();
    if (!failure.empty()) return "seed " + std::to_string(seed) + ", " + failure;
  }
  return "";
}

TEST(RandomOperations, LibraryReadsAsTheReferenceAfterEveryStep) {
  const long steps = envNumber("TRAMEL_RANDOM_STEPS", 5000);
  const long seed = envNumber("TRAMEL_RANDOM_SEED", 1);
  const int perRun = 300;  // a fresh model every perRun steps keeps the models small
  for (long done = 0, runIndex = 0; done < steps; done += perRun, ++runIndex) {
    std::string failure =
        run(static_cast<uint64_t>(seed) * 1000 + runIndex, static_cast<int>(std::min<long>(perRun, steps - done)));
    if (!failure.empty()) FAIL() << failure << "replay with TRAMEL_RANDOM_SEED=" << seed;
  }
  Session::printStats();
}

}  // namespace
}  // namespace randomops
