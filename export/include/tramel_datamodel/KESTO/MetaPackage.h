#pragma once
// The KESTO meta package that the TRAMEL schema refers to: its package
// record, its five primitive types and its package-level functions.
#include "KESTO/TypeIndex.h"
#include "TRAMEL/MetaPackageFamily.h"

// The value types of a package, in class-index order: T(name).
#define KESTO_META_TYPES(T) T(TextHAlign) T(TextVAlign) T(InterpretMode) T(Color) T(Font)
#define RUNE_META_TYPES(T) T(DPoint) T(Path) T(DRect)

namespace KESTO {
TRAMEL_DECLARE_META_PACKAGE_FAMILY(KESTO)
}  // namespace KESTO
