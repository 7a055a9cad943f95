#pragma once
// Compactness of one structural domain: the mass-weighted radius of gyration of its
// Cα atoms against the radius expected for its number of residues.

#include <cstdio>
#include <span>
#include <string_view>

#include "voral/fatal_error.h"
#include "voral/qav_domain.h"

namespace voral {

// The compactness of a domain's Cα atoms (coordinates in thousandths of an ångström, one
// one-letter code each, which weighs the atom by its residue's mass): their radius of
// gyration rg and G = rg - 2.257 N^0.3657, both in ångström.
struct compactness_measure {
    float rg = 0.0f;
    float G = 0.0f;
};
compactness_measure ca_compactness(std::span<const icoord> ca, std::string_view aa);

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
