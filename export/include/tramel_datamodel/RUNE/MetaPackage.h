#pragma once
// The RUNE meta package that the TRAMEL schema refers to: its package record,
// its three primitive types and its package-level functions.
#include "KESTO/MetaPackage.h"

namespace RUNE {
TRAMEL_DECLARE_META_PACKAGE_FAMILY(RUNE)
}  // namespace RUNE
