#pragma once
#include <string>
#include <vector>

#include "nimba/NIMBA/Export.h"

// NIMBA's debug log. Lines go to a process-wide list (and to stderr when
// NIMBA_DEBUG_LOG_STDERR is set at build time), so that hosts and tests can
// read what was logged.
NIMBA_EXPORT void nimbaLogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace NIMBA {
NIMBA_EXPORT const std::vector<std::string>& debugLogLines();
NIMBA_EXPORT void clearDebugLog();
}  // namespace NIMBA
