#pragma once
// A reference level that does not count: for objects whose memory something
// else owns (sequences living as long as their holder, parts of a state).
// Handles on them take and drop a count kept in the counted base, inline.
#include <utility>

namespace NIMBA {

template <class Base>
class Uncounted : public Base {
 public:
  template <class... A>
  explicit Uncounted(A&&... args) : Base(std::forward<A>(args)...) {
    this->keepNoCountHere();
  }
  void incRef() override {}
  void decRef() override {}
  int numRef() const override { return 0; }
};

}  // namespace NIMBA
