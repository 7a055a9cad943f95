#pragma once
// Finding and reading the DSSP residue numbering of a protein for the batch engine:
// through a DSSP folder, a directories file or $VORALDIR/dssp_files, or from the
// structure file itself in a folder of structures, gzip or plain, with every failure as
// a reason instead of a message on a terminal.

#include <functional>
#include <string>
#include <vector>

#include "voral/input_kinds.h"

namespace voral::batch {

// Where DSSP files are looked for, settled once per run (VORALDIR is read here, not in
// the workers): a folder of DSSP files, or a directories file; and a folder of structure
// files, alone or where neither of the others has the protein's file.
struct dssp_place {
    std::string dir;
    std::string dirfile;
    std::string error;   // none can be had: the reason every lookup gives
    read_limits limits;  // of a file read
    std::string structures;
};

dssp_place settle_dssp_place(const screen_options& options);

// The names a protein's file may have in a DSSP folder and in a folder of structures,
// tried in this order for each spelling of the code: as given, in lower case, in upper
// case.
inline constexpr const char* dssp_names[] = {"%.dssp", "%.dssp.gz", "%.cif", "%.cif.gz", "%.mmcif"};
inline constexpr const char* structure_names[] = {"%.cif", "%.cif.gz", "%.pdb",    "%.pdb.gz",
                                                  "%.ent", "%.ent.gz", "pdb%.ent", "pdb%.ent.gz"};

// The numbering of code: from its DSSP file in place.dir or through place.dirfile, else
// from its structure file in place.structures. A code of five characters whose first
// four are a PDB code (1cnsA) that has no file of its own is the chain (A) of the
// entry's file (1cns.cif), and its numbering is that chain's alone.
dssp_numbering load_dssp(const std::string& code, const dssp_place& place);

// out.numbering as read gives it (out.path named), or out.error: read's read_error
// (then false), or that the numbering holds no position of chain ('\0': of any).
bool read_numbering(dssp_numbering& out, char chain, const std::function<std::vector<brookn>()>& read);

// The DSSP file of code in a folder of DSSP files, found as --dssp finds it (and as
// find_structure_file finds a structure, a chain identifier's entry file), unread.
structure_file find_dssp_file(const std::string& code, const std::string& dir);

}  // namespace voral::batch
