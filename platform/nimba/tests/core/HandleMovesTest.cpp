// NIMBA's handles and sequence handles move without throwing, so that a
// std::vector of them moves its elements when it grows instead of copying
// them (a count taken and dropped per element).
#include <type_traits>

#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Factory.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Package.h"
#include "nimba/NIMBA/PrimitiveType.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/ValueObject.h"

namespace {

template <class... H>
constexpr bool moveWithoutThrowing() {
  return ((std::is_nothrow_move_constructible<H>::value && std::is_nothrow_move_assignable<H>::value) && ...);
}

static_assert(moveWithoutThrowing<
                  NIMBA::Deviant, NIMBA::Model, NIMBA::ImmutableModel, NIMBA::Object, NIMBA::ImmutableObject,
                  NIMBA::ClassObject, NIMBA::ImmutableClassObject, NIMBA::FactoryObject, NIMBA::ImmutableFactoryObject,
                  NIMBA::StereotypeObject, NIMBA::ImmutableStereotypeObject, NIMBA::Type, NIMBA::ImmutableType,
                  NIMBA::DataType, NIMBA::ImmutableDataType, NIMBA::Class, NIMBA::ImmutableClass, NIMBA::Property,
                  NIMBA::ImmutableProperty, NIMBA::Factory, NIMBA::ImmutableFactory, NIMBA::Package,
                  NIMBA::ImmutablePackage, NIMBA::PrimitiveType, NIMBA::ImmutablePrimitiveType, NIMBA::ValueObject,
                  NIMBA::ImmutableValueObject, NIMBA::Sequence<NIMBA::ClassObject>, NIMBA::Iterator<NIMBA::ClassObject>,
                  NIMBA::CountedPtr<NIMBA::ReferenceCountingIntf> >(),
              "NIMBA's handles move without throwing");

}  // namespace
