#pragma once
// The run filter shared by the block tidying, the conserved-column test and the FENRO
// flags: a set flag survives only inside a run of at least `window` set flags.

#include <cstddef>

namespace voral::detail {

// In place, from the first flag to the last: a set flag counts the set flags directly
// after it and directly before it (at most window on each side) and stays set (as 1)
// when they are at least window - 1. Looking back it sees flags already filtered,
// looking ahead flags not yet filtered. A window of 1 or less keeps every flag.
void keep_runs(int* flags, std::size_t n, int window);

}  // namespace voral::detail
