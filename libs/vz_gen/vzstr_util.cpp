/*
 * Copies text into an owned string, and appends text to a string.
 */
#include "voral/vzstr_util.h"

namespace voral {

std::string vzstr_save(std::string_view s) { return std::string(s); }

std::string vzstr_cat_safe(std::string s1, std::string_view s2) {
    s1 += s2;
    return s1;
}

}  // namespace voral
