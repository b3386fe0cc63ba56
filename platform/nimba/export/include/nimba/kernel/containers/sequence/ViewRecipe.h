#pragma once
// A view of an object's stored list that a sequence handle describes instead
// of holding: the handle reads it in place from what the description names,
// and makes the view object only when something else is asked of it.
#include <cstdint>
#include <utility>

#include "nimba/NIMBA/Fwd.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/kernel/containers/sequence/SequenceIntf.h"

namespace NIMBA {
namespace Generic {

struct DirectList;
struct ViewRecipe;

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
};

// The object whose list is shown (counted, so that the description keeps it
// alive as the view would), the deviant the view is made for and the words
// its kind reads.
struct ViewRecipe {
  const ViewRecipeKind* kind = nullptr;
  SmartPtr<NSInterface::ClassObjectIntf> object;
  Deviant deviant;
  const IntrospectiveMethods* record = nullptr;
  SequenceIntf* (*route)(NSInterface::ClassObjectIntf* record, const Deviant& d) = nullptr;
  const IntrospectiveMethods* opposite = nullptr;  // an association view's other end
  const void* filter = nullptr;                    // a filtered view's policy
  uintptr_t identity = 0;                          // a filtered view's (see newViewIdentity)
  unsigned int id = 0;
  unsigned int oppositeId = 0;

  ViewRecipe() = default;
  ViewRecipe(const ViewRecipe&) = default;
  ViewRecipe& operator=(const ViewRecipe&) = default;
  ViewRecipe(ViewRecipe&& other) noexcept { *this = std::move(other); }
  ViewRecipe& operator=(ViewRecipe&& other) noexcept {
    kind = other.kind;
    object = std::move(other.object);
    deviant = other.deviant;
    record = other.record;
    route = other.route;
    opposite = other.opposite;
    filter = other.filter;
    identity = other.identity;
    id = other.id;
    oppositeId = other.oppositeId;
    other.kind = nullptr;
    return *this;
  }

  bool described() const { return kind != nullptr; }
};

}  // namespace Generic
}  // namespace NIMBA
