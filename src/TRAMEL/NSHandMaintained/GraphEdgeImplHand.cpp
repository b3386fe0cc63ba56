// Hand-written edge operations: declared for hosts but not provided, so each
// refuses as not implemented whatever it is given.
#include "TRAMEL/Handles.h"
#include "nimba/NIMBA/Asserter.h"

namespace TRAMEL {
namespace NSInterface {

namespace {
constexpr const char* kSourcePath = TRAMEL_HAND_SOURCE_PATH(GraphEdge);
}

::NIMBA::Boolean GraphEdgeIntf::connect(::NIMBA::Deviant, ::TRAMEL::GraphElement, ::TRAMEL::GraphElement) {
  ::NIMBA::failUnImplemented(kSourcePath, 46, "The GraphEdge.connect operation is not yet implemented!");
}

void GraphEdgeIntf::disconnect(::NIMBA::Deviant) {
  ::NIMBA::failUnImplemented(kSourcePath, 55, "The GraphEdge.disconnect operation is not yet implemented!");
}

void GraphEdgeIntf::route(::NIMBA::Deviant) {
  ::NIMBA::failUnImplemented(kSourcePath, 64, "The GraphEdge.route operation is not yet implemented!");
}

}  // namespace NSInterface
}  // namespace TRAMEL
