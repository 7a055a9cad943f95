#pragma once
// The version of libvoral, as the build was given it (CMakeLists.txt's project()): what
// `voral --version` and the Python package's voral.__version__ say, from this one call.

namespace voral {

// "0.1", say: the library linked, not the headers compiled against.
const char* version() noexcept;

}  // namespace voral
