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

std::string shown_id(std::string_view id) {
    if (id.size() <= max_id_bytes) return std::string(id);
    const std::string q = quoted(id);  // "...": its first bytes, safe
    return q.substr(1, q.size() - 2);
}

std::string long_id_error(std::string_view id, const char* what) {
    if (id.size() <= max_id_bytes) return "";
    return std::string("the ") + what + " of " + std::to_string(id.size()) + " bytes is longer than the " +
           std::to_string(max_id_bytes) + " an id may have";
}

}  // namespace voral::formats
