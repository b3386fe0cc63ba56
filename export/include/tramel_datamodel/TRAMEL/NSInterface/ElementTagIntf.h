#pragma once
#include "TRAMEL/NSInterface/InterfaceSupport.h"

namespace TRAMEL {
namespace NSInterface {

// A named tag on diagram elements.
class TRAMEL_EXPORT ElementTagIntf : public ClassObjectIntf {
  TRAMEL_ROW_ElementTag(TRAMEL_INTERFACE_COMMON)

  virtual size_t getObjectSize() const = 0;

  TRAMEL_OPS_VALUE4(Name, ::NIMBA::String, getName)
  TRAMEL_OPS_MANY(Elements, DiagramElement)

  TRAMEL_LOOKUP_PAIR(ElementTag)
};

}  // namespace NSInterface
}  // namespace TRAMEL
