#pragma once
// A reference level that does not count: for objects whose memory something
// else owns (sequences living as long as their holder, parts of a state).

namespace NIMBA {

template <class Base>
class Uncounted : public Base {
 public:
  using Base::Base;
  void incRef() override {}
  void decRef() override {}
  int numRef() const override { return 0; }
};

}  // namespace NIMBA
