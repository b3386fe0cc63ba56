#pragma once
#include "nimba/kernel/containers/sequence/SequenceIntf.h"

namespace NIMBA {

// Counting shared by NIMBA's proxy sequences and the sequence iterators. A
// count read as a signed 32-bit value must not be negative; a decrement is
// refused (count unchanged) when there is no count to drop.
struct ProxyCount {
  static void up(uint32_t& count) {
    if (static_cast<int32_t>(count) < 0) fail(kSequenceProxyPath, 26, kNoMessageText);
    ++count;
  }
  // True when the last count went.
  static bool down(uint32_t& count) {
    if (static_cast<int32_t>(count) <= 0) fail(kSequenceProxyPath, 35, kNoMessageText);
    return --count == 0;
  }
};

// A level counted by ProxyCount: made with count 0, deleted when the last
// count goes. The count is kept in the counted base.
template <class Base>
class NIMBA_EXPORT ProxyCounted : public Base {
 public:
  ProxyCounted() { this->keepCountHere(); }
  void incRef() override {
    uint32_t count = static_cast<uint32_t>(this->fRefCount);
    ProxyCount::up(count);
    this->fRefCount = static_cast<int32_t>(count);
  }
  void decRef() override {
    uint32_t count = static_cast<uint32_t>(this->fRefCount);
    const bool last = ProxyCount::down(count);
    this->fRefCount = static_cast<int32_t>(count);
    if (last) delete this;
  }
  int numRef() const override { return this->fRefCount; }
};

// Base of the sequence iterators.
class NIMBA_EXPORT IteratorProxy : public VisitChain<ProxyCounted<Generic::IteratorIntf>, IteratorProxy,
                                                     Generic::IteratorIntf, ReferenceCountingIntf> {
 public:
  ~IteratorProxy() override;
};

// Base of NIMBA's proxy sequences (views built on request); the creator takes
// the first count.
class NIMBA_EXPORT SequenceProxy : public VisitChain<ProxyCounted<Generic::SequenceIntf>, SequenceProxy,
                                                     Generic::SequenceIntf, ReferenceCountingIntf> {
 public:
  ~SequenceProxy() override;
};

// A counted proxy over another sequence: keeps the inner one alive (through
// the inner's own counting) and forwards every operation to it.
class NIMBA_EXPORT GenericReferenceCountingSequenceProxy
    : public VisitChain<SequenceProxy, GenericReferenceCountingSequenceProxy, SequenceProxy, Generic::SequenceIntf,
                        ReferenceCountingIntf> {
 public:
  explicit GenericReferenceCountingSequenceProxy(Generic::SequenceIntf* inner) : fInner(inner) {}
  ~GenericReferenceCountingSequenceProxy() override;

  Generic::SequenceIntf* getInner() const { return fInner.get(); }

  Generic::Ref generic_at(const Deviant& d, int index) const override { return inner()->generic_at(d, index); }
  Generic::Ref generic_front(const Deviant& d) const override { return inner()->generic_front(d); }
  Generic::Ref generic_back(const Deviant& d) const override { return inner()->generic_back(d); }
  Generic::IteratorIntf* generic_begin(const Deviant& d) const override { return inner()->generic_begin(d); }
  Generic::IteratorIntf* generic_end(const Deviant& d) const override { return inner()->generic_end(d); }
  void generic_clear(const Deviant& d) override { inner()->generic_clear(d); }
  uint32_t generic_size(const Deviant& d) const override { return inner()->generic_size(d); }
  bool generic_empty(const Deviant& d) const override { return inner()->generic_empty(d); }
  void generic_insert(const Deviant& d, int index, Generic::Ref ref) override {
    inner()->generic_insert(d, index, std::move(ref));
  }
  Generic::IteratorIntf* generic_insert(const Deviant& d, Generic::IteratorIntf* position, Generic::Ref ref) override {
    return inner()->generic_insert(d, position, std::move(ref));
  }
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* position) override {
    return inner()->generic_erase(d, position);
  }
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override {
    return inner()->generic_erase(d, first, last);
  }
  void generic_erase(const Deviant& d, int index) override { inner()->generic_erase(d, index); }
  void generic_pop_back(const Deviant& d) override { inner()->generic_pop_back(d); }
  void generic_pop_front(const Deviant& d) override { inner()->generic_pop_front(d); }
  void generic_push_back(const Deviant& d, Generic::Ref ref) override { inner()->generic_push_back(d, std::move(ref)); }
  void generic_push_front(const Deviant& d, Generic::Ref ref) override {
    inner()->generic_push_front(d, std::move(ref));
  }
  void generic_set(const Deviant& d, int index, Generic::Ref ref) override {
    inner()->generic_set(d, index, std::move(ref));
  }
  bool generic_contains(const Deviant& d, Generic::Ref ref) const override {
    return inner()->generic_contains(d, std::move(ref));
  }
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override {
    return inner()->getSequenceLumoName(immutableSequence, immutableElements);
  }
  uint32_t generic_remove(const Deviant& d, Generic::Ref ref) override {
    return inner()->generic_remove(d, std::move(ref));
  }
  bool specialized_equal(const Deviant& d, const Generic::SequenceIntf* other, const Deviant& otherDeviant,
                         bool& handled) const override {
    return inner()->specialized_equal(d, other, otherDeviant, handled);
  }
  void specialized_assign(const Deviant& d, const Generic::SequenceIntf* other, const Deviant& otherDeviant,
                          bool& handled) override {
    inner()->specialized_assign(d, other, otherDeviant, handled);
  }
  bool generic_direct(const Deviant& d, Generic::DirectList& out) const override {
    return inner()->generic_direct(d, out);
  }

 private:
  // The inner sequence; a proxy made over none refuses every operation.
  Generic::SequenceIntf* inner() const {
    if (!fInner) fail(kSequenceProxyPath, 113, kNullSequenceText);
    return fInner.get();
  }

  Generic::SmartPtr<Generic::SequenceIntf> fInner;
};

}  // namespace NIMBA
