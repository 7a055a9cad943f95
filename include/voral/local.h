#pragma once
// The package's truth type: plain ints, so records and files keep their layout.

namespace voral {

using bool_t = int;
inline constexpr bool_t FALSE = 0;
inline constexpr bool_t TRUE = 1;

}  // namespace voral
