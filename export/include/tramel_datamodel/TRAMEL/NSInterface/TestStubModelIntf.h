#pragma once
#include "TRAMEL/NSInterface/InterfaceSupport.h"

namespace TRAMEL {
namespace NSInterface {

// A model object without properties, for tests of the generic machinery.
class TRAMEL_EXPORT TestStubModelIntf : public ClassObjectIntf {
  TRAMEL_ROW_TestStubModel(TRAMEL_INTERFACE_COMMON)

  virtual size_t getObjectSize() const = 0;

  TRAMEL_LOOKUP_PAIR(TestStubModel)
};

}  // namespace NSInterface
}  // namespace TRAMEL
