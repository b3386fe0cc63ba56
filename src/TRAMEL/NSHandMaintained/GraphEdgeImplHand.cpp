// Hand-written edge operations: declared for hosts but not provided, so each
// refuses as not implemented whatever it is given.
#include "TRAMEL/FailureSites.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"

namespace TRAMEL {
namespace NSInterface {

namespace {
using Sites = sites::GraphEdgeSites;
}

::NIMBA::Boolean GraphEdgeIntf::connect(::NIMBA::Deviant, ::TRAMEL::GraphElement, ::TRAMEL::GraphElement) {
  sites::failUnImplemented(Sites::kConnect, "The GraphEdge.connect operation is not yet implemented!");
}

void GraphEdgeIntf::disconnect(::NIMBA::Deviant) {
  sites::failUnImplemented(Sites::kDisconnect, "The GraphEdge.disconnect operation is not yet implemented!");
}

void GraphEdgeIntf::route(::NIMBA::Deviant) {
  sites::failUnImplemented(Sites::kRoute, "The GraphEdge.route operation is not yet implemented!");
}

}  // namespace NSInterface
}  // namespace TRAMEL
