#pragma once
#include <vector>

#include "nimba/kernel/containers/sequence/SequenceProxy.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace NIMBA {

constexpr const char* kVectorSequencePath =
    "src/nimba/export/include/nimba/kernel/containers/sequence/GenericVectorSequence";

// A free-standing counted list of Refs of any kind (objects or values), in
// order, duplicates allowed: the sequence of results that no record holds,
// such as reflective reads of values. Made with count 0; the creator's handle
// takes the first count. Membership is a scan: use MultiIndexImpl for large
// lists of objects.
class NIMBA_EXPORT GenericVectorSequence : public VisitChain<SequenceProxy, GenericVectorSequence, SequenceProxy,
                                                             Generic::SequenceIntf, ReferenceCountingIntf> {
 public:
  typedef std::vector<Generic::Ref> Container;

  // Keeps the pointer, not a copy of the text, so lumoName must outlive the list; a string literal
  // does.
  explicit GenericVectorSequence(const char* lumoName = "NIMBA.SequenceOfObject") : fLumoName(lumoName) {}
  ~GenericVectorSequence() override;

  // A position in the list, by index, so it survives the list growing.
  // Keeps the list alive; a position past the last element (the end, or an
  // element taken away since) has nothing to read.
  class Iterator
      : public VisitChain<IteratorProxy, Iterator, IteratorProxy, Generic::IteratorIntf, ReferenceCountingIntf> {
   public:
    Iterator(const GenericVectorSequence* owner, size_t at)
        : fOwner(const_cast<GenericVectorSequence*>(owner)), fAt(at) {}
    Generic::Ref generic_deref(const Deviant& d) const override {
      if (fAt >= fOwner->fElements.size()) fail(kVectorSequencePath, 34, kIndexOutOfBoundsText);
      return fOwner->refAt(fAt, d);
    }
    void generic_next() override { ++fAt; }
    void generic_previous() override { --fAt; }
    Generic::IteratorIntf* generic_clone() const override { return new Iterator(fOwner.get(), fAt); }
    bool generic_equals(const Generic::IteratorIntf* other) const override {
      const Iterator* same = visitorCast<Iterator>(other);
      return same != nullptr && same->fOwner.get() == fOwner.get() && same->fAt == fAt;
    }
    size_t at() const { return fAt; }

   private:
    Generic::SmartPtr<GenericVectorSequence> fOwner;
    size_t fAt;
  };

  Generic::Ref generic_at(const Deviant& d, int index) const override {
    check(index, false);
    return refAt(index, d);
  }
  Generic::Ref generic_front(const Deviant& d) const override {
    notEmpty();
    return refAt(0, d);
  }
  Generic::Ref generic_back(const Deviant& d) const override {
    notEmpty();
    return refAt(fElements.size() - 1, d);
  }
  Generic::IteratorIntf* generic_begin(const Deviant&) const override { return new Iterator(this, 0); }
  Generic::IteratorIntf* generic_end(const Deviant&) const override { return new Iterator(this, fElements.size()); }
  // Releases after the list is emptied.
  void generic_clear(const Deviant&) override {
    Container dropped;
    dropped.swap(fElements);
  }
  uint32_t generic_size(const Deviant&) const override { return static_cast<uint32_t>(fElements.size()); }
  bool generic_empty(const Deviant&) const override { return fElements.empty(); }
  void generic_insert(const Deviant&, int index, Generic::Ref ref) override {
    check(index, true);
    fElements.insert(fElements.begin() + index, std::move(ref));
  }
  Generic::IteratorIntf* generic_insert(const Deviant&, Generic::IteratorIntf* position, Generic::Ref ref) override {
    size_t at = positionOf(position);
    fElements.insert(fElements.begin() + at, std::move(ref));
    return new Iterator(this, at);
  }
  Generic::IteratorIntf* generic_erase(const Deviant& d, Generic::IteratorIntf* position) override {
    size_t at = positionOf(position);
    generic_erase(d, static_cast<int>(at));
    return new Iterator(this, at);
  }
  Generic::IteratorIntf* generic_erase(const Deviant&, Generic::IteratorIntf* first,
                                       Generic::IteratorIntf* last) override {
    size_t from = positionOf(first), to = positionOf(last);
    Container dropped(std::make_move_iterator(fElements.begin() + from),
                      std::make_move_iterator(fElements.begin() + to));
    fElements.erase(fElements.begin() + from, fElements.begin() + to);
    return new Iterator(this, from);
  }
  void generic_erase(const Deviant&, int index) override {
    check(index, false);
    Generic::Ref dropped(std::move(fElements[index]));
    fElements.erase(fElements.begin() + index);
  }
  void generic_pop_back(const Deviant&) override {
    notEmpty();
    Generic::Ref dropped(std::move(fElements.back()));
    fElements.pop_back();
  }
  void generic_pop_front(const Deviant&) override {
    notEmpty();
    Generic::Ref dropped(std::move(fElements.front()));
    fElements.erase(fElements.begin());
  }
  void generic_push_back(const Deviant&, Generic::Ref ref) override { fElements.push_back(std::move(ref)); }
  void generic_push_front(const Deviant&, Generic::Ref ref) override {
    fElements.insert(fElements.begin(), std::move(ref));
  }
  void generic_set(const Deviant&, int index, Generic::Ref ref) override {
    check(index, false);
    Generic::Ref dropped(std::move(fElements[index]));
    fElements[index] = std::move(ref);
  }
  bool generic_contains(const Deviant&, Generic::Ref ref) const override {
    for (const Generic::Ref& element : fElements)
      if (sameElement(element, ref)) return true;
    return false;
  }
  const char* getSequenceLumoName(bool, bool) const override { return fLumoName; }
  // Removes the first element that is the same as ref's.
  uint32_t generic_remove(const Deviant&, Generic::Ref ref) override {
    for (auto it = fElements.begin(); it != fElements.end(); ++it) {
      if (sameElement(*it, ref)) {
        Generic::Ref dropped(std::move(*it));
        fElements.erase(it);
        return 1;
      }
    }
    return 0;
  }

 private:
  // The element rebound to d, with a count of its own.
  Generic::Ref refAt(size_t at, const Deviant& d) const { return fElements[at].boundTo(d); }
  // With size 3, index 3 passes when the end is allowed (insert) and is refused otherwise.
  void check(int index, bool endAllowed) const {
    checkSequenceIndex(kVectorSequencePath, index, static_cast<uint32_t>(fElements.size()), endAllowed);
  }
  void notEmpty() const { checkSequenceNotEmpty(kVectorSequencePath, static_cast<uint32_t>(fElements.size())); }
  size_t positionOf(const Generic::IteratorIntf* iterator) const {
    const Iterator* same = visitorCast<Iterator>(iterator);
    // Refuses iterators of another class and positions past the end; the end itself passes, so
    // that insert can append.
    if (same == nullptr || same->at() > fElements.size()) fail(kVectorSequencePath, 160, kNoMessageText);
    return same->at();
  }

  // Null Refs are stored like others and count in the size.
  Container fElements;
  const char* fLumoName;
};

// A new free-standing list of T (any element kind, duplicates allowed).
template <class T>
Sequence<T> MakeVectorSequence(const Deviant& d = Deviant(), const char* lumoName = "NIMBA.SequenceOfObject") {
  // T exists only in the handle; the list cannot tell whether an element is a T.
  return Sequence<T>(new GenericVectorSequence(lumoName), d);
}

// The elements of a sequence, in order, as handles bound to its deviant.
template <class T>
std::vector<T> toVector(const Sequence<T>& sequence) {
  std::vector<T> out;
  out.reserve(sequence.size());
  for (T element : sequence) out.push_back(element);
  return out;
}

}  // namespace NIMBA
