#pragma once
// The container of NIMBA's lists of objects and the cursor that reads one in
// place: a typed iterator over a record's list steps through the container
// itself (no iterator object, no virtual step), and only a position handed
// out generically is made into an iterator object.
#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/kernel/containers/sequence/SequenceIntf.h"

namespace NIMBA {
namespace MultiIndexImplInternal {

// Shared by a container and its iterators: it ends when nodes the iterators
// may point into go (the container freed or cleared, its contents swapped
// for another's, an element of a reference container erased), so that an
// iterator kept past that fails with the system's exception instead of
// reading freed memory. An edit that answers an iterator makes it afterwards.
// The liveness flag a container's iterators share; counted in place so that a
// container pays one pointer for it. A model is used by one thread at a time
// (its objects' counts are plain too), so the count is.
class LifeToken : public boost::intrusive_ref_counter<LifeToken, boost::thread_unsafe_counter> {
 public:
  bool alive = true;
};
typedef boost::intrusive_ptr<const LifeToken> LifeHandle;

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
  // The iterators made so far are dead; later ones get a new token.
  void end() {
    if (!fAlive) return;
    fAlive->alive = false;
    fAlive.reset();
  }

 private:
  mutable boost::intrusive_ptr<LifeToken> fAlive;
};

// Where the iterators of the containers report their failures.
constexpr const char* kIteratorPath =
    "src/nimba/export/include/nimba/kernel/containers/sequence/multi_index/MultiIndexCommon";
constexpr const char* kDeadIteratorText = "iterator used after its list was freed or replaced";

}  // namespace MultiIndexImplInternal

// The objects of a list in order (random-access index) and by address
// (ordered index), each as its ClassObjectIntf level.
typedef boost::multi_index::multi_index_container<
    const NSInterface::ClassObjectIntf*,
    boost::multi_index::indexed_by<
        boost::multi_index::random_access<>,
        boost::multi_index::ordered_unique<boost::multi_index::identity<const NSInterface::ClassObjectIntf*> > > >
    RefsContainer;

namespace Generic {

// Whether a filtered view shows an element of its list, read in d.
typedef bool (*DirectShown)(const NSInterface::ClassObjectIntf* element, const Deviant& d, const void* context);

// What a view over a record's list of objects answers to generic_direct: the
// container to read in place, its liveness, the class every element is of
// and, for a view that leaves elements out, its test and the view itself.
struct DirectList {
  const RefsContainer* items = nullptr;
  MultiIndexImplInternal::LifeHandle alive;
  CooperativeVisitor::internal::ClassInfo elementClass{0, 0};
  DirectShown shown = nullptr;  // null: every element is shown
  const void* context = nullptr;
  SmartPtr<SequenceIntf> view;  // the filtered view; null for a plain list
};

// A position in a list read in place, with the answers and failures of the
// list's own iterators (or of a filtered view's, when it has a test).
class NIMBA_EXPORT DirectCursor {
 public:
  DirectCursor() {}
  // At the list's first shown element, or at its end.
  DirectCursor(DirectList&& list, const Deviant& d, bool atEnd)
      : fAt(atEnd ? list.items->end() : list.items->begin()),
        fItems(list.items),
        fAlive(std::move(list.alive)),
        fShown(list.shown),
        fContext(list.context),
        fView(std::move(list.view)) {
    if (fShown != nullptr && !atEnd) settle(d);
  }

  // The position is read only while the cursor has a list (an idle one has
  // none to copy).
  DirectCursor(const DirectCursor& other)
      : fItems(other.fItems), fAlive(other.fAlive), fShown(other.fShown), fContext(other.fContext), fView(other.fView) {
    if (fItems != nullptr) fAt = other.fAt;
  }
  DirectCursor& operator=(const DirectCursor& other) {
    if (this != &other) *this = DirectCursor(other);
    return *this;
  }
  // A cursor moved from reads nothing.
  DirectCursor(DirectCursor&& other) noexcept { take(other); }
  DirectCursor& operator=(DirectCursor&& other) noexcept {
    if (this != &other) take(other);
    return *this;
  }

  bool active() const { return fItems != nullptr; }
  void reset() { *this = DirectCursor(); }

  // The object at this position; refused at the end and once the list went.
  const NSInterface::ClassObjectIntf* element() const {
    if (fShown != nullptr) {
      if (fAt == fItems->end()) refuse(kShownPastEnd);
      if (!fAlive->alive) refuse(kDead);
    } else {
      if (!fAlive->alive) refuse(kDead);
      if (fAt == fItems->end()) refuse(kReadPastEnd);
    }
    return *fAt;
  }
  void next(const Deviant& d) {
    if (fShown != nullptr) {
      if (fAt == fItems->end()) return;  // a view's end stays there
      if (!fAlive->alive) refuse(kDead);
      ++fAt;
      settle(d);
      return;
    }
    if (!fAlive->alive) refuse(kDead);
    if (fAt == fItems->end()) refuse(kStepPastEnd);
    ++fAt;
  }
  void previous() {
    if (fShown != nullptr) return;  // a view steps forward only
    if (!fAlive->alive) refuse(kDead);
    if (fAt == fItems->begin()) refuse(kStepBeforeBegin);
    --fAt;
  }
  // The same position (of the same view, for a filtered one); no node is read.
  bool samePosition(const DirectCursor& other) const { return fView.get() == other.fView.get() && fAt == other.fAt; }

  // A new iterator object (count 0) at this position, for a caller that asks
  // for the generic iterator.
  Generic::IteratorIntf* materialize(const Deviant& d) const;

 private:
  enum Refusal { kDead, kReadPastEnd, kStepPastEnd, kStepBeforeBegin, kShownPastEnd };
  [[noreturn]] static void refuse(Refusal why);

  // Moves past the elements the view leaves out.
  void settle(const Deviant& d) {
    for (; fAt != fItems->end(); ++fAt) {
      if (!fAlive->alive) refuse(kDead);
      if (fShown(*fAt, d, fContext)) return;
    }
  }

  void take(DirectCursor& other) noexcept {
    if (other.fItems != nullptr) fAt = other.fAt;
    fItems = other.fItems;
    fAlive = std::move(other.fAlive);
    fShown = other.fShown;
    fContext = other.fContext;
    fView = std::move(other.fView);
    other.fItems = nullptr;
  }

  RefsContainer::iterator fAt;
  const RefsContainer* fItems = nullptr;
  MultiIndexImplInternal::LifeHandle fAlive;
  DirectShown fShown = nullptr;
  const void* fContext = nullptr;
  SmartPtr<SequenceIntf> fView;
};

}  // namespace Generic
}  // namespace NIMBA
