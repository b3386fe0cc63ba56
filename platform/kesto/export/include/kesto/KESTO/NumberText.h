#pragma once
// Numbers as text, the same whatever the process locale: a double in the
// shortest form that reads back to the same value, read with the syntax of
// strtod in the "C" locale; an integer in decimal, read with strtoll's.
#include <string>

#include "kesto/KESTO/Export.h"

namespace KESTO {

KESTO_EXPORT std::string formatDouble(double value);

// The whole text as a double: leading white space, an optional sign, then
// decimal or hexadecimal ("0x") digits with an optional exponent, or inf,
// infinity, nan or nan(...). A number too large reads as an infinity, one
// too small as a zero of its sign. False on anything else.
KESTO_EXPORT bool parseDouble(const std::string& text, double& out);

// The whole text as a decimal integer: leading white space, an optional
// sign, digits. False on anything else and outside long long.
KESTO_EXPORT bool parseInteger(const std::string& text, long long& out);

}  // namespace KESTO
