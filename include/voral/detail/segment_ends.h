#pragma once
// Where a segment of a chopping starts and ends in a chain's residues: the measures and the
// measures' report place segments alike.

#include "voral/rdssp.h"

namespace voral::detail {

// Whether a segment's start or end names residue: the same number and insertion code
// ('_' or ' ' for none), and the same chain where the segment names one (a chopping of one
// chain names none).
inline bool names_residue(const brookn& segment_end, const brookn& residue) {
    const unsigned char in = segment_end.in == '_' ? ' ' : segment_end.in;
    const bool chain_named = segment_end.cid != ' ' && segment_end.cid != '_';
    return residue.n == segment_end.n && residue.in == in && (!chain_named || residue.cid == segment_end.cid);
}

}  // namespace voral::detail
