#pragma once
// `voral measure`: TED's per-domain measures of every domain the inputs give, over their
// chains' structures, one row per domain (voral/measure_batch.h does the work).

#include "input_options.h"

namespace voral::cli {

inline constexpr const char* measure_usage =
    "usage: voral measure [options] --choppings FILE --structures DIR\n"
    "       voral measure [options] --cath-domall FILE --structures DIR\n"
    "       voral measure [options] FILE...\n"
    "       voral measure [options] --files-from LIST\n";

struct measure_args : input_args {};

void add_measure_options(option_adder& measure, measure_args& a);

// The run: its exit status, 0 when every domain was measured and screened, 1 when some
// row is an ERROR. Throws usage_error and run_error as screen's run does.
int run_measure(const measure_args& a);

}  // namespace voral::cli
