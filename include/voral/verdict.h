#pragma once
// A screen's verdict on one input, and the one word every row, report and script writes
// for it.

#include <array>
#include <cstddef>
#include <string_view>

namespace voral {

// not_run: the screen was not asked for. none: mirel's on an input without domains, to
// which it gives no verdict. The order is the report's: its page tells a row's verdicts
// by their index (verdict_index), and its script names them in this order.
enum class verdict { not_run, pass, fail, error, none };

inline constexpr std::size_t verdict_count = 5;

constexpr std::size_t verdict_index(verdict v) { return static_cast<std::size_t>(v); }

// "-", "PASS", "FAIL", "ERROR", "NONE".
constexpr std::string_view verdict_name(verdict v) {
    constexpr std::array<std::string_view, verdict_count> names{"-", "PASS", "FAIL", "ERROR", "NONE"};
    return names[verdict_index(v)];
}

}  // namespace voral
