#pragma once
// Finding and reading the DSSP residue numbering of a protein for the batch engine:
// through a DSSP folder, a directories file or $VORALDIR/dssp_files, gzip or plain,
// with every failure as a reason instead of a message on a terminal.

#include <string>
#include <vector>

#include "voral/input_kinds.h"

namespace voral::batch {

// Where DSSP files are looked for, settled once per run (VORALDIR is read here, not in
// the workers): a folder of <code>.dssp files, or a directories file.
struct dssp_place {
    std::string dir;
    std::string dirfile;
    std::string error;  // neither can be had: the reason every lookup gives
    read_limits limits;  // of a DSSP file read
};

dssp_place settle_dssp_place(const screen_options& options);

// The DSSP file of code: in place.dir as <code>.dssp with the code as given, in lower
// case, then in upper case; or the first file the directories file yields.
dssp_numbering load_dssp(const std::string& code, const dssp_place& place);

}  // namespace voral::batch
