#pragma once
// The stored attributes as an implementation object serves them itself. The
// rules are the interface's accessors' (Accessors.h): a getter answers the
// read record's value; a setter compares with the current value and takes
// the write record only for a change. What the object saves is the way
// there: its own state table instead of a virtual state lookup, and the
// record's plain getter or setter called directly when the record is of the
// class's own record type, which every record the table makes is (a record
// of another class stored through internal_setDeviation is called
// virtually, as the interface's accessors would).
#include <type_traits>
#include <typeinfo>

#include "TRAMEL/Export.h"
#include "TRAMEL/NSImplementation/Accessors.h"
#include "TRAMEL/NSInterface/DiagramIntf.h"
#include "TRAMEL/NSInterface/ElementTagIntf.h"
#include "TRAMEL/NSInterface/GraphEdgeIntf.h"
#include "TRAMEL/NSInterface/SemanticModelBridgeIntf.h"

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

// The getter and setter of one attribute, for an implementation object whose
// records are Record. The root's own record is reached inline; every other
// case takes the object's full lookups (readRecord / writeRecord), out of line.
#define TRAMEL_OWN_ATTRIBUTE(Prop, Type, Getter)                                                           \
  Type Getter(::NIMBA::Deviant d) const override {                                                        \
    const auto* s = this->deviations.rootRecordToRead(d, this->fRootDeviant);                             \
    if (s && ::TRAMEL::NSImplementation::isSurelyOwnRecord<Record>(s))                                    \
      return static_cast<const Record*>(s)->Record::Getter(d);                                            \
    return read##Prop(d);                                                                                 \
  }                                                                                                       \
  /* The root's record, writable with no undo copy due, is read and written */                          \
  /* in one place; any other case compares through the getter first. */                                  \
  void set##Prop(::NIMBA::Deviant d, const Type& value) override {                                        \
    auto* s = this->deviations.rootRecordToWrite(d, this->fRootDeviant);                                  \
    if (s && ::TRAMEL::NSImplementation::isSurelyOwnRecord<Record>(s)) {                                  \
      Record* r = static_cast<Record*>(s);                                                                \
      if (!::TRAMEL::NSImplementation::accessors::sameAttribute(r->Record::Getter(d), value))             \
        r->Record::set##Prop(d, value);                                                                   \
      return;                                                                                             \
    }                                                                                                     \
    write##Prop(d, value);                                                                                \
  }                                                                                                       \
                                                                                                          \
 private:                                                                                                 \
  __attribute__((noinline)) Type read##Prop(::NIMBA::Deviant d) const {                                   \
    const auto* s = this->readRecord(d);                                                                  \
    if (::TRAMEL::NSImplementation::isOwnRecord<Record>(s)) return static_cast<const Record*>(s)->Record::Getter(d); \
    return s->Getter(d);                                                                                  \
  }                                                                                                       \
  __attribute__((noinline)) void write##Prop(::NIMBA::Deviant d, const Type& value) {                     \
    if (::TRAMEL::NSImplementation::accessors::sameAttribute(this->AttributesHere::Getter(d), value)) return; \
    auto* s = this->writeRecord(d);                                                                       \
    if (::TRAMEL::NSImplementation::isOwnRecord<Record>(s))                                               \
      static_cast<Record*>(s)->Record::set##Prop(d, value);                                               \
    else                                                                                                  \
      s->set##Prop(d, value);                                                                             \
  }                                                                                                       \
                                                                                                          \
 public:
// A point or path attribute: setOnly compares on the read record as well.
#define TRAMEL_OWN_ATTRIBUTE_WITH_ONLY(Prop, Type)                                   \
  TRAMEL_OWN_ATTRIBUTE(Prop, Type, get##Prop)                                        \
  void setOnly##Prop(::NIMBA::Deviant d, const Type& value) override { this->AttributesHere::set##Prop(d, value); }

namespace TRAMEL {
namespace NSImplementation {

// The attributes a class declares, served when the object's interface Intf
// is one of that class; Base is the object's pattern below.
#define TRAMEL_ATTRIBUTE_GROUP_(Group, Declaring, ...)                                                  \
  template <class Base, class Intf, class Record,                                                      \
            bool = std::is_base_of<NSInterface::Declaring##Intf, Intf>::value>                         \
  class Group : public Base {                                                                          \
   protected:                                                                                          \
    using Base::Base;                                                                                  \
  };                                                                                                   \
  template <class Base, class Intf, class Record>                                                      \
  class Group<Base, Intf, Record, true> : public Base {                                                \
    typedef Group AttributesHere;                                                                      \
                                                                                                       \
   public:                                                                                             \
    __VA_ARGS__                                                                                        \
                                                                                                       \
   protected:                                                                                          \
    using Base::Base;                                                                                  \
  };

TRAMEL_ATTRIBUTE_GROUP_(DiagramElementAttributes, DiagramElement,
                        TRAMEL_OWN_ATTRIBUTE(IsVisible, ::NIMBA::Boolean, isVisible)
                            TRAMEL_OWN_ATTRIBUTE_WITH_ONLY(Position, diagram::DPoint)
                                TRAMEL_OWN_ATTRIBUTE_WITH_ONLY(Size, diagram::DPoint))
TRAMEL_ATTRIBUTE_GROUP_(DiagramAttributes, Diagram, TRAMEL_OWN_ATTRIBUTE(Locked, ::NIMBA::Boolean, getLocked))
TRAMEL_ATTRIBUTE_GROUP_(GraphEdgeAttributes, GraphEdge, TRAMEL_OWN_ATTRIBUTE_WITH_ONLY(Path, diagram::Path))
TRAMEL_ATTRIBUTE_GROUP_(ElementTagAttributes, ElementTag, TRAMEL_OWN_ATTRIBUTE(Name, ::NIMBA::String, getName))
TRAMEL_ATTRIBUTE_GROUP_(SemanticModelBridgeAttributes, SemanticModelBridge,
                        TRAMEL_OWN_ATTRIBUTE(Presentation, ::NIMBA::String, getPresentation))
#undef TRAMEL_ATTRIBUTE_GROUP_

// Every group that applies to Intf, over Base.
template <class Base, class Intf, class Record>
using OwnAttributes = SemanticModelBridgeAttributes<
    ElementTagAttributes<
        GraphEdgeAttributes<DiagramAttributes<DiagramElementAttributes<Base, Intf, Record>, Intf, Record>, Intf,
                            Record>,
        Intf, Record>,
    Intf, Record>;

}  // namespace NSImplementation
}  // namespace TRAMEL

#undef TRAMEL_OWN_ATTRIBUTE_WITH_ONLY
#undef TRAMEL_OWN_ATTRIBUTE
