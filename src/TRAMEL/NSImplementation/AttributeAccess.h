#pragma once
// The record tests and the rule of the attribute and end groups
// (OwnAttributes.h, generated): an implementation object reads and writes its
// record's field directly when the record is of the class's own record type,
// which every record the state table makes is (a record of another class
// stored through internal_setDeviation is called virtually, as the
// interface's accessors would).
#include <type_traits>
#include <typeinfo>

#include "TRAMEL/Export.h"
#include "TRAMEL/NSImplementation/AttributeEquality.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/Handle.h"

namespace TRAMEL {
namespace NSImplementation {

// Whether record s is exactly a Record: the same type description, or an
// equal one from another library (compared out of line).
TRAMEL_EXPORT bool sameType(const std::type_info& a, const std::type_info& b);
template <class Record, class S>
bool isOwnRecord(const S* s) {
  const std::type_info& type = typeid(*s);
  return &type == &typeid(Record) || sameType(type, typeid(Record));
}
// The inline test: the same type description only (a no sends the caller to
// its out-of-line path, which asks isOwnRecord).
template <class Record, class S>
inline __attribute__((always_inline)) bool isSurelyOwnRecord(const S* s) {
  return &typeid(*s) == &typeid(Record);
}

// Whether a and b are one address, compared where the optimiser cannot see
// it: a caller that finds a loaded pointer equal to an address it computed
// then reads through the computed one, without waiting for the load.
inline __attribute__((always_inline)) bool sameAddressUnseen(const void* a, const void* b) {
#if defined(__x86_64__)
  bool same;
  asm("cmp %2, %1" : "=@ccz"(same) : "r"(a), "r"(b));
  return same;
#else
  return a == b;
#endif
}

// The handle an end's getter Get answers.
template <class Getter>
struct GetterResult;
template <class H, class I>
struct GetterResult<H (I::*)(NIMBA::Deviant) const> {
  typedef H type;
};
template <auto Get>
using EndHandle = typename GetterResult<decltype(Get)>::type;

// The rule every stored attribute of an implementation object follows, over
// the object's pattern Base; OwnAttributes.h names, per attribute, the field
// of the record (Field, a member pointer into the record's field group), the
// interface's getter Get and setter Set. A getter answers the read record's
// value; a setter compares with the current value and takes the write record
// only for a change. The root's own record is reached inline, and when it is
// writable with no undo copy due a setter reads and writes its field in one
// place; every other case takes the object's full lookups (readRecord /
// writeRecord) out of line, the setter comparing through the getter first. A
// record of another class (stored through internal_setDeviation) is called
// through Get and Set, virtually, as the interface's accessors would.
template <class Base>
class OwnAttributeRules : public Base {
 protected:
  using Base::Base;

  // The root's record when d reads it in place and it is of the class's own
  // record type; null otherwise.
  template <class Record>
  inline __attribute__((always_inline)) const Record* plainOwnRecord(const NIMBA::Deviant& d) const {
    return ownRecordOf<Record>(this->deviations.rootRecordToRead(d, this->fRootDeviant));
  }

  template <class Record, auto Field, auto Get>
  auto ownGet(NIMBA::Deviant d) const {
    if (const Record* r = plainOwnRecord<Record>(d)) return r->*Field;
    return ownRead<Record, Field, Get>(d);
  }
  // A single end: the root's own record hands out the object its field holds
  // (Stored), as the getter's handle bound to d, as the record's getter
  // would; every other case is the interface's read of the read record.
  template <class Record, auto Stored, auto Get>
  auto ownEnd(NIMBA::Deviant d) const {
    if (const Record* r = plainOwnRecord<Record>(d)) return EndHandle<Get>((r->*Stored)(), d, NIMBA::KnownClassTag());
    return ownEndRead<Get>(d);
  }
  // A container end: the container the root's own record holds, viewed as
  // the getter's class (empty when it is not one, a model say), bound to d;
  // every other case is the interface's cast of the object's container.
  template <class Record, auto Get>
  EndHandle<Get> ownContainer(NIMBA::Deviant d) const {
    typedef EndHandle<Get> Handle;
    if (const Record* r = plainOwnRecord<Record>(d)) {
      auto* viewed = NIMBA::visitorCast<typename Handle::IntfType>(r->nimbaFields().container);
      return viewed ? Handle(viewed, d, NIMBA::KnownClassTag()) : Handle();
    }
    return ownContainerRead<Get>(d);
  }
  template <class Record, auto Field, auto Get, auto Set, class T>
  void ownSet(NIMBA::Deviant d, const T& value) {
    if (Record* r =
            const_cast<Record*>(recordOfType<Record>(this->deviations.rootRecordToWrite(d, this->fRootDeviant)))) {
      T& field = r->*Field;
      if (!accessors::sameAttribute(field, value)) field = value;
      return;
    }
    ownWrite<Record, Field, Get, Set>(d, value);
  }

 private:
  // Record s (a root record the state table answered, or null) when it is
  // of type Record. The record in the object's own storage is of that type
  // and is reached at its fixed place, so that a read of its fields can
  // start before the state table's pointer to it has been loaded; a root
  // record elsewhere (moved there by undo) is tested out of line, so that
  // the read of the object's own falls straight through.
  template <class Record, class S>
  inline __attribute__((always_inline)) const Record* ownRecordOf(const S* s) const {
    if constexpr (std::is_same<Record, typename Base::StoredRecord>::value) {
      const Record* place = this->rootStoragePlace();
      if (!sameAddressUnseen(s, static_cast<const S*>(place))) return recordElsewhere<Record>(s);
      return place;
    } else {
      return recordOfType<Record>(s);
    }
  }
  template <class Record, class S>
  inline __attribute__((always_inline)) static const Record* recordOfType(const S* s) {
    return s && isSurelyOwnRecord<Record>(s) ? static_cast<const Record*>(s) : nullptr;
  }
  template <class Record, class S>
  __attribute__((noinline)) static const Record* recordElsewhere(const S* s) {
    return recordOfType<Record>(s);
  }

  template <class Record, auto Field, auto Get>
  __attribute__((noinline)) auto ownRead(NIMBA::Deviant d) const {
    const auto* s = this->readRecord(d);
    if (isOwnRecord<Record>(s)) return static_cast<const Record*>(s)->*Field;
    return (s->*Get)(d);
  }
  template <auto Get>
  __attribute__((noinline)) auto ownEndRead(NIMBA::Deviant d) const {
    return (this->readRecord(d)->*Get)(d);
  }
  template <auto Get>
  __attribute__((noinline)) EndHandle<Get> ownContainerRead(NIMBA::Deviant d) const {
    return NIMBA::handleCast<EndHandle<Get> >(this->getContainerNIMBA(d));
  }
  template <class Record, auto Field, auto Get, auto Set, class T>
  __attribute__((noinline)) void ownWrite(NIMBA::Deviant d, const T& value) {
    if (accessors::sameAttribute(ownGet<Record, Field, Get>(d), value)) return;
    auto* s = this->writeRecord(d);
    if (isOwnRecord<Record>(s))
      static_cast<Record*>(s)->*Field = value;
    else
      (s->*Set)(d, value);
  }
};

}  // namespace NSImplementation
}  // namespace TRAMEL
