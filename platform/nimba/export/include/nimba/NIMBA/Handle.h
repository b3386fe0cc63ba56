#pragma once
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Deviant.h"

namespace NIMBA {

// Marks a handle made from a pointer whose reference the maker already
// counted: the handle takes that reference over instead of adding one.
struct AdoptReference {};

// A counted reference to an interface object and the deviant it acts in.
// Copying takes a reference, destruction drops one. I is the interface class;
// the pointer is kept non-const and the read-only handles expose it as const.
template <class I>
class HandleBase {
 public:
  typedef I IntfType;

  HandleBase() : fIntf(nullptr) {}
  HandleBase(I* intf, Deviant d) : fIntf(intf), fDeviant(d) {
    if (fIntf) fIntf->incRef();
  }
  HandleBase(I* intf, Deviant d, AdoptReference) : fIntf(intf), fDeviant(d) {}
  HandleBase(const HandleBase& other) : fIntf(other.fIntf), fDeviant(other.fDeviant) {
    if (fIntf) fIntf->incRef();
  }
  HandleBase& operator=(const HandleBase& other) {
    if (other.fIntf) other.fIntf->incRef();
    I* old = fIntf;
    fIntf = other.fIntf;
    fDeviant = other.fDeviant;
    if (old) old->decRef();
    return *this;
  }
  ~HandleBase() {
    if (fIntf) {
      try {
        fIntf->decRef();
      } catch (...) {
        // A destructor must not throw; a refused release leaves the count alone.
      }
    }
  }

  I* getIntf() const { return fIntf; }
  Deviant getDeviant() const { return fDeviant; }
  void setDeviantRaw(Deviant d) const { fDeviant = d; }
  bool isNull() const { return fIntf == nullptr; }

  // The same object, whatever the deviants.
  friend bool operator==(const HandleBase& a, const HandleBase& b) { return a.fIntf == b.fIntf; }
  friend bool operator!=(const HandleBase& a, const HandleBase& b) { return a.fIntf != b.fIntf; }
  friend bool operator<(const HandleBase& a, const HandleBase& b) { return a.fIntf < b.fIntf; }

 protected:
  // The pointer, refused with the null-ref text at the handle's header.
  I* checked(const char* path, int line) const {
    if (fIntf == nullptr) fail(path, line, kNullRefText);
    return fIntf;
  }

  I* fIntf;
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
