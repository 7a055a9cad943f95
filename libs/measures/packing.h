#pragma once
// Packing density's counts: for each centre residue of a domain, how many of the domain's
// residues have an atom within 5 Å of one of its atoms.

#include <cstddef>
#include <vector>

#include "voral/measures.h"

namespace voral::detail {

// A residue packing is counted around: GLY, ALA, LEU, ILE, VAL, PRO, PHE, MET or TRP
// (not CYS nor TYR), without altloc.
bool packing_centre(const atom_residue& r);

// The count of each centre among the chain's residues `residues` (the domain, each once),
// in their order: the residues, itself included, that have a kept atom whose squared
// distance to one of its kept atoms, dx·dx + dy·dy + dz·dz in double, is at most 25.
std::vector<int> packing_counts(const chain_atoms& chain, const std::vector<std::size_t>& residues);

}  // namespace voral::detail
