#pragma once
// The Cα trace of a PDB file for the modern interfaces: gzip or plain, read with the
// package's segment reader, failures thrown as read_error instead of printed.

#include <optional>
#include <string>
#include <vector>

#include "voral/pdb_readers.h"

namespace voral {

// Coordinates are the package's: integers in thousandths of an ångström.
struct ca_trace {
    std::vector<icoord> coords;
    std::string aa;              // one-letter codes, one per atom
    std::vector<brookn> numb;    // residue numbers as the reader writes them (blank: '_')
};

inline constexpr int ca_trace_precision = 1000;

// The Cα atoms of path ("-": standard input): every chain, or only chain (' ' for a
// blank one), from its first Cα to the next chain's. Throws read_error "<path>: <why>"
// (with "chain 'X': " before the reason for one chain) when the file cannot be read,
// a coordinate line is malformed, or there is no Cα atom.
ca_trace read_ca_trace(const std::string& path, std::optional<char> chain = std::nullopt);

}  // namespace voral
