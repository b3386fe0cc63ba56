#pragma once
// The world the bad-input table runs in, and a snapshot of everything in it
// read through the public API.
//
// One model with a diagram, nodes nested three deep, an edge, tags and
// bridges, in the root and four more deviants: d2 (where the ghosts are
// destroyed), a read-only one, a removed one and one made after many drafts
// came and went (made, written to, removed) in the shell of an early removed
// deviant. A second model supplies objects of another model; a third is
// destroyed before the row runs, with a deviant of its own, and a fourth
// made after it takes its shells.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TRAMEL/Handles.h"
#include "TRAMEL/NSInterface/FactoryIntf.h"
#include "TRAMEL/TRAMEL.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/ExternalToolInfo.h"
#include "nimba/NIMBA/Sequence.h"

namespace badinput {

using NIMBA::Deviant;
using NIMBA::Model;
typedef diagram::PointTemplate<double> Point;

// The objects of one model that the rows use.
struct Cast {
  TRAMEL::CoreSemanticModelBridge owner;  // the diagram's owner
  TRAMEL::Diagram diagram;
  TRAMEL::GraphNode node, node2;        // in the diagram
  TRAMEL::GraphNode child, grandchild;  // node > child > grandchild
  TRAMEL::TerminalNode terminal;        // in the diagram
  TRAMEL::GraphEdge edge;               // node -> node2
  TRAMEL::ElementTag tag;               // on node
  TRAMEL::SemanticModelBridge bridge;   // node's semantic model
  TRAMEL::GraphNode freeNode;           // linked to nothing
  TRAMEL::GraphEdge freeEdge;
  TRAMEL::ElementTag freeTag;
  TRAMEL::SemanticModelBridge freeBridge;

  // Every object with its name, for the snapshot.
  std::vector<std::pair<std::string, NIMBA::ClassObject> > named(const std::string& prefix) const;
};

// A cast made in the root deviant of m.
Cast makeCast(const Model& m);

// Sequences and an iterator a row takes while preparing and uses in its call.
struct Kept {
  NIMBA::Sequence<NIMBA::ExternalToolInfo> toolInfos;
  NIMBA::Sequence<NIMBA::StereotypeObject> stereotypes;
  NIMBA::Sequence<NIMBA::ClassObject> containees;
  NIMBA::Sequence<NIMBA::ClassObject> objects;  // the model's object list
  NIMBA::Iterator<NIMBA::ExternalToolInfo> toolInfo;
  // Lists whose loops have read them once (the read kept in the handle).
  NIMBA::Sequence<TRAMEL::GraphEdge> outEdges;
  NIMBA::Sequence<TRAMEL::ElementTag> tags;
};

struct World {
  World();
  ~World();

  Model model, other, dead;
  Model heir;  // made after dead went
  Deviant root, d2, readOnly, removed;
  Deviant early;      // removed before the drafts; its shell holds `later` now
  Deviant later;      // with a state of its own for main.node
  Deviant deadDraft;  // a deviant of the destroyed model, live when it went
  Deviant deadEarly;  // one removed before it went; its shell holds heirDraft
  Deviant heirDraft;  // the heir's deviant
  Cast main;          // present everywhere
  Cast ghosts;        // of the same model, destroyed in d2 (present in the root)
  Cast foreign;       // of the other model
  Cast gone;          // of the destroyed model
  TRAMEL::Factory factory, deadFactory;
  TRAMEL::GraphEdge loop;  // made by makeLoop
  Kept kept;

  // A loop edge on main.node in the root: its source set first (alone, or
  // with its opposite end), then its destination.
  void makeLoop(bool sourceAlone);
};

// Every property value of every object of the world in every live deviant,
// the models' object lists, and the deviants' transaction and undo state.
std::string snapshot(const World& w);

}  // namespace badinput
