#pragma once

namespace TRAMEL {
namespace NSImplementation {

// A base of every implementation object, so that one is told from a state
// record or another object of an interface class (dynamic_cast to it); adds
// nothing to the object.
class ImplementationMark {};

}  // namespace NSImplementation
}  // namespace TRAMEL
