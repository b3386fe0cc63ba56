#pragma once
// The implementation objects of the nine concrete classes other than
// Factory (FactoryImpl.h): each is the shared ImplementationObject pattern
// with its traits row.
#include "TRAMEL/NSImplementation/ImplementationObject.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"
#include "TRAMEL/MetaRegistry.h"

namespace TRAMEL {
namespace NSImplementation {

// Row: M(Name, line of the release check in the class's source).
#define TRAMEL_IMPLEMENTATION_ROWS(M) \
  M(CoreSemanticModelBridge, 278)     \
  M(Diagram, 406)                     \
  M(ElementTag, 300)                  \
  M(GraphEdge, 417)                   \
  M(GraphElement, 383)                \
  M(GraphNode, 384)                   \
  M(SemanticModelBridge, 278)         \
  M(TerminalNode, 384)                \
  M(TestStubModel, 276)

#define TRAMEL_DECLARE_IMPLEMENTATION_(Name, releaseLine)                                          \
  TRAMEL_IMPLEMENTATION_TRAITS(Name, releaseLine, -1)                                              \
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
