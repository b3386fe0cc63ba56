// A host linked with the installed library: makes a model and a node, sets
// the node's position and reads it back.
#include <cstdio>

#include "TRAMEL/TRAMEL.h"

int main() {
  NIMBA::Model model = TRAMEL_getConfiguration().createModel();
  NIMBA::Deviant root = model.getDeviant();
  TRAMEL::GraphNode node = TRAMEL::GraphNode::create(model);
  node->setPosition(root, diagram::DPoint(20, 40));
  const diagram::DPoint at = node->getPosition(root);
  std::printf("position %g,%g\n", at.x, at.y);
  model->destroyModel();
  return at == diagram::DPoint(20, 40) ? 0 : 1;
}
