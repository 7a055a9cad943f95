#pragma once
// `voral screen --only`: the rows the table keeps, by their verdicts.

#include <optional>
#include <string>
#include <string_view>

#include "voral/screen_batch.h"

namespace voral::cli {

// The kinds of row chosen, one bit each in the order of row_choice_names; none: all rows.
struct row_choice {
    unsigned kinds = 0;
};

// "fail, error, kesto-fail or mirel-fail": the names --only takes, for messages; and
// with what each means ("fail (a FAIL of either screen), ..."), for help.
std::string row_choice_names();
std::string row_choice_meanings();

// One name or several separated by ',' ("fail,error": either); nothing for another text.
std::optional<row_choice> parse_row_choice(std::string_view text);

bool chosen(const row_choice& choice, const screen_row& row);

}  // namespace voral::cli
