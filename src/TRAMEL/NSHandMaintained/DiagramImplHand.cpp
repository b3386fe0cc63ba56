// The names of a diagram: constant empty texts; they read nothing.
#include "TRAMEL/Diagram.h"
#include "nimba/NIMBA/String.h"

namespace TRAMEL {
namespace NSInterface {

::NIMBA::String DiagramIntf::getFullName(::NIMBA::Deviant) const { return ::NIMBA::String(); }

::NIMBA::String DiagramIntf::getName(::NIMBA::Deviant) const { return ::NIMBA::String(); }

}  // namespace NSInterface
}  // namespace TRAMEL
