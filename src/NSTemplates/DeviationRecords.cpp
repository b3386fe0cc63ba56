// The state tables of the ten concrete classes and how they make records.
#include "NSTemplates/DeviationRecords.h"

#include "TRAMEL/NSImplementation/FactoryImpl.h"
#include "TRAMEL/NSImplementation/Implementations.h"

namespace NIMBA {

// For one class, defines both record makers and instantiates its state table. The makers carry no
// template<> because they are members of traits already fully specialised in the header. Name is
// pasted into three class names, so these must keep one pattern: Diagram gives DiagramIntf,
// DiagramDeviantImpl and DiagramImpl.
#define TRAMEL_RECORD_MAKERS_(Name)                                                                     \
  ::TRAMEL::NSInterface::Name##Intf* DeviationRecordTraits< ::TRAMEL::NSInterface::Name##Intf>::create() { \
    return ::TRAMEL::NSImplementation::Name##DeviantImpl::create();                                    \
  }                                                                                                    \
  ::TRAMEL::NSInterface::Name##Intf* DeviationRecordTraits< ::TRAMEL::NSInterface::Name##Intf>::createRoot( \
      Deviant root) {                                                                                  \
    return ::TRAMEL::NSImplementation::Name##Impl::createRootDeviation(root);                          \
  }                                                                                                    \
  template class Deviations< ::TRAMEL::NSInterface::Name##Intf>;
// The rows must leave out Factory, whose makers are written by hand below; a second definition
// would not compile.
TRAMEL_IMPLEMENTATION_ROWS(TRAMEL_RECORD_MAKERS_)
#undef TRAMEL_RECORD_MAKERS_

// The factory has no root-specific record.
::TRAMEL::NSInterface::FactoryIntf* DeviationRecordTraits< ::TRAMEL::NSInterface::FactoryIntf>::create() {
  return ::TRAMEL::NSImplementation::FactoryDeviantImpl::create();
}
::TRAMEL::NSInterface::FactoryIntf* DeviationRecordTraits< ::TRAMEL::NSInterface::FactoryIntf>::createRoot(Deviant) {
  return ::TRAMEL::NSImplementation::FactoryDeviantImpl::create();
}
// The macro instantiates the table for its own rows only, so the factory's needs this separate
// line.
template class Deviations< ::TRAMEL::NSInterface::FactoryIntf>;

}  // namespace NIMBA
