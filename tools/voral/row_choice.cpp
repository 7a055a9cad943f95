/*
 * Matches rows against one table of named tests. parse_row_choice turns a text of names into a bit
 * set, and chosen keeps a row when a test whose bit is set holds for it. The table's order fixes
 * both the bit of a kind and its place in the listed names, so parsing, matching and the messages
 * stay in step.
 */
#include "row_choice.h"

#include <array>

namespace voral::cli {

namespace {

struct kind_of_row {
    std::string_view name;
    std::string_view meaning;
    bool (*holds)(const screen_row& row);
};

constexpr std::array<kind_of_row, 4> kinds{{
    {"fail", "a FAIL of either screen",
     [](const screen_row& r) { return r.kesto == verdict::fail || r.mirel == verdict::fail; }},
    {"error", "an ERROR row", [](const screen_row& r) { return r.error(); }},
    {"kesto-fail", "a kesto FAIL", [](const screen_row& r) { return r.kesto == verdict::fail; }},
    {"mirel-fail", "a mirel FAIL", [](const screen_row& r) { return r.mirel == verdict::fail; }},
}};

std::string listed(bool with_meaning) {
    std::string out;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (k > 0) out += k + 1 == kinds.size() ? " or " : ", ";
        out += kinds[k].name;
        if (with_meaning) out += " (" + std::string(kinds[k].meaning) + ")";
    }
    return out;
}

}  // namespace

std::string row_choice_names() { return listed(false); }

std::string row_choice_meanings() { return listed(true); }

std::optional<row_choice> parse_row_choice(std::string_view text) {
    row_choice choice;
    // at may equal the size, so an empty name is looked up too: an empty text and "fail," both
    // give nullopt, as no kind has an empty name.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view name = text.substr(at, comma - at);
        std::size_t k = 0;
        while (k < kinds.size() && kinds[k].name != name) ++k;
        if (k == kinds.size()) return std::nullopt;
        // A repeated name sets the same bit again, and order does not matter: "error,fail" gives 2
        // | 1 = 3.
        choice.kinds |= 1u << k;
        at = comma + 1;
    }
    return choice;
}

bool chosen(const row_choice& choice, const screen_row& row) {
    if (choice.kinds == 0) return true;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if ((choice.kinds >> k & 1u) && kinds[k].holds(row)) return true;
    return false;
}

}  // namespace voral::cli
