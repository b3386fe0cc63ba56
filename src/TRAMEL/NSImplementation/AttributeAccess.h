#pragma once
// The record tests of the attribute groups (OwnAttributes.h, generated): an
// implementation object calls its record's plain getter or setter directly
// when the record is of the class's own record type, which every record the
// state table makes is (a record of another class stored through
// internal_setDeviation is called virtually, as the interface's accessors
// would).
#include <typeinfo>

#include "TRAMEL/Export.h"
#include "TRAMEL/NSImplementation/Accessors.h"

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

}  // namespace NSImplementation
}  // namespace TRAMEL
