#pragma once
// The one-line summary `voral screen` writes of a run (its rows are written by the
// library, <voral/row_text.h>).

#include <array>
#include <cstddef>
#include <string>

#include "voral/screen_batch.h"

namespace voral::cli {

// Verdicts counted over a run, for the summary line.
struct tally {
    std::size_t inputs = 0;
    std::size_t errors = 0;                          // rows with an ERROR
    std::array<std::size_t, verdict_count> kesto{};  // by verdict_index
    std::array<std::size_t, verdict_count> mirel{};
    void add(const screen_row& row);
};

// "voral: 6 inputs in 0.02 s; kesto 5 PASS, 1 FAIL, 0 ERROR; mirel ..." for the screens run.
std::string summary(const tally& t, bool kesto, bool mirel, double seconds);

}  // namespace voral::cli
