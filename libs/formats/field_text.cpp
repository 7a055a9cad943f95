/*
 * Renders a field byte by byte into at most 165 characters of printable ASCII.
 */
#include "field_text.h"

#include <cstdio>

namespace voral::formats {

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i == 40) {
            out += "...";
            break;
        }
        // Without the cast, a negative char such as 0xe9 would sign-extend and not print as \xe9.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + "\"";
}

}  // namespace voral::formats
