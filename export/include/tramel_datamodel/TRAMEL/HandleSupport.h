#pragma once
// What the handle classes of the package share: an interface pointer holding
// one reference and the deviant in which it acts.
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Handle.h"
#include "TRAMEL/Fwd.h"

#include <type_traits>
#include <utility>

namespace TRAMEL {

// A handle of a subclass converts implicitly into a handle of a superclass
// (the object always is one); other conversions are explicit (castToX).
template <class From, class To>
struct IsWidening : std::integral_constant<bool, std::is_base_of<To, From>::value && !std::is_same<To, From>::value> {};
// Mutable handles give non-const access. False, not an error, for a type
// that is no handle, so that overload resolution passes over it cleanly.
template <class H, class = void>
struct IsMutableHandle : std::false_type {};
template <class H>
struct IsMutableHandle<H, std::void_t<typename H::IntfType, decltype(std::declval<const H&>().operator->())> >
    : std::is_same<decltype(std::declval<const H&>().operator->()), typename H::IntfType*> {};

namespace NSImplementation {
struct CreationAccess;
}

// Lets only the creation functions wrap an object they have just made without
// the cast lookup: its class is known and its root deviant is the creating
// deviant's root.
class MadeObjectTag {
  MadeObjectTag() {}
  friend struct NSImplementation::CreationAccess;
};

template <class I>
class HandleImpl : public ::NIMBA::HandleBase<I> {
  typedef ::NIMBA::HandleBase<I> Base;

 public:
  HandleImpl() {}

  // Takes a reference, views the pointer as I through cast (an object of
  // another class leaves the handle empty) and binds it to d by the
  // setDeviant rule. A throwing cast releases the reference taken.
  HandleImpl(const I* intf, ::NIMBA::Deviant d) : Base(const_cast<I*>(intf), ::NIMBA::Deviant()) {
    I* p = this->fIntf.get();
    if (p == nullptr) return;
    I* viewed = static_cast<I*>(p->cast(::NIMBA::CooperativeVisitor::internal::GetClassInfo<I>()));
    if (viewed != p) this->fIntf = viewed;
    setDeviant(d);
  }

  // The same for an object of any level, viewed as I by the one cast (see
  // NIMBA::CastObjectTag).
  HandleImpl(::NIMBA::ReferenceCountingIntf* object, ::NIMBA::Deviant d, ::NIMBA::CastObjectTag)
      : Base(object ? static_cast<I*>(object->cast(::NIMBA::CooperativeVisitor::internal::GetClassInfo<I>())) : nullptr,
             ::NIMBA::Deviant()) {
    setDeviant(d);
  }

  // The same for a pointer known to be of I's class (a handle of a subclass,
  // an element of a list typed by I; see NIMBA::KnownClassTag): no cast.
  HandleImpl(I* intf, ::NIMBA::Deviant d, ::NIMBA::KnownClassTag) : Base(intf, ::NIMBA::Deviant()) { setDeviant(d); }

  // Takes a reference on an object just made in d (see MadeObjectTag).
  HandleImpl(I* intf, ::NIMBA::Deviant d, MadeObjectTag) : Base(intf, d) {}

  // Rebinds to d when d belongs to the object's model, else to the object's
  // root deviant (the null deviant when it has none). An empty handle keeps
  // its deviant.
  void setDeviant(::NIMBA::Deviant d) const {
    if (!this->fIntf) return;
    ::NIMBA::Deviant root = this->fIntf->readRootDeviant();
    if (root.isNull())
      this->fDeviant = ::NIMBA::Deviant();
    else if (d == root || (!d.isNull() && d.getRootDeviant() == root))
      this->fDeviant = d;
    else
      this->fDeviant = root;
  }

  // The object exists in the handle's deviant.
  bool isValid() const { return this->fIntf && this->fIntf->deviant_isValid(this->fDeviant); }

 protected:
  // Takes other's object and its deviant unchanged (the reference moves only
  // when the objects differ).
  void assignFrom(const HandleImpl& other) { Base::operator=(other); }

  // Takes other's reference and deviant, then releases the one held before;
  // other is left empty.
  void moveFrom(HandleImpl& other) noexcept { Base::operator=(std::move(other)); }

  // The interface pointer; an empty handle is refused at the class's header.
  I* checkedIntf() const {
    return this->checked(ClassTraits<I>::kNullHandleSite.path, ClassTraits<I>::kNullHandleSite.line);
  }
};

}  // namespace TRAMEL
