#pragma once
// A structure's text read once by gemmi, behind the guards of gemmi_text.h, and what the
// numbering and the atoms readers each take of it: read_chain_atoms and
// structure_numbering read through these, and read_structure_parts gives both from one
// reading.

#include <string>
#include <string_view>
#include <vector>

#include "gemmi_text.h"
#include "voral/measures.h"
#include "voral/rdssp.h"

namespace voral::detail {

struct read_structure {
    gemmi::Structure st;
    char stand_in = 0;  // what stands for bytes above 127, or 0
    bool mmcif = false;
};

// PDB or mmCIF, by content.
read_structure read_structure_text(std::string_view text, const std::string& name);

// The atoms of chain (or of the only chain when it is empty), as read_chain_atoms gives them.
chain_atoms chain_atoms_of(const read_structure& read, const std::string& name, std::string_view chain);

// The DSSP numbering, as structure_numbering gives it; marks residues of read.st out of
// the polymer as it goes.
std::vector<brookn> numbering_of_structure(read_structure& read, const std::string& name, char chain);

}  // namespace voral::detail
