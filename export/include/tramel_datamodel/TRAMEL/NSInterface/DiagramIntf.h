#pragma once
#include "TRAMEL/NSInterface/GraphNodeIntf.h"

namespace TRAMEL {
namespace NSInterface {

// A diagram: a node owned by a semantic-model bridge (its owner redefines the
// semantic model), with a lock flag and owned tags.
class TRAMEL_EXPORT DiagramIntf : public GraphNodeIntf {
  TRAMEL_ROW_Diagram(TRAMEL_INTERFACE_COMMON)
  TRAMEL_OVERRIDE_CONTAINEES
  // The semantic model of a diagram is its owner.
  TRAMEL_OVERRIDE_REFERENCE(SemanticModel, SemanticModelBridge)

  // Names of a diagram.
  virtual ::NIMBA::String getFullName(::NIMBA::Deviant d) const;
  virtual ::NIMBA::String getName(::NIMBA::Deviant d) const;

  TRAMEL_OPS_VALUE4(Locked, ::NIMBA::Boolean, getLocked)
  TRAMEL_OPS_REFERENCE(Owner, SemanticModelBridge)
  TRAMEL_OPS_MANY(OwnedTags, ElementTag)

  TRAMEL_LOOKUP_PAIR(Diagram)
};

}  // namespace NSInterface
}  // namespace TRAMEL
