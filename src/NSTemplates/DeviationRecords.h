#pragma once
// How the state table of each concrete class makes its records: copies and
// records of deviants other than the root with XDeviantImpl::create(), root
// records with XImpl::createRootDeviation (the Factory's with create() too).
#include "TRAMEL/ClassTable.h"
#include "TRAMEL/Export.h"
#include "TRAMEL/Fwd.h"
#include "nimba/kernel/deviant/Deviations.h"

#define TRAMEL_DEVIATION_RECORDS_0(Name)
#define TRAMEL_DEVIATION_RECORDS_1(Name)                                          \
  template <>                                                                     \
  struct TRAMEL_EXPORT DeviationRecordTraits< ::TRAMEL::NSInterface::Name##Intf> { \
    static ::TRAMEL::NSInterface::Name##Intf* create();                           \
    static ::TRAMEL::NSInterface::Name##Intf* createRoot(Deviant root);           \
  };
#define TRAMEL_DEVIATION_RECORDS_(Name, Super, Index, HandleLine, LumoLine, Concrete) \
  TRAMEL_DEVIATION_RECORDS_##Concrete(Name)

namespace NIMBA {
TRAMEL_CLASSES(TRAMEL_DEVIATION_RECORDS_)
}  // namespace NIMBA

#undef TRAMEL_DEVIATION_RECORDS_
#undef TRAMEL_DEVIATION_RECORDS_1
#undef TRAMEL_DEVIATION_RECORDS_0
