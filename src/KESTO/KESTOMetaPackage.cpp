// The KESTO meta package: Font, Color, InterpretMode, TextVAlign and
// TextHAlign as primitive types, initialised in the order KESTO, TRAMEL, RUNE.
#include "TRAMEL/NSMetaRegistry/ReferencedMetaPackage.h"

#define KESTO_META_TYPES_REVERSED(T) T(Font) T(Color) T(InterpretMode) T(TextVAlign) T(TextHAlign)

namespace KESTO {
TRAMEL_DEFINE_REFERENCED_META_PACKAGE(KESTO, RUNE)
}  // namespace KESTO
