#pragma once
// The Cα trace of a PDB file for the modern interfaces: gzip or plain, read with the
// package's segment reader, failures thrown as read_error instead of printed.

#include <optional>
#include <string>
#include <vector>

#include "voral/input.h"
#include "voral/pdb_readers.h"

namespace voral {

// Coordinates are the package's: integers in thousandths of an ångström.
struct ca_trace {
    std::vector<icoord> coords;
    std::string aa;            // one-letter codes, one per atom
    std::vector<brookn> numb;  // residue numbers as the reader writes them (blank: '_')
};

inline constexpr int ca_trace_precision = 1000;

// The Cα atoms of path ("-": standard input): every chain, or only chain (' ' for a
// blank one), from its first Cα to the next chain's. Throws read_error "<path>: <why>"
// (with "chain 'X': " before the reason for one chain) when the file cannot be read,
// a coordinate line is malformed, or there is no Cα atom. The file is taken whole within
// limits (see input.h), its lines bounded to 64 KiB (or limits.max_line where smaller):
// PDB lines are 80 columns, and a file without line feeds ends at once
// ("<path>:<line>: line longer than 65536 bytes").
inline constexpr std::size_t ca_trace_max_line = std::size_t{1} << 16;
ca_trace read_ca_trace(const std::string& path, std::optional<char> chain = std::nullopt,
                       const read_limits& limits = {});

}  // namespace voral
