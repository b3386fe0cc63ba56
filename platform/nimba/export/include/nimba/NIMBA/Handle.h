#pragma once
#include <utility>

#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/CountedPtr.h"
#include "nimba/NIMBA/Deviant.h"

namespace NIMBA {

// Asks a handle class for its constructor (ReferenceCountingIntf*, Deviant,
// CastObjectTag): the object of any level viewed as the handle's interface
// by one cast of the handle's own (an object of another class leaves it
// empty). Sequences make their handle elements so; a handle class without it
// is given the object cast beforehand.
struct CastObjectTag {};

// Asks a handle class for its constructor (IntfType*, Deviant,
// KnownClassTag): the pointer is known to be of the interface's class (a
// list typed by it holds only such objects), so no cast is made; the handle
// binds to the deviant by its usual rule.
struct KnownClassTag {};

// A counted reference to an interface object and the deviant it acts in.
// The reference is a CountedPtr: copying takes one, assignment counts the new
// object before it releases the old, a move hands it over and leaves the
// source empty (its deviant kept), destruction drops one. I is the interface
// class; the pointer is kept non-const and the read-only handles expose it
// as const.
template <class I>
class HandleBase {
 public:
  typedef I IntfType;

  HandleBase() {}
  HandleBase(I* intf, Deviant d) : fIntf(intf), fDeviant(d) {}
  HandleBase(I* intf, Deviant d, AdoptReference adopt) : fIntf(intf, adopt), fDeviant(d) {}
  HandleBase(const HandleBase& other) = default;
  HandleBase(HandleBase&& other) noexcept : fIntf(std::move(other.fIntf)), fDeviant(other.fDeviant) {}
  // The deviant is taken first, so that a release the assignment cascades
  // into sees this handle whole.
  HandleBase& operator=(const HandleBase& other) {
    fDeviant = other.fDeviant;
    fIntf = other.fIntf;
    return *this;
  }
  HandleBase& operator=(HandleBase&& other) noexcept {
    fDeviant = other.fDeviant;
    fIntf = std::move(other.fIntf);
    return *this;
  }

  I* getIntf() const { return fIntf.get(); }
  Deviant getDeviant() const { return fDeviant; }
  void setDeviantRaw(Deviant d) const { fDeviant = d; }
  bool isNull() const { return !fIntf; }

  // The same object, whatever the deviants.
  friend bool operator==(const HandleBase& a, const HandleBase& b) { return a.getIntf() == b.getIntf(); }
  friend bool operator!=(const HandleBase& a, const HandleBase& b) { return a.getIntf() != b.getIntf(); }
  friend bool operator<(const HandleBase& a, const HandleBase& b) { return a.getIntf() < b.getIntf(); }

 protected:
  // The pointer, refused with the null-ref text at the handle's header.
  I* checked(const char* path, int line) const {
    I* p = fIntf.get();
    if (p == nullptr) fail(path, line, kNullRefText);
    return p;
  }

  CountedPtr<I> fIntf;
  mutable Deviant fDeviant;
};

// A read-only handle: const access to the interface. Self names the handle
// class and gives kPath and kLine, where dereferencing an empty handle is
// refused.
template <class Self, class I>
class ImmutableHandle : public HandleBase<I> {
 public:
  ImmutableHandle() {}
  ImmutableHandle(const I* p, Deviant d) : HandleBase<I>(const_cast<I*>(p), d) {}
  ImmutableHandle(const I* p, Deviant d, AdoptReference a) : HandleBase<I>(const_cast<I*>(p), d, a) {}

  const I* operator->() const { return this->checked(Self::kPath, Self::kLine); }
  const I& operator*() const { return *this->checked(Self::kPath, Self::kLine); }
};

// The handle with full access over the read-only handle Immutable, refused at
// the same place.
template <class Immutable>
class MutableHandle : public Immutable {
  typedef typename Immutable::IntfType I;

 public:
  MutableHandle() {}
  MutableHandle(I* p, Deviant d) : Immutable(p, d) {}
  MutableHandle(I* p, Deviant d, AdoptReference a) : Immutable(p, d, a) {}

  I* operator->() const { return this->checked(Immutable::kPath, Immutable::kLine); }
  I& operator*() const { return *this->checked(Immutable::kPath, Immutable::kLine); }
};

}  // namespace NIMBA
