#pragma once
// Compactness of one structural domain: the mass-weighted radius of gyration of its
// Cα atoms against the radius expected for its number of residues.

#include <cstdio>
#include <string_view>

namespace voral {

// G = Rg - 2.257 N^0.3657 in ångström for the one domain described in description
// ("FILE ID {SEGMENTS}\n", keywords in upper case): 0 for a domain as compact as
// expected, positive for one more spread out. Any failure prints its message on
// standard output and ends the process with status -1.
float vz_globularity(std::string_view description);

// The measure without ending the process: 0 with G set, or -1 after the message that
// vz_globularity prints before it ends (the reader's messages and this function's
// own go to out). A description line with "{" but no "}" still ends the process in
// the reader.
int vz_globularity_measure(std::string_view description, float& G, std::FILE* out);

// Prints the usage text of the domain screen parvex and ends the process with -1.
[[noreturn]] void exit_error();

}  // namespace voral
