#pragma once
// The operation table of the model-based tests: calls on the library, in the
// root and in up to six deviants, inside transactions that commit, roll
// back or nest, with undo and redo and with undo information switched off
// and on, each mirrored on the plain reference model of ReferenceModel.h;
// after every step the library must read exactly as the reference in every
// deviant. Every choice (which operation, which object, which value) comes
// from a Choices source: a seeded generator in the random test, the input
// bytes in the fuzz target.
#include <memory>
#include <string>
#include <vector>

namespace randomops {

// Where the choices come from.
class Choices {
 public:
  virtual ~Choices() = default;
  // A number in [0, n); 0 when n <= 0.
  virtual int below(int n) = 0;
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& among(const std::vector<T>& v) {
    return v[below(static_cast<int>(v.size()))];
  }
};

// Operations on one fresh model (and one other model, for the cross-model
// refusals), drawn one a step from the choices.
class Session {
 public:
  explicit Session(Choices& choices);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Draws and runs one operation (a drawn operation whose precondition finds
  // nothing to work on is skipped) and compares the library with the
  // reference. "" when they agree, else the report: the step, the first
  // difference and the operations run so far, which replay it.
  std::string step();

  // With TRAMEL_RANDOM_STATS set, how often each operation ran (and was
  // refused) over all sessions so far; else nothing.
  static void printStats();

 private:
  struct State;
  std::unique_ptr<State> fState;
};

}  // namespace randomops
