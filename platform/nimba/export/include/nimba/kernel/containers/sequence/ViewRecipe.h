#pragma once
// A view of an object's stored list that a sequence handle describes instead
// of holding: the handle reads it in place from what the description names,
// and makes the view object only when something else is asked of it.
#include <cstdint>
#include <utility>

#include "nimba/NIMBA/Fwd.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/kernel/containers/sequence/SequenceIntf.h"
#include "nimba/kernel/containers/sequence/multi_index/ListLife.h"

namespace NIMBA {
namespace Generic {

struct DirectList;
struct ViewRecipe;

// Whether a filtered view shows an element of its list, read in d.
typedef bool (*DirectShown)(const NSInterface::ClassObjectIntf* element, const Deviant& d, const void* context);

}  // namespace Generic

// A route from a record straight to its list of one end: the list the class
// record's getMultiValued answers there, without the lookup by property id.
// Null when the route does not know the record or has no list for it; the
// lookup by id then answers (and refuses) as without a route.
typedef Generic::SequenceIntf* (*RecordListRoute)(NSInterface::ClassObjectIntf* record, const Deviant& d);

// The record d reads plainly for an object of one known class (what a
// route's plainRecord answers for it), found without asking the object's
// class again.
typedef NSInterface::ClassObjectIntf* (*PlainRecordOfClass)(const NSInterface::ClassObjectIntf* object,
                                                            const Deviant& d);

// The routes of one end to the list a record keeps: from any record, and
// for the objects whose record d reads the route finds without the object's
// lookups (a package's own objects in their root), that record and from it
// its list. Where plainRecord answers null, the object's record lookup and
// fromRecord answer.
struct ListRoute {
  RecordListRoute fromRecord;
  NSInterface::ClassObjectIntf* (*plainRecord)(const NSInterface::ClassObjectIntf* object, const Deviant& d);
  RecordListRoute fromPlainRecord;
  // The class every element of the list fromPlainRecord answers is of.
  const CooperativeVisitor::internal::ClassInfo& (*elementClass)();
  // Reads the list of the record plainRecord answers straight from the
  // record and keeps the read in recipe (ViewRecipe::keepRead); false, with
  // nothing kept, where plainRecord answers null. Null: plainRecord and
  // fromPlainRecord read it.
  bool (*keepPlainRead)(const NSInterface::ClassObjectIntf* object, const Deviant& d,
                        const Generic::ViewRecipe& recipe);
};

namespace Generic {

// What one kind of described view does.
struct ViewRecipeKind {
  // Fills out as the made view's generic_direct in d would (refusing what it
  // refuses); false when the view is not read in place.
  bool (*direct)(const ViewRecipe& recipe, const Deviant& d, DirectList& out);
  // The view itself (count 0), as it is made without a description; it
  // takes over the description's count of the object.
  SequenceIntf* (*make)(ViewRecipe&& recipe);
  // The sequence that answers the view's reads in d (elements, size,
  // membership) as the view would; null: the view is made to answer them.
  SequenceIntf* (*reads)(const ViewRecipe& recipe, const Deviant& d);
  // Whether direct answers the read the recipe keeps, while it holds
  // (ViewRecipe::keptReadHolds), with the recipe's test: then a loop's
  // begin and end take it without calling direct.
  bool readsKeptRead;
};

// The object whose list is shown (counted, so that the description keeps it
// alive as the view would), the deviant the view is made for and the words
// its kind reads: what a position of a described view keeps to make the view
// when asked.
struct ViewDescription {
  const ViewRecipeKind* kind = nullptr;
  SmartPtr<NSInterface::ClassObjectIntf> object;
  Deviant deviant;
  const IntrospectiveMethods* record = nullptr;
  const ListRoute* route = nullptr;
  const IntrospectiveMethods* opposite = nullptr;  // an association view's other end
  // A filtered view's policy, its test of an element read in place (null:
  // every element is shown) with the test's context, and its identity (see
  // newViewIdentity).
  const void* filter = nullptr;
  DirectShown shown = nullptr;
  const void* context = nullptr;
  uintptr_t identity = 0;
  unsigned int id = 0;
  unsigned int oppositeId = 0;

  bool described() const { return kind != nullptr; }
};

// A description as a sequence handle holds it, with what the last read in
// place found, for the next read to take while it still holds: the record
// whose list it read (one its route read plainly), the route's reader of that
// record for the object's class (so that the check asks no class), that
// list's life and its elements' class. A copy starts without it.
struct ViewRecipe : ViewDescription {
  mutable const void* readIn = nullptr;
  mutable PlainRecordOfClass readAgain = nullptr;
  mutable MultiIndexImplInternal::LifeHandle readLife;
  mutable const CooperativeVisitor::internal::ClassInfo* readClass = nullptr;

  ViewRecipe() = default;
  explicit ViewRecipe(const ViewDescription& description) : ViewDescription(description) {}
  ViewRecipe(const ViewRecipe& other) : ViewDescription(other) {}
  ViewRecipe& operator=(const ViewRecipe& other) {
    if (this != &other) *this = ViewRecipe(other);
    return *this;
  }
  ViewRecipe(ViewRecipe&& other) noexcept { *this = std::move(other); }
  ViewRecipe& operator=(ViewRecipe&& other) noexcept {
    readIn = other.readIn;
    readAgain = other.readAgain;
    readLife = std::move(other.readLife);
    readClass = other.readClass;
    static_cast<ViewDescription&>(*this) = std::move(other);
    other.kind = nullptr;
    return *this;
  }

  // Keeps a read in place for the next one: the record it read (in, which
  // again answers for the object's class), the list's life and the class
  // of its elements.
  void keepRead(const void* in, PlainRecordOfClass again, MultiIndexImplInternal::LifeHandle life,
                const CooperativeVisitor::internal::ClassInfo& elementClass) const {
    readIn = in;
    readAgain = again;
    readLife = std::move(life);
    readClass = &elementClass;
  }
  // Whether the kept read is still what d reads: the list of the record d
  // still reads plainly, while the list lives (a record's list lives as long
  // as the record, so a record made anew where a freed one was has a new
  // list).
  [[gnu::always_inline]] bool keptReadHolds(const Deviant& d) const {
    return readIn != nullptr && readLife->alive && readAgain(object.get(), d) == readIn;
  }
};

}  // namespace Generic
}  // namespace NIMBA
