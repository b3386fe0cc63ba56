#pragma once
// Objects read in place: an object that is exactly one of the package's
// implementation classes, whose root record a deviant reads without a step of
// the state table (Deviations::rootRecordToRead) and is of the class's own
// record type, is read from that record with no handle, count, cast or
// virtual lookup. Names every class (Implementations.h): for the units over
// all classes.
#include <type_traits>
#include <typeinfo>

#include "TRAMEL/NSImplementation/Implementations.h"

namespace TRAMEL {
namespace NSImplementation {

namespace plain_records {
// Whether object, whose type is type, is exactly an Impl; then done tells
// whether its root record was read (read(impl, record) called).
template <template <class> class Admits, class Impl, class Read>
bool readIfOfClass(const std::type_info& type, const NIMBA::NSInterface::ClassObjectIntf* object,
                   const NIMBA::Deviant& d, Read& read, bool& done) {
  if constexpr (Admits<Impl>::value) {
    if (&type != &typeid(Impl)) return false;
    const Impl* impl = static_cast<const Impl*>(object);
    const auto* record = impl->ownRootRecordToRead(d);
    done = record != nullptr;
    if (done) read(impl, record);
    return true;
  } else {
    return false;
  }
}
template <class Impl>
struct AnyClass : std::true_type {};
}  // namespace plain_records

// Calls read(impl, record) with the object as its implementation class and
// its root record as that class's record type when the object (not null) is
// exactly one of the classes Admits takes and is read in place in d; false,
// with nothing called, otherwise.
template <template <class> class Admits = plain_records::AnyClass, class Read, class... Impl>
bool readPlainRoot(ImplementationList<Impl...>, const NIMBA::NSInterface::ClassObjectIntf* object,
                   const NIMBA::Deviant& d, Read&& read) {
  const std::type_info& type = typeid(*object);
  bool done = false;
  (void)(plain_records::readIfOfClass<Admits, Impl>(type, object, d, read, done) || ...);
  return done;
}
template <template <class> class Admits = plain_records::AnyClass, class Read>
bool readPlainRoot(const NIMBA::NSInterface::ClassObjectIntf* object, const NIMBA::Deviant& d, Read&& read) {
  return readPlainRoot<Admits>(PackageImplementations(), object, d, read);
}

// The root record of an Impl (object is one) that d reads plainly, as
// readPlainRoot finds it; null where it finds none.
template <class Impl>
NIMBA::NSInterface::ClassObjectIntf* plainOwnRootRecordOf(const NIMBA::NSInterface::ClassObjectIntf* object,
                                                          const NIMBA::Deviant& d) {
  const NIMBA::NSInterface::ClassObjectIntf* record = static_cast<const Impl*>(object)->ownRootRecordToRead(d);
  return const_cast<NIMBA::NSInterface::ClassObjectIntf*>(record);
}

}  // namespace NSImplementation
}  // namespace TRAMEL
