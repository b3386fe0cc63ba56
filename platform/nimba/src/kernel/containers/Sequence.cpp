#include <atomic>
#include <vector>

#include "nimba/kernel/containers/sequence/FilteredSequence.h"
#include "nimba/kernel/containers/sequence/GenericVectorSequence.h"
#include "nimba/kernel/containers/sequence/SequenceIntf.h"
#include "nimba/kernel/containers/sequence/SequenceProxy.h"
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexImplForRefs.h"

#include "../SmallBlockPool.h"

namespace NIMBA {
namespace Generic {

void manageObjectRef(ReferenceCountingIntf* object, bool add) {
  if (object == nullptr) return;
  if (add)
    object->addReference();
  else
    object->dropReference();
}

IteratorIntf::~IteratorIntf() {}

ReferenceCountingIntf* IteratorIntf::generic_peek(const Deviant&) const { return nullptr; }

void* IteratorIntf::operator new(size_t size) { return small_blocks::allocateInline(size); }
void IteratorIntf::operator delete(void* block, size_t size) noexcept { small_blocks::releaseInline(block, size); }
void* SequenceIntf::operator new(size_t size) { return small_blocks::allocateInline(size); }
void SequenceIntf::operator delete(void* block, size_t size) noexcept { small_blocks::releaseInline(block, size); }

bool SequenceIntf::specialized_equal(const Deviant&, const SequenceIntf*, const Deviant&, bool&) const { return false; }

void SequenceIntf::specialized_assign(const Deviant&, const SequenceIntf*, const Deviant&, bool&) {}

bool SequenceIntf::generic_direct(const Deviant&, DirectList&) const { return false; }

// The failures the list's iterators (and a filtered view's) report.
void DirectCursor::refuse(Refusal why) {
  using namespace MultiIndexImplInternal;
  switch (why) {
    case kDead:
      fail(kIteratorPath, 77, kDeadIteratorText);
    case kReadPastEnd:
      fail(kIteratorPath, 72, kIndexOutOfBoundsText);
    case kStepPastEnd:
      fail(kIteratorPath, 77, kIndexOutOfBoundsText);
    case kStepBeforeBegin:
      fail(kIteratorPath, 82, kIndexOutOfBoundsText);
    case kShownPastEnd:
      break;
  }
  fail(filtered_sequence_internal::kFilteredSequencePath, 44, kIndexOutOfBoundsText);
}

void DirectCursor::catchUp() const {
  if (!fAlive->alive || !fAt.catchUp(*fAlive)) refuse(kDead);
}

bool DirectCursor::samePositionCaughtUp(const DirectCursor& other) const {
  return fViewIdentity == other.fViewIdentity && Position::same(fAt, fAlive, other.fAt, other.fAlive);
}

namespace {
// The identities a thread has taken and not handed out yet; reached without a
// call into the dynamic linker (as the pool of small blocks is).
thread_local uintptr_t tNextIdentity __attribute__((tls_model("initial-exec"))) = 0;
thread_local uintptr_t tLastIdentity __attribute__((tls_model("initial-exec"))) = 0;
}  // namespace

// Each thread takes a block of identities at a time: no shared counter is
// touched per view.
uintptr_t newViewIdentity() {
  constexpr uintptr_t kBlock = uintptr_t(1) << 20;
  static std::atomic<uintptr_t> blocks{0};
  uintptr_t& next = tNextIdentity;
  uintptr_t& last = tLastIdentity;
  if (next == last) {
    next = blocks.fetch_add(kBlock, std::memory_order_relaxed);
    last = next + kBlock;
  }
  return (next++ << 1) | 1;
}

// A plain list's position is an iterator object of its own; a filtered
// view's is found by walking the view (made now when it was only described)
// to the element (each shown once).
IteratorIntf* DirectCursor::materialize(const Deviant& d) const {
  if (!fView && !fDescribed.described()) return new MultiIndexImplInternal::RefsIterator(*this);
  if (!fAlive->alive) refuse(kDead);
  SmartPtr<SequenceIntf> view(fView ? fView.get() : fDescribed.kind->make(ViewRecipe(fDescribed)));
  if (fAt.index == Position::kEnd) return view->generic_end(d);
  SmartPtr<IteratorIntf> end(view->generic_end(d));
  IteratorIntf* at = view->generic_begin(d);
  try {
    inStep();
    const ReferenceCountingIntf* target = fAt.element;
    while (!at->generic_equals(end.get()) && at->generic_peek(d) != target) at->generic_next();
  } catch (...) {
    delete at;  // count 0: nobody holds it yet
    throw;
  }
  return at;
}

// The size is asked for only to reserve space; the iterators decide what is collected. A
// generic_size must therefore not call this function.
std::vector<Ref> elementsOf(const SequenceIntf* sequence, const Deviant& d) {
  std::vector<Ref> elements;
  elements.reserve(sequence->generic_size(d));
  SmartPtr<IteratorIntf> at(sequence->generic_begin(d));
  SmartPtr<IteratorIntf> end(sequence->generic_end(d));
  while (!at->generic_equals(end.get())) {
    elements.push_back(at->generic_deref(d));
    at->generic_next();
  }
  return elements;
}

bool SequenceIntf::generic_equal(const Deviant& d, const SequenceIntf* other, const Deviant& otherDeviant) const {
  if (other == nullptr) return false;
  // The deviant has to match as well, because one sequence object can have different contents
  // under different deviants.
  if (other == this && d == otherDeviant) return true;
  bool handled = false;
  bool equal = specialized_equal(d, other, otherDeviant, handled);
  if (handled) return equal;
  if (generic_size(d) != other->generic_size(otherDeviant)) return false;
  SmartPtr<IteratorIntf> a(generic_begin(d));
  SmartPtr<IteratorIntf> aEnd(generic_end(d));
  SmartPtr<IteratorIntf> b(other->generic_begin(otherDeviant));
  SmartPtr<IteratorIntf> bEnd(other->generic_end(otherDeviant));
  while (!a->generic_equals(aEnd.get())) {
    // Guards the read of b even though the sizes matched, in case its walk ends sooner than its
    // size promised.
    if (b->generic_equals(bEnd.get())) return false;
    if (!sameElement(a->generic_deref(d), b->generic_deref(otherDeviant))) return false;
    a->generic_next();
    b->generic_next();
  }
  return b->generic_equals(bEnd.get());
}

void SequenceIntf::generic_assign(const Deviant& d, const SequenceIntf* other, const Deviant& otherDeviant) {
  // Returning early spares a pointless clear and refill. Under another deviant the same object is
  // a real source and is copied.
  if (other == this && d == otherDeviant) return;
  if (other == nullptr) {
    generic_clear(d);
    return;
  }
  bool handled = false;
  specialized_assign(d, other, otherDeviant, handled);
  if (handled) return;
  // Read other completely first: it may be a view of this very sequence.
  std::vector<Ref> elements = elementsOf(other, otherDeviant);
  // From here on only the collected elements are used, so clearing cannot empty the source early.
  generic_clear(d);
  for (Ref& element : elements) generic_push_back(d, std::move(element));
}

}  // namespace Generic

IteratorProxy::~IteratorProxy() {}
SequenceProxy::~SequenceProxy() {}
GenericReferenceCountingSequenceProxy::~GenericReferenceCountingSequenceProxy() {}
GenericVectorSequence::~GenericVectorSequence() {}

}  // namespace NIMBA
