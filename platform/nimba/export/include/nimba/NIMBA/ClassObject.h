#pragma once
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/NIMBA/String.h"

namespace NIMBA {

NIMBA_DECLARE_HANDLE_PAIR(Object, NSInterface::ObjectIntf, "src/nimba/export/include/nimba/NIMBA/Object_h", 62)
NIMBA_DECLARE_HANDLE_PAIR(ClassObject, NSInterface::ClassObjectIntf,
                          "src/nimba/export/include/nimba/NIMBA/ClassObject_h", 64)
NIMBA_DECLARE_HANDLE_PAIR(FactoryObject, NSInterface::FactoryObjectIntf,
                          "src/nimba/export/include/nimba/NIMBA/FactoryObject_h", 58)
NIMBA_DECLARE_HANDLE_PAIR(StereotypeObject, NSInterface::StereotypeObjectIntf,
                          "src/nimba/export/include/nimba/NIMBA/StereotypeObject_h", 58)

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

// A handle viewed as another level through the cooperative visitor; empty
// with the null deviant when the object is not of that class.
template <class To, class From>
To handleCast(const From& from) {
  typedef typename To::IntfType ToIntf;
  ToIntf* p = visitorCast<ToIntf>(from.getIntf());
  return p ? To(p, from.getDeviant()) : To();
}

}  // namespace NIMBA
