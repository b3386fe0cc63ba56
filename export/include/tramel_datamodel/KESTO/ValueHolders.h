#pragma once
// Comparison of the generic values (KESTO::any) in which the package's value
// types travel: the three enumerations, points, paths and fonts.
#include "KESTO/Enumerations.h"
#include "TRAMEL/Export.h"
#include "kesto/KESTO/Font.h"
#include "kesto/KESTO/any.h"
#include "kesto/diagram/Point.h"

namespace KESTO {

// True when both hold the same one of those types and equal values: points
// coordinate by coordinate under floating-point equality (a NaN is never
// equal, +0.0 equals -0.0), paths with the same points in the same order,
// fonts by their own equality. An empty value or any other type gives false.
TRAMEL_EXPORT bool heldValuesEqual(const any& a, const any& b);

}  // namespace KESTO
