#pragma once
// The handle pattern shared by the eleven classes: an interface pointer
// holding one reference and the deviant in which it acts.
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Handle.h"
#include "TRAMEL/Fwd.h"

#include <type_traits>
#include <utility>

namespace TRAMEL {

// A handle of a subclass converts implicitly into a handle of a superclass
// (the object always is one); other conversions are explicit (castToX).
template <class From, class To>
struct IsWidening
    : std::integral_constant<bool, std::is_base_of<To, From>::value && !std::is_same<To, From>::value> {};
// Mutable handles give non-const access. False, not an error, for a type
// that is no handle, so that overload resolution passes over it cleanly.
template <class H, class = void>
struct IsMutableHandle : std::false_type {};
template <class H>
struct IsMutableHandle<H, std::void_t<typename H::IntfType, decltype(std::declval<const H&>().operator->())> >
    : std::is_same<decltype(std::declval<const H&>().operator->()), typename H::IntfType*> {};

template <class I>
class HandleImpl : public ::NIMBA::HandleBase<I> {
  typedef ::NIMBA::HandleBase<I> Base;

 public:
  HandleImpl() {}
  HandleImpl(const HandleImpl& other) : Base(other) {}

  // Takes a reference, views the pointer as I through cast (an object of
  // another class leaves the handle empty) and binds it to d by the
  // setDeviant rule. A throwing cast releases the reference taken.
  HandleImpl(const I* intf, ::NIMBA::Deviant d) {
    I* p = const_cast<I*>(intf);
    if (p == nullptr) return;
    p->incRef();
    this->fIntf = p;
    try {
      I* viewed =
          static_cast<I*>(p->cast(::NIMBA::CooperativeVisitor::internal::GetClassInfo<I>()));
      if (viewed != p) {
        if (viewed) viewed->incRef();
        this->fIntf = viewed;
        p->decRef();
      }
    } catch (...) {
      I* held = this->fIntf;
      this->fIntf = nullptr;
      if (held) held->decRef();
      throw;
    }
    setDeviant(d);
  }

  // Rebinds to d when d belongs to the object's model, else to the object's
  // root deviant (the null deviant when it has none). An empty handle keeps
  // its deviant.
  void setDeviant(::NIMBA::Deviant d) const {
    if (this->fIntf == nullptr) return;
    ::NIMBA::Deviant root = this->fIntf->getRootDeviant();
    if (root.isNull())
      this->fDeviant = ::NIMBA::Deviant();
    else if (d == root || (!d.isNull() && d.getRootDeviant() == root))
      this->fDeviant = d;
    else
      this->fDeviant = root;
  }

  // The object exists in the handle's deviant.
  bool isValid() const { return this->fIntf != nullptr && this->fIntf->deviant_isValid(this->fDeviant); }

 protected:
  // Takes other's object (the references move only when the objects differ)
  // and its deviant unchanged.
  void assignFrom(const HandleImpl& other) {
    if (this->fIntf != other.fIntf) {
      I* old = this->fIntf;
      this->fIntf = other.fIntf;
      if (this->fIntf) this->fIntf->incRef();
      if (old) old->decRef();
    }
    this->fDeviant = other.fDeviant;
  }

  // The interface pointer; an empty handle is refused at the class's header.
  I* checkedIntf() const {
    return this->checked(ClassTraits<I>::kNullHandleSite.path, ClassTraits<I>::kNullHandleSite.line);
  }
};

}  // namespace TRAMEL

// Declares Immutable<Name> (const access) and opens <Name> (non-const access);
// the mutable class's own static members (its creation functions) follow,
// then TRAMEL_HANDLE_END. Used as TRAMEL_ROW_<Name>(TRAMEL_HANDLE_BEGIN).
#define TRAMEL_HANDLE_BEGIN(Name, Super, Index, HandleLine, LumoLine, Concrete)                            \
  class TRAMEL_EXPORT Immutable##Name : public ::TRAMEL::HandleImpl<NSInterface::Name##Intf> {            \
    typedef ::TRAMEL::HandleImpl<NSInterface::Name##Intf> Impl;                                            \
                                                                                                           \
   public:                                                                                                 \
    Immutable##Name() {}                                                                                   \
    Immutable##Name(const NSInterface::Name##Intf* intf, ::NIMBA::Deviant d) : Impl(intf, d) {}            \
    Immutable##Name(const Immutable##Name& other) : Impl(other) {}                                         \
    template <class H, class = std::enable_if_t<                                                           \
                           ::TRAMEL::IsWidening<typename H::IntfType, NSInterface::Name##Intf>::value> >   \
    Immutable##Name(const H& other) : Impl(other.getIntf(), other.getDeviant()) {}                         \
    template <class H, class = std::enable_if_t<                                                           \
                           ::TRAMEL::IsWidening<typename H::IntfType, NSInterface::Name##Intf>::value> >   \
    Immutable##Name& operator=(const H& other) {                                                           \
      assignFrom(Immutable##Name(other));                                                                  \
      return *this;                                                                                        \
    }                                                                                                      \
    Immutable##Name& operator=(const Immutable##Name& other) {                                             \
      assignFrom(other);                                                                                   \
      return *this;                                                                                        \
    }                                                                                                      \
    const NSInterface::Name##Intf* operator->() const { return checkedIntf(); }                            \
    const NSInterface::Name##Intf& operator*() const { return *checkedIntf(); }                            \
    operator ::NIMBA::ImmutableClassObject() const {                                                       \
      return ::NIMBA::handleCast< ::NIMBA::ImmutableClassObject>(*this);                                  \
    }                                                                                                      \
    /* The class's meta class, whichever handle asks. */                                                   \
    static ::NIMBA::ImmutableClass MetaClass();                                                            \
  };                                                                                                       \
  class TRAMEL_EXPORT Name : public Immutable##Name {                                                      \
   public:                                                                                                 \
    Name() {}                                                                                              \
    Name(NSInterface::Name##Intf* intf, ::NIMBA::Deviant d) : Immutable##Name(intf, d) {}                  \
    Name(const Name& other) : Immutable##Name(other) {}                                                    \
    template <class H, class = std::enable_if_t<                                                           \
                           ::TRAMEL::IsWidening<typename H::IntfType, NSInterface::Name##Intf>::value &&   \
                           ::TRAMEL::IsMutableHandle<H>::value> >                                          \
    Name(const H& other) : Immutable##Name(other.getIntf(), other.getDeviant()) {}                         \
    template <class H, class = std::enable_if_t<                                                           \
                           ::TRAMEL::IsWidening<typename H::IntfType, NSInterface::Name##Intf>::value &&   \
                           ::TRAMEL::IsMutableHandle<H>::value> >                                          \
    Name& operator=(const H& other) {                                                                      \
      assignFrom(Immutable##Name(other));                                                                  \
      return *this;                                                                                        \
    }                                                                                                      \
    Name& operator=(const Immutable##Name& other) {                                                        \
      assignFrom(other);                                                                                   \
      return *this;                                                                                        \
    }                                                                                                      \
    Name& operator=(const Name& other) {                                                                   \
      assignFrom(other);                                                                                   \
      return *this;                                                                                        \
    }                                                                                                      \
    NSInterface::Name##Intf* operator->() const { return checkedIntf(); }                                  \
    NSInterface::Name##Intf& operator*() const { return *checkedIntf(); }                                  \
    operator ::NIMBA::ClassObject() const { return ::NIMBA::handleCast< ::NIMBA::ClassObject>(*this); }

#define TRAMEL_HANDLE_END \
  }                       \
  ;

// The creation functions of a concrete class's mutable handle: the short forms
// and, with the class's required values, the long forms (by value).
#define TRAMEL_CREATE_SHORT(Name)                                            \
  static Name create(const ::NIMBA::Model& model);                           \
  static Name createWithId(const ::NIMBA::Model& model, const ::NIMBA::Integer& id);
#define TRAMEL_CREATE_LONG(Name, ...)                                        \
  static Name create(::NIMBA::Model model, __VA_ARGS__);                     \
  static Name createWithId(::NIMBA::Model model, const ::NIMBA::Integer& id, __VA_ARGS__);

