#pragma once
// Compactness of one structural domain: the mass-weighted radius of gyration of its
// Cα atoms against the radius expected for its number of residues.

#include <cstdio>
#include <string_view>

#include "voral/fatal_error.h"

namespace voral {

// G = Rg - 2.257 N^0.3657 in ångström for the one domain described in description
// ("FILE ID {SEGMENTS}\n", keywords in upper case): 0 for a domain as compact as
// expected, positive for one more spread out. Any failure prints its message on
// standard output and throws fatal_error (status -1) whose message is the one printed.
float vz_globularity(std::string_view description);

// The measure without an exception for its own failures: 0 with G set, or -1 after the
// message that vz_globularity prints before it throws (the reader's messages and this
// function's own go to out). A description line with "{" but no "}" still throws
// fatal_error in the reader (vze_error_fatal "qavg_getdomain", "error in format").
int measure_globularity(std::string_view description, float& G, std::FILE* out);

// Prints the usage text of the domain screen parvex on standard output and throws
// fatal_error with status -1.
[[noreturn]] void exit_error();

}  // namespace voral
