#pragma once
#include "TRAMEL/NSInterface/GraphNodeIntf.h"

namespace TRAMEL {
namespace NSInterface {

// A node at the end of edges; nothing of its own.
class TRAMEL_EXPORT TerminalNodeIntf : public GraphNodeIntf {
  TRAMEL_ROW_TerminalNode(TRAMEL_INTERFACE_COMMON)
  TRAMEL_LOOKUP_PAIR(TerminalNode)
};

}  // namespace NSInterface
}  // namespace TRAMEL
