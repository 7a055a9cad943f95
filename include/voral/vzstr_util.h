#pragma once
// String copies of the domain library. Exhausted memory throws std::bad_alloc, after
// the "vz_realloc" / "out of memory" report where install_out_of_memory_handler is in force.

#include <string>
#include <string_view>

namespace voral {

// A new copy of s.
std::string vzstr_save(std::string_view s);

// s1 with s2 appended.
std::string vzstr_cat_safe(std::string s1, std::string_view s2);

}  // namespace voral
