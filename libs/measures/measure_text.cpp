// The text of a measure as TED's tables write it: the shortest decimal that reads back to
// the value, with ".0" after a whole number (Python's repr of a float).

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "voral/measures.h"

namespace voral {

std::string measure_text(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buf[64];
    const double size = std::fabs(value);
    // repr switches to an exponent below 1e-4 and from 1e16 on.
    const auto form =
        size != 0 && (size < 1e-4 || size >= 1e16) ? std::chars_format::scientific : std::chars_format::fixed;
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, form);
    std::string text(buf, ec == std::errc() ? end : buf);
    if (form == std::chars_format::fixed && text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string plddt_text(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    return measure_text(std::strtod(buf, nullptr));
}

}  // namespace voral
