// The library's version: VORAL_VERSION is CMakeLists.txt's project version, defined for
// this file alone so that a new version recompiles nothing else.

#include "voral/version.h"

namespace voral {

const char* version() noexcept { return VORAL_VERSION; }

}  // namespace voral
