#pragma once
#include <type_traits>

#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/NIMBA/String.h"

namespace NIMBA {

// The handles of NIMBA's object levels, each refusing an empty handle at its
// header's path and line.
class ImmutableObject : public ImmutableHandle<ImmutableObject, NSInterface::ObjectIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/Object_h";
  static constexpr int kLine = 62;
};
class Object : public MutableHandle<ImmutableObject> {
 public:
  using MutableHandle::MutableHandle;
};

class ImmutableClassObject : public ImmutableHandle<ImmutableClassObject, NSInterface::ClassObjectIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/ClassObject_h";
  static constexpr int kLine = 64;
};
class ClassObject : public MutableHandle<ImmutableClassObject> {
 public:
  using MutableHandle::MutableHandle;
};

class ImmutableFactoryObject : public ImmutableHandle<ImmutableFactoryObject, NSInterface::FactoryObjectIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/FactoryObject_h";
  static constexpr int kLine = 58;
};
class FactoryObject : public MutableHandle<ImmutableFactoryObject> {
 public:
  using MutableHandle::MutableHandle;
};

class ImmutableStereotypeObject : public ImmutableHandle<ImmutableStereotypeObject, NSInterface::StereotypeObjectIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/StereotypeObject_h";
  static constexpr int kLine = 58;
};
class StereotypeObject : public MutableHandle<ImmutableStereotypeObject> {
 public:
  using MutableHandle::MutableHandle;
};

// Valid: holds an object that exists in the handle's deviant.
template <class H>
bool isValidObject(const H& h) {
  return h.getIntf() != nullptr && h.getIntf()->deviant_isValid(h.getDeviant());
}

// Refuses, at path:line, to make container the container of object in d when
// container is object itself or lies inside it (following the containers up
// from container reaches object). A null container is never refused.
NIMBA_EXPORT void refuseContainmentCycle(const NSInterface::ClassObjectIntf* object,
                                         const NSInterface::ClassObjectIntf* container, const Deviant& d,
                                         const char* path, int line);

// The ring check of one container write, made once: refuses as
// refuseContainmentCycle does and, while it lives, spares the container write
// of the same object, container and deviant the same check (a setter checks
// before it lets go of the old container, which changes no container link).
class NIMBA_EXPORT CheckedContainment {
 public:
  CheckedContainment(const NSInterface::ClassObjectIntf* object, const NSInterface::ClassObjectIntf* container,
                     const Deviant& d, const char* path, int line);
  ~CheckedContainment();
  CheckedContainment(const CheckedContainment&) = delete;
  CheckedContainment& operator=(const CheckedContainment&) = delete;

  // Whether a check of this link in d has passed and is still in scope.
  static bool covers(const NSInterface::ClassObjectIntf* object, const NSInterface::ClassObjectIntf* container,
                     const Deviant& d);

 private:
  const NSInterface::ClassObjectIntf* fObject;
  const NSInterface::ClassObjectIntf* fContainer;
  Deviant fDeviant;
  CheckedContainment* fOuter;
};

// A handle viewed as another level through the cooperative visitor; empty
// with the null deviant when the object is not of that class. The handle is
// made of the cast's answer without a second cast where its class allows.
template <class To, class From>
To handleCast(const From& from) {
  typedef typename To::IntfType ToIntf;
  ToIntf* p = visitorCast<ToIntf>(from.getIntf());
  if (p == nullptr) return To();
  if constexpr (std::is_constructible<To, ToIntf*, Deviant, KnownClassTag>::value)
    return To(p, from.getDeviant(), KnownClassTag());
  else
    return To(p, from.getDeviant());
}

}  // namespace NIMBA
