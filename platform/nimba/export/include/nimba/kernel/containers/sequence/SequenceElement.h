#pragma once
#include <string>
#include <type_traits>

#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/kernel/containers/sequence/SequenceIntf.h"

namespace NIMBA {

struct TRUE_TYPE {};
struct FALSE_TYPE {};

// Handles are classes with a nested IntfType, getIntf(), getDeviant() and a
// constructor (IntfType*, Deviant); every other element type is a value.
template <class T, class = void>
struct IsHandleElement : std::false_type {};
template <class T>
struct IsHandleElement<T, std::void_t<typename T::IntfType> > : std::true_type {};

// How elements of type T travel as Generic::Ref.
template <class T, class = void>
struct SequenceElement {
  // Values travel as counted copies.
  typedef TRUE_TYPE IsPrimitive;
  static Generic::Ref toRef(const T& value) { return Generic::makeValueRef<T>(value); }
  // An uncounted Ref to a copy on the stack, for lookups that keep nothing.
  class Borrowed {
   public:
    explicit Borrowed(const T& value)
        : fBlock(value),
          fRef(reinterpret_cast<ReferenceCountingIntf*>(&fBlock), Deviant(), nullptr, &Generic::equalValueCopy<T>) {}
    const Generic::Ref& ref() const { return fRef; }

   private:
    Generic::ValueBlock<T> fBlock;
    Generic::Ref fRef;
  };
  // A copy of the value; a default value for an empty Ref.
  static T fromRef(const Generic::Ref& ref, const Deviant&) {
    const T* value = Generic::valueOf<T>(ref);
    return value ? *value : T();
  }
};

template <class H>
struct SequenceElement<H, std::enable_if_t<IsHandleElement<H>::value> > {
  typedef FALSE_TYPE IsPrimitive;
  typedef typename H::IntfType Intf;
  // The handle's interface as a counted object reference with its deviant; an
  // empty handle gives a null object.
  static Generic::Ref toRef(const H& handle) {
    const ReferenceCountingIntf* object = handle.getIntf();
    return Generic::Ref(const_cast<ReferenceCountingIntf*>(object), handle.getDeviant(), &Generic::manageObjectRef,
                        nullptr);
  }
  // An uncounted Ref for lookups that keep nothing: the handle holds its
  // object's count for as long as the Ref lives.
  class Borrowed {
   public:
    explicit Borrowed(const H& handle)
        : fRef(const_cast<ReferenceCountingIntf*>(static_cast<const ReferenceCountingIntf*>(handle.getIntf())),
               handle.getDeviant(), nullptr, nullptr) {}
    const Generic::Ref& ref() const { return fRef; }

   private:
    Generic::Ref fRef;
  };
  // A handle on ref's object bound to d; empty (keeping d) when the object is
  // not of H's interface.
  static H fromRef(const Generic::Ref& ref, const Deviant& d) { return fromObject(ref.object(), d); }
  static H fromObject(ReferenceCountingIntf* object, const Deviant& d) {
    if constexpr (std::is_constructible<H, ReferenceCountingIntf*, const Deviant&, CastObjectTag>::value)
      return H(object, d, CastObjectTag());
    else
      return H(visitorCast<Intf>(object), d);
  }
  // A handle on an object known to be of H's interface, without a cast when
  // the handle class allows it.
  static H fromKnown(Intf* object, const Deviant& d) {
    if constexpr (std::is_constructible<H, Intf*, const Deviant&, KnownClassTag>::value)
      return H(object, d, KnownClassTag());
    else
      return fromObject(const_cast<ReferenceCountingIntf*>(static_cast<const ReferenceCountingIntf*>(object)), d);
  }
};

// Whether a list of objects of ClassObjectIntf level can be read in place as
// elements of T: T is a handle whose interface is a class object (reached
// from that level by a static cast) or one of its bases.
template <class T, class = void>
struct ReadsInPlace : std::false_type {};
template <class H>
struct ReadsInPlace<H, std::enable_if_t<IsHandleElement<H>::value &&
                                        (std::is_base_of<typename H::IntfType, NSInterface::ClassObjectIntf>::value ||
                                         std::is_base_of<NSInterface::ClassObjectIntf, typename H::IntfType>::value)> >
    : std::true_type {
  typedef typename H::IntfType Intf;
  // Every element of a list of class is one of Intf.
  static bool holdsAll(const CooperativeVisitor::internal::ClassInfo& elementClass) {
    if constexpr (std::is_base_of<Intf, NSInterface::ClassObjectIntf>::value)
      return true;
    else
      return elementClass == CooperativeVisitor::internal::GetClassInfo<Intf>();
  }
  static Intf* intfOf(const NSInterface::ClassObjectIntf* element) {
    if constexpr (std::is_base_of<Intf, NSInterface::ClassObjectIntf>::value)
      return const_cast<NSInterface::ClassObjectIntf*>(element);
    else
      return const_cast<Intf*>(static_cast<const Intf*>(element));
  }
};

// The registered names of the sequences of T are Space ".SequenceOf" Name and
// its immutable variants. Each element type gives its space and name by an
// explicit specialization, before a container of T is instantiated:
//   template <>
//   inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<TRAMEL::GraphEdge>{"TRAMEL", "GraphEdge"};
struct ElementName {
  const char* space;
  const char* name;
};
template <class T>
inline constexpr ElementName sequenceElementName{nullptr, nullptr};

// Space + ".SequenceOf" / ".SequenceOfImmutable" / ".ImmutableSequenceOf" /
// ".ImmutableSequenceOfImmutable" + Name, by the two flags; made once.
template <class T>
const char* sequenceLumoName(bool immutableSequence, bool immutableElements) {
  constexpr ElementName element = sequenceElementName<T>;
  static_assert(element.space != nullptr && element.name != nullptr,
                "the element type needs its sequenceElementName specialization");
  static const std::string names[4] = {std::string(element.space) + ".SequenceOf" + element.name,
                                       std::string(element.space) + ".SequenceOfImmutable" + element.name,
                                       std::string(element.space) + ".ImmutableSequenceOf" + element.name,
                                       std::string(element.space) + ".ImmutableSequenceOfImmutable" + element.name};
  return names[(immutableSequence ? 2 : 0) + (immutableElements ? 1 : 0)].c_str();
}

}  // namespace NIMBA
