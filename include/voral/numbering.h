#pragma once
// The residue numbering the screens place domain boundaries on: one entry per position
// of a DSSP file, break lines included (a break is brookn{0, '!', ' '}), read from any
// of the files that give it.

#include <string>
#include <vector>

#include "voral/input.h"
#include "voral/rdssp.h"

namespace voral {

// The numbering in the file at path, gzip or plain. Throws read_error "<path>: <why>"
// when the file cannot be read or holds no numbering.
std::vector<brookn> read_numbering_file(const std::string& path, const read_limits& limits = {});

}  // namespace voral
