// Fuzz target: the random-operation table (tests/randomops/OperationTable.h)
// with every choice taken from the input bytes instead of a generator, on a
// fresh model per input. A difference between the library and the reference
// model, or a refusal or acceptance the reference does not expect, prints
// the report and aborts, so that libFuzzer keeps the input; a crash or a
// sanitizer report is caught by libFuzzer itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "OperationTable.h"

namespace {

// Each choice reads one byte (two for more than 256 outcomes); once the
// bytes run out every choice is 0 and the input is done.
class InputChoices : public randomops::Choices {
 public:
  InputChoices(const uint8_t* data, size_t size) : fData(data), fEnd(data + size) {}
  int below(int n) override {
    if (n <= 1) return 0;
    unsigned value = next();
    if (n > 256) value = value << 8 | next();
    return static_cast<int>(value % static_cast<unsigned>(n));
  }
  bool done() const { return fData == fEnd; }

 private:
  unsigned next() { return fData == fEnd ? 0 : *fData++; }
  const uint8_t* fData;
  const uint8_t* fEnd;
};

// As many steps as the random test gives one model.
constexpr int kMaxSteps = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputChoices choices(data, size);
  randomops::Session session(choices);
  for (int step = 0; step < kMaxSteps && !choices.done(); ++step) {
    std::string failure = session.step();
    if (!failure.empty()) {
      std::fprintf(stderr, "The library and the reference model differ: %s", failure.c_str());
      std::abort();
    }
  }
  return 0;
}
