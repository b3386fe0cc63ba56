#pragma once
// The implementation objects of the nine concrete classes other than
// Factory (FactoryImpl.h): each is the shared ImplementationObject pattern
// with its traits row.
#include "TRAMEL/NSImplementation/ImplementationObject.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"
#include "TRAMEL/MetaRegistry.h"

namespace TRAMEL {
namespace NSImplementation {

// The concrete classes but Factory.
#define TRAMEL_IMPLEMENTATION_ROWS(M) \
  M(CoreSemanticModelBridge)          \
  M(Diagram)                          \
  M(ElementTag)                       \
  M(GraphEdge)                        \
  M(GraphElement)                     \
  M(GraphNode)                        \
  M(SemanticModelBridge)              \
  M(TerminalNode)                     \
  M(TestStubModel)

#define TRAMEL_DECLARE_IMPLEMENTATION_(Name)                                                       \
  TRAMEL_IMPLEMENTATION_TRAITS(Name, -1)                                                           \
  class TRAMEL_EXPORT Name##Impl                                                                   \
      : public ImplementationObject<Name##Impl, NSInterface::Name##Intf, Name##DeviantImpl, Name##ImplTraits> { \
   public:                                                                                         \
    Name##Impl();                                                                                  \
    ~Name##Impl() override;                                                                        \
  };
TRAMEL_IMPLEMENTATION_ROWS(TRAMEL_DECLARE_IMPLEMENTATION_)
#undef TRAMEL_DECLARE_IMPLEMENTATION_

}  // namespace NSImplementation
}  // namespace TRAMEL

// The constructor and destructor of implementation class XImpl.
#define TRAMEL_DEFINE_IMPLEMENTATION(Name) TRAMEL_DEFINE_EMPTY_LIFETIME(Name##Impl)
