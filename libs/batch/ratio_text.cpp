/*
 * Writes ratios as text: ratio_text with the fewest decimals, from 2 up, that still read above
 * 1.6, ratio_digits with nine significant digits and no terminating NUL.
 */
#include "voral/detail/ratio_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace voral::batch {

int ratio_decimals(float ratio) {
    char text[64];
    int decimals = 2;
    for (; decimals < 12; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(ratio));
        // 1.6f still reads as 1.6 at 7 decimals and passes at 8, as 1.60000002; a ratio not above
        // 1.6 ends at 12.
        if (std::strtod(text, nullptr) > 1.6) break;
    }
    return decimals;
}

std::string ratio_text(float ratio) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", ratio_decimals(ratio), static_cast<double>(ratio));
    return text;
}

char* ratio_digits(char* first, float ratio) {
    return std::to_chars(first, first + ratio_digits_size, ratio, std::chars_format::general, 9).ptr;
}

}  // namespace voral::batch
