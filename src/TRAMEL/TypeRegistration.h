#pragma once
// The package's registration with NIMBA and its teardown, run by
// TRAMEL::InitializerClass: the meta packages inside one transaction on the
// meta registry, then the type names.
#include <string>
#include <vector>

#include "TRAMEL/Export.h"

namespace TRAMEL {
namespace NSImplementation {

// Registers the TRAMEL, KESTO and RUNE meta packages and the type names.
// A failure in the meta-package stage rolls the transaction back and forgets
// every slot, so that a later call starts afresh.
TRAMEL_EXPORT void registerTRAMELPackage();
// Clears the clipboard, unregisters the type names in registration order and
// destroys the meta packages inside one transaction with NIMBA's deviant
// assertions off. Never throws; a failed destruction is rolled back and the
// slots keep the objects that are still there.
TRAMEL_EXPORT void unregisterTRAMELPackage() noexcept;

// The kinds of registered type names.
enum class TypeNameKind { VALUE_TYPE, ITERATOR, SEQUENCE };
struct TypeName {
  std::string name;
  TypeNameKind kind;
};
// The names in registration order: the factory's, five per value type and
// eight per class.
TRAMEL_EXPORT const std::vector<TypeName>& packageTypeNames();

}  // namespace NSImplementation
}  // namespace TRAMEL
