// The RUNE meta package: DRect, Path and DPoint as primitive types,
// initialised in the order RUNE, TRAMEL, KESTO.
#include "TRAMEL/NSMetaRegistry/ReferencedMetaPackage.h"

#define RUNE_META_TYPES_REVERSED(T) T(DRect) T(Path) T(DPoint)

namespace RUNE {
TRAMEL_DEFINE_REFERENCED_META_PACKAGE(RUNE, KESTO)
}  // namespace RUNE
