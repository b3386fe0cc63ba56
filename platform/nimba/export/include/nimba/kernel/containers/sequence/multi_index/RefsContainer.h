#pragma once
// The liveness of NIMBA's lists of objects and the cursor that reads one in
// place: a typed iterator over a record's list steps through the flat array
// of the list itself (no iterator object, no virtual step), and only a
// position handed out generically is made into an iterator object.
#include <cstdint>

#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/kernel/containers/sequence/SequenceIntf.h"
#include "nimba/kernel/containers/sequence/ViewRecipe.h"
#include "nimba/kernel/containers/sequence/multi_index/ListLife.h"

namespace NIMBA {
namespace MultiIndexImplInternal {

class ContainerLife {
 public:
  ContainerLife() = default;
  ContainerLife(const ContainerLife&) = delete;
  ContainerLife& operator=(const ContainerLife&) = delete;
  ~ContainerLife() { end(); }

  // What a new iterator holds: alive until end().
  LifeHandle token() const {
    if (!fAlive) fAlive.reset(new LifeToken);
    return fAlive;
  }
  // The same for the list of objects origin in its era, whose elements are
  // in block.
  LifeHandle token(const RefsBlock* block, const void* origin, uint32_t era) const {
    if (!fAlive) {
      fAlive.reset(new LifeToken);
      fAlive->origin = origin;
      fAlive->era = era;
    }
    fAlive->block = block;
    return fAlive;
  }
  // Whether token is the one this container hands out now.
  bool holds(const LifeToken& token) const { return fAlive.get() == &token; }
  // The list's elements changed (they may be in another block now); the
  // iterators made so far catch up when they next read.
  void follow(const RefsBlock* block) {
    if (!fAlive) return;
    fAlive->block = block;
    ++fAlive->stamp;
  }
  // The iterators made so far are dead; later ones get a new token.
  void end() {
    if (!fAlive) return;
    fAlive->alive = false;
    fAlive->block = &kNoElements;
    ++fAlive->stamp;
    fAlive.reset();
  }

 private:
  mutable boost::intrusive_ptr<LifeToken> fAlive;
};

// Where the iterators of the containers report their failures.
constexpr const char* kIteratorPath =
    "src/nimba/export/include/nimba/kernel/containers/sequence/multi_index/MultiIndexCommon";
constexpr const char* kDeadIteratorText = "iterator used after its list was freed or replaced";

// A position in a list of objects: an index, or kEnd, which stays the end as
// elements are added, with what it read of the list when it was last in step
// with it (the list's stamp then): its array and length, and the element at
// the position, which a read answers without touching the list. After an
// edit the position catches up; when an insert moved elements to later
// indices it finds its element again and stays on it, as a position in a
// linked list would.
struct RefsPosition {
  static constexpr uint32_t kEnd = UINT32_MAX;
  uint32_t index = kEnd;
  uint32_t size = 0;
  uint64_t stamp = 0;
  const RefElement* items = nullptr;
  RefElement element = nullptr;
  uint32_t moves = 0;

  bool inStep(const LifeToken& life) const { return stamp == life.stamp; }
  // At index i of the list whose life is life, or at the end when i is past
  // its last element.
  void place(const LifeToken& life, uint32_t i) {
    take(life);
    index = i;
    settleEnd();
  }
  // Brings the position in step with the live list; false when its element
  // is no longer there (it was replaced before an insert moved it).
  bool catchUp(const LifeToken& life) {
    const RefsBlock& block = *life.block;
    if (index != kEnd) {
      if (moves == block.moves) {
        if (index >= block.size) return false;
        element = block.items()[index];
      } else {
        uint32_t i = 0;
        while (i < block.size && block.items()[i] != element) ++i;
        if (i == block.size) return false;
        index = i;
      }
    }
    take(life);
    return true;
  }
  // To the next index (the position is in step and not at the end).
  void step() {
    ++index;
    settleEnd();
  }

  // Whether a and b (positions of the lists whose lives are aliveA and
  // aliveB) are at the same place: of one list's contents (in one of its
  // lives or in two), or of two lists that share their elements. Positions
  // read in one block are compared by index, once brought up to date; others
  // by the element they were at.
  static bool same(RefsPosition& a, const LifeHandle& aliveA, RefsPosition& b, const LifeHandle& aliveB) {
    if (aliveA == aliveB) {  // one list in one life (what a loop compares)
      if (a.index == kEnd || b.index == kEnd || a.stamp == b.stamp || !aliveA || !aliveA->alive)
        return a.index == b.index;
      if (!a.inStep(*aliveA)) a.catchUp(*aliveA);
      if (!b.inStep(*aliveA)) b.catchUp(*aliveA);
      return a.index == b.index;
    }
    if (!aliveA || !aliveB) return false;
    const bool oneBlock =
        aliveA->alive && aliveB->alive && aliveA->block == aliveB->block && aliveA->block != &kNoElements;
    if (!oneBlock && (aliveA->origin != aliveB->origin || aliveA->era != aliveB->era)) return false;
    if (a.index == kEnd || b.index == kEnd) return a.index == b.index;
    if (!oneBlock) return a.element == b.element;
    if (!a.inStep(*aliveA)) a.catchUp(*aliveA);
    if (!b.inStep(*aliveB)) b.catchUp(*aliveB);
    return a.index == b.index;
  }

 private:
  void take(const LifeToken& life) {
    const RefsBlock& block = *life.block;
    items = block.items();
    size = block.size;
    moves = block.moves;
    stamp = life.stamp;
  }
  void settleEnd() {
    if (index < size)
      element = items[index];
    else
      index = kEnd;
  }
};

}  // namespace MultiIndexImplInternal

namespace Generic {

// What a view over a record's list of objects answers to generic_direct: the
// list's liveness (which names its elements), the class every element is of
// and, for a view that leaves elements out, its test and either the view
// itself or, for a view described and not made, its description. Positions
// of a filtered view compare by its identity: the view's address unless
// viewIdentity names the description's.
struct DirectList {
  MultiIndexImplInternal::LifeHandle alive;
  CooperativeVisitor::internal::ClassInfo elementClass{0, 0};
  DirectShown shown = nullptr;  // null: every element is shown
  const void* context = nullptr;
  uintptr_t viewIdentity = 0;
  SmartPtr<SequenceIntf> view;            // the filtered view; null for a plain list
  const ViewRecipe* described = nullptr;  // the filtered view not made yet (the caller's)

  DirectList() = default;
  DirectList(DirectList&&) = default;
  DirectList& operator=(DirectList&&) = default;
  [[gnu::always_inline]] ~DirectList() = default;
};

// The identity of a filtered view described and not made, which the views
// made of its description share: odd, so never a view's address.
NIMBA_EXPORT uintptr_t newViewIdentity();

// A position in a list read in place, with the answers and failures of the
// list's own iterators (or of a filtered view's, when it has a test).
class NIMBA_EXPORT DirectCursor {
 public:
  typedef MultiIndexImplInternal::RefsPosition Position;

  DirectCursor() {}
  DirectCursor(const DirectCursor&) = default;
  DirectCursor(DirectCursor&&) = default;
  DirectCursor& operator=(const DirectCursor&) = default;
  DirectCursor& operator=(DirectCursor&&) = default;
  // Inline however large the caller: every loop ends two of them.
  [[gnu::always_inline]] ~DirectCursor() = default;
  // At the list's first shown element, or at its end.
  DirectCursor(DirectList&& list, const Deviant& d, bool atEnd)
      : fAlive(std::move(list.alive)),
        fShown(list.shown),
        fContext(list.context),
        fViewIdentity(list.viewIdentity != 0 ? list.viewIdentity : reinterpret_cast<uintptr_t>(list.view.get())),
        fView(std::move(list.view)) {
    if (list.described != nullptr) fDescribed = *list.described;
    start(d, atEnd);
  }
  // At the first shown element, or the end, of the list whose read the
  // described view keeps (recipe.keptReadHolds(d)); a view with a test keeps
  // the description, as one read through DirectList does.
  DirectCursor(const ViewRecipe& recipe, const Deviant& d, bool atEnd)
      : fAlive(recipe.readLife), fShown(recipe.shown), fContext(recipe.context), fViewIdentity(recipe.identity) {
    if (fShown != nullptr) fDescribed = recipe;
    start(d, atEnd);
  }
  // At a position of the list whose life is alive (a plain list's).
  DirectCursor(const Position& at, MultiIndexImplInternal::LifeHandle alive) : fAt(at), fAlive(std::move(alive)) {}

  bool active() const { return fAlive != nullptr; }
  // At the list's end (which stays the end as elements are added).
  bool atEnd() const { return fAt.index == Position::kEnd; }
  void reset() { *this = DirectCursor(); }

  // The object at this position; refused at the end and once the list went.
  const NSInterface::ClassObjectIntf* element() const {
    if (fShown != nullptr) {
      if (fAt.index == Position::kEnd) refuse(kShownPastEnd);
      inStep();
    } else {
      inStep();
      if (fAt.index == Position::kEnd) refuse(kReadPastEnd);
    }
    return fAt.element;
  }
  void next(const Deviant& d) {
    if (fShown != nullptr) {
      if (fAt.index == Position::kEnd) return;  // a view's end stays there
      inStep();
      fAt.step();
      settleShown(d);
      return;
    }
    inStep();
    if (fAt.index == Position::kEnd) refuse(kStepPastEnd);
    fAt.step();
  }
  void previous() {
    if (fShown != nullptr) return;  // a view steps forward only
    inStep();
    if (fAt.index == 0 || (fAt.index == Position::kEnd && fAt.size == 0)) refuse(kStepBeforeBegin);
    fAt.place(*fAlive, (fAt.index == Position::kEnd ? fAt.size : fAt.index) - 1);
  }
  // The same position (of the same view, for a filtered one). Two positions
  // of one list in one life that need no catching up (a loop's compare with
  // its end) compare inline; the rest out of line.
  bool samePosition(const DirectCursor& other) const {
    if (fAlive == other.fAlive) {
      if (other.fAt.index == Position::kEnd) return fAt.index == Position::kEnd && fViewIdentity == other.fViewIdentity;
      if (fAt.index == Position::kEnd || fAt.stamp == other.fAt.stamp)
        return fAt.index == other.fAt.index && fViewIdentity == other.fViewIdentity;
    }
    return samePositionCaughtUp(other);
  }

  // The life of the list this position is of.
  const MultiIndexImplInternal::LifeToken& life() const { return *fAlive; }
  // This position of a live list as an index (the list's length for the
  // end); refused when its element went.
  uint32_t index() const {
    inStep();
    return fAt.index == Position::kEnd ? fAt.size : fAt.index;
  }

  // A new iterator object (count 0) at this position, for a caller that asks
  // for the generic iterator.
  Generic::IteratorIntf* materialize(const Deviant& d) const;

 private:
  enum Refusal { kDead, kReadPastEnd, kStepPastEnd, kStepBeforeBegin, kShownPastEnd };
  [[noreturn, gnu::cold]] static void refuse(Refusal why);

  // Refuses a position of a list that went; brings one of a list edited
  // since it last read in step.
  void inStep() const {
    if (!fAt.inStep(*fAlive)) catchUp();
  }
  [[gnu::cold]] void catchUp() const;
  // At the list's first shown element, or at its end.
  [[gnu::always_inline]] void start(const Deviant& d, bool atEnd) {
    fAt.place(*fAlive, atEnd ? Position::kEnd : 0);
    if (fShown != nullptr && !atEnd) settleShown(d);
  }
  bool samePositionCaughtUp(const DirectCursor& other) const;
  // Moves past the elements the view leaves out. The test reads each element
  // itself: the next one is fetched while it runs.
  void settleShown(const Deviant& d) {
    while (fAt.index != Position::kEnd) {
      inStep();
      if (fAt.index + 1 < fAt.size) __builtin_prefetch(fAt.items[fAt.index + 1]);
      if (fShown(fAt.element, d, fContext)) return;
      inStep();
      fAt.step();
    }
  }

  mutable Position fAt;
  MultiIndexImplInternal::LifeHandle fAlive;
  DirectShown fShown = nullptr;
  const void* fContext = nullptr;
  uintptr_t fViewIdentity = 0;  // 0 for a plain list
  SmartPtr<SequenceIntf> fView;
  ViewDescription fDescribed;  // a filtered view not made: made to walk it when asked
};

}  // namespace Generic
}  // namespace NIMBA
