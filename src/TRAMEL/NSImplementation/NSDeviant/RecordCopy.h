#pragma once
// The copy units of internal_deviationAssign, which each class's generated
// <X>DeviantImpl.cpp calls, one a stored property. Each unit reads the source
// in the source deviant and writes the target in the target deviant through
// the records' own accessors; a NIMBA::Exception ends only its unit (its
// temporaries are released), any other exception leaves the copy.
#include <typeinfo>

#include "TRAMEL/NSImplementation/NSDeviant/RecordSupport.h"

namespace TRAMEL {
namespace NSImplementation {
namespace copy {

// The source as the class's interface (callers pass only records of it).
template <class T>
T* sourceView(NIMBA::NSInterface::ObjectIntf* source) {
  return NIMBA::visitorCast<T>(source);
}

// The accessors of a unit are template arguments, so that each call is a
// plain virtual call rather than a call through a member pointer.

// Boolean or text: written only when it differs.
template <auto get, auto set, class T>
void changedValue(T* t, T* s, NIMBA::Deviant td, NIMBA::Deviant sd) {
  unit([&] {
    auto value = (s->*get)(sd);
    if (!((t->*get)(td) == value)) (t->*set)(td, value);
  });
}

// Point or path: always written, so a NaN is copied unchanged.
template <auto get, auto set, class T>
void value(T* t, T* s, NIMBA::Deviant td, NIMBA::Deviant sd) {
  unit([&] { (t->*set)(td, (s->*get)(sd)); });
}

// Single reference: the source's handle rebound to the target deviant,
// written only when the objects differ.
template <auto get, auto set, class T>
void reference(T* t, T* s, NIMBA::Deviant td, NIMBA::Deviant sd) {
  unit([&] {
    auto h = (s->*get)(sd);
    h.setDeviant(td);
    if ((t->*get)(td).getIntf() != h.getIntf()) (t->*set)(td, h);
  });
}

// Many reference: assigned only when the lists differ (objects or order).
// Two empty lists are equal without the full comparison (as listField).
template <auto get, class T>
void list(T* t, T* s, NIMBA::Deviant td, NIMBA::Deviant sd) {
  unit([&] {
    auto source = (s->*get)(sd);
    auto target = (t->*get)(td);
    if (source.empty() && target.empty()) return;
    if (!target.equals(source)) target.assign(source);
  });
}

// The five NIMBA-level values of every record: applied stereotypes, model,
// container, external id, external tool infos. Given both records' fields
// (tf, sf), the model and container are copied from them directly.
TRAMEL_EXPORT void nimbaValues(NIMBA::NSInterface::ClassObjectIntf* t, NIMBA::NSInterface::ClassObjectIntf* s,
                               NIMBA::Deviant td, NIMBA::Deviant sd, RecordNimbaFields* tf = nullptr,
                               const RecordNimbaFields* sf = nullptr);

// A whole copy into record t: the class's own units (own, given the source
// view), then the NIMBA-level values. A null source copies nothing. When
// both are records of the class's own record type Rec, its stored fields
// are copied directly, in the units' order and with their results, sparing
// the virtual accessors and the handles they build.
template <class Rec, class T, class Own>
void record(T* t, NIMBA::NSInterface::ObjectIntf* source, NIMBA::Deviant td, NIMBA::Deviant sd, Own own) {
  if (source == nullptr) return;
  // Both of type Rec: the source is a T without a look at its cast table.
  if (typeid(*t) == typeid(Rec) && typeid(*source) == typeid(Rec)) {
    Rec* tr = static_cast<Rec*>(t);
    const Rec* sr = static_cast<const Rec*>(source);
    fieldsOf<Rec>(*tr, *sr, td, sd);
    nimbaValues(t, const_cast<Rec*>(sr), td, sd, &tr->nimbaFields(), &sr->nimbaFields());
    return;
  }
  T* s = sourceView<T>(source);
  if (s == nullptr) return;
  own(s);
  nimbaValues(t, s, td, sd);
}

}  // namespace copy
}  // namespace NSImplementation
}  // namespace TRAMEL
