#pragma once
// The block of a list of objects and the liveness its positions share
// (RefsContainer.h has the container's side and the positions).
#include <cstdint>

#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"

namespace NIMBA {
namespace MultiIndexImplInternal {

// An element of a list of objects: the object as its ClassObjectIntf level.
typedef const NSInterface::ClassObjectIntf* RefElement;

struct RefsMembers;

// The elements of a list of objects laid out flat: this header, then the
// pointers in order, in one block. The block is shared by the lists copied
// from one another and holds one count on each element; a long list keeps
// its membership in a hashed set beside it (null while the list is short).
struct RefsBlock {
  uint32_t size;
  uint32_t capacity;
  uint32_t sharers;
  uint32_t moves;  // bumped by each insert that moves elements to later indices
  RefsMembers* members;
  // The first element's slot: an erase nearer the front moves the elements
  // before it, leaving room there.
  uint32_t front;

  RefElement* slots() { return reinterpret_cast<RefElement*>(this + 1); }
  RefElement* items() { return slots() + front; }
  const RefElement* items() const { return reinterpret_cast<const RefElement*>(this + 1) + front; }
};
static_assert(sizeof(RefsBlock) % alignof(RefElement) == 0, "the elements follow the header");

// What a list without a block reads: no element.
inline constexpr RefsBlock kNoElements{0, 0, 0, 0, nullptr, 0};

// Shared by a container and its iterators: it ends when the elements the
// iterators read may go (the container freed or cleared, its contents swapped
// for another's, an element of a reference container erased), so that an
// iterator kept past that fails with the system's exception instead of
// reading freed memory. An edit that answers an iterator makes it afterwards.
// Counted in place so that a container pays one pointer for it. A model is
// used by one thread at a time (its objects' counts are plain too), so the
// count is. For a list of objects it also names the list's block as it is
// now (a growing list moves to a larger one) and, beyond its life, which
// list and which of its contents it was of (its era: a list that takes
// another's contents or copies shared ones starts a new one), so that a
// position kept past an edit still compares with the list's new ones.
class LifeToken : public boost::intrusive_ref_counter<LifeToken, boost::thread_unsafe_counter> {
 public:
  bool alive = true;
  uint32_t era = 0;
  uint64_t stamp = 0;  // bumped by every edit its positions must catch up with
  const RefsBlock* block = &kNoElements;
  const void* origin = nullptr;
};
typedef boost::intrusive_ptr<const LifeToken> LifeHandle;

}  // namespace MultiIndexImplInternal
}  // namespace NIMBA
