// Residue texts such as 123 or 123A split into number and insertion code.
#include <cctype>
#include <charconv>

#include "voral/secondary_structure.h"

namespace voral {

namespace {

// The decimal number at the start of text as "%d" reads it (leading white space, an
// optional sign); text without a number, or with one beyond int, reads as 0.
int leading_int(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i + 1 < text.size() && text[i] == '+' && std::isdigit(static_cast<unsigned char>(text[i + 1])))
        ++i;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)ptr;
    return ec == std::errc{} ? value : 0;
}

}  // namespace

brookn chse(std::string& text) {
    brookn residue;  // chain and insertion code blank
    // An empty text is residue 0 without an insertion code.
    if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text.back()))) {
        residue.in = static_cast<unsigned char>(text.back());
        text.pop_back();
    }
    residue.n = leading_int(text);
    return residue;
}

}  // namespace voral
