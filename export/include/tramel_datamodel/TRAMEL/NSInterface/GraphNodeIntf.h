#pragma once
#include "TRAMEL/NSInterface/GraphElementIntf.h"

namespace TRAMEL {
namespace NSInterface {

// A graph element that is a node; nothing of its own.
class TRAMEL_EXPORT GraphNodeIntf : public GraphElementIntf {
  TRAMEL_ROW_GraphNode(TRAMEL_INTERFACE_COMMON)
  TRAMEL_LOOKUP_PAIR(GraphNode)
};

}  // namespace NSInterface
}  // namespace TRAMEL
