#pragma once
// Uses of the public templates (handles, sequences, their iteration), so that
// the public-header check compiles their bodies under its flags too; never
// run.
#include <utility>

namespace publicheaders {

inline int useTemplates(TRAMEL::GraphElement element, NIMBA::Deviant d) {
  TRAMEL::GraphElement moved(std::move(element));
  TRAMEL::ImmutableGraphElement immutable = moved;
  TRAMEL::DiagramElement base = moved;
  base = TRAMEL::DiagramElement();
  int count = 0;
  NIMBA::Sequence<TRAMEL::GraphEdge> edges = moved->getOutEdges(d);
  for (TRAMEL::GraphEdge edge : edges) {
    if (edge.isValid() && edge->getSrcElement(d).isValid()) ++count;
  }
  for (TRAMEL::DiagramElement contained : NIMBA::SequenceForEachRange<TRAMEL::DiagramElement>(moved->getContained(d))) {
    if (contained->isVisible(d)) ++count;
  }
  return count + static_cast<int>(edges.size()) + (immutable.isValid() ? 1 : 0);
}

}  // namespace publicheaders
