#pragma once
// The two steps of the screens' flow that work on data alone: taking the PDB code
// from a domain identifier, and turning segment boundaries into positions in the
// DSSP residue numbering.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "voral/qav_domain.h"
#include "voral/rdssp.h"

namespace voral {

// The PDB code of a protein from a domain identifier: the identifier up to its first
// '-', cut to four characters.
std::string pdb_code(std::string_view id);

// Rewrites start[k].n and end[k].n of every segment into the 0-based position of the
// first entry of dssp_bn equal to that boundary (number, chain and insertion code).
// A segment with a boundary not found keeps that boundary's residue number. Returns the
// segments not matched, in file order.
std::vector<segment_ref> map_boundaries(std::vector<domain_loc>& domain, const std::vector<brookn>& dssp_bn);
// The same, each segment not matched reported with "ERROR not matched\n" on out.
std::vector<segment_ref> map_boundaries(std::vector<domain_loc>& domain, const std::vector<brookn>& dssp_bn,
                                        std::FILE* out);

}  // namespace voral
