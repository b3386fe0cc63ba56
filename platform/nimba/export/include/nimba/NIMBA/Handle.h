#pragma once
#include <utility>

#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/CountedPtr.h"
#include "nimba/NIMBA/Deviant.h"

namespace NIMBA {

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
  HandleBase& operator=(HandleBase&& other) {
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

}  // namespace NIMBA

// Declares a NIMBA handle pair: Immutable<Name> with const access and <Name>
// deriving from it with non-const access; dereference checks at path:line.
#define NIMBA_DECLARE_HANDLE_PAIR(Name, Intf, Path, Line)                          \
  class Immutable##Name : public ::NIMBA::HandleBase<Intf> {                        \
   public:                                                                         \
    Immutable##Name() {}                                                           \
    Immutable##Name(const Intf* p, ::NIMBA::Deviant d)                             \
        : ::NIMBA::HandleBase<Intf>(const_cast<Intf*>(p), d) {}                    \
    Immutable##Name(const Intf* p, ::NIMBA::Deviant d, ::NIMBA::AdoptReference a)  \
        : ::NIMBA::HandleBase<Intf>(const_cast<Intf*>(p), d, a) {}                 \
    const Intf* operator->() const { return this->checked(Path, Line); }            \
    const Intf& operator*() const { return *this->checked(Path, Line); }            \
  };                                                                               \
  class Name : public Immutable##Name {                                            \
   public:                                                                         \
    Name() {}                                                                      \
    Name(Intf* p, ::NIMBA::Deviant d) : Immutable##Name(p, d) {}                   \
    Name(Intf* p, ::NIMBA::Deviant d, ::NIMBA::AdoptReference a)                   \
        : Immutable##Name(p, d, a) {}                                              \
    Intf* operator->() const { return this->checked(Path, Line); }                  \
    Intf& operator*() const { return *this->checked(Path, Line); }                  \
  };
