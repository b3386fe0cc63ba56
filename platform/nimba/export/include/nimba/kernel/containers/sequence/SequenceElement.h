#pragma once
#include <string>
#include <type_traits>

#include "nimba/NIMBA/Handle.h"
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
