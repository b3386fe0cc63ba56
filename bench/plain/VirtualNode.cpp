/*
 * Defines the getters out of line; whoever calls makeVirtualNode must delete the node.
 */
#include "VirtualNode.h"

namespace bench {

VirtualNode::~VirtualNode() {}
VirtualNode::Point VirtualNode::getPosition() const { return position; }
bool VirtualNode::isVisible() const { return visible; }

VirtualNode* makeVirtualNode() { return new VirtualNode(); }

}  // namespace bench
