#pragma once
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace NIMBA {

// A handle of To over h's object when it is a To (through the cooperative
// visitor), with h's deviant; empty, keeping the deviant, otherwise.
template <class To, class From>
To handleAs(const From& h) {
  return To(visitorCast<typename To::IntfType>(h.getIntf()), h.getDeviant());
}

// A typed handle from a ClassObject handle, as handleAs.
template <class T>
T handleFromClassObject(const ClassObject& object) {
  return handleAs<T>(object);
}

// Converts a Ref of element type From into one of element type To: the same
// object when it is a To (with one count of its own), a null object otherwise.
// The closure is not used.
template <class From, class To>
Generic::Ref convertRef(void* /*closure*/, const Generic::Ref& ref) {
  From from = SequenceElement<From>::fromRef(ref, ref.deviant());
  return SequenceElement<To>::toRef(handleAs<To>(from));
}

}  // namespace NIMBA
