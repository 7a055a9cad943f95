#pragma once
// The words of a row's reason: what a failing screen found, and which segments a
// boundary of could not be placed in the DSSP numbering.

#include <string>
#include <utility>
#include <vector>

#include "voral/qav_domain.h"
#include "voral/small_insertion.h"

namespace voral::batch {

// A segment as a domain file writes it: "A 1 _ to A 99 _", "CHAIN A", "ALL".
std::string segment_text(int type, const brookn& start, const brookn& end);

// "1hpv-A2 (16 residues) in the gap of 1hpv-A1 (83), ratio 5.19 > 1.6".
std::string kesto_reason(const insertion_finding& f, const std::vector<domain_loc>& domains);

// "1ubi is the only domain, in 4 segments".
std::string mirel_reason(const domain_loc& lone);

// "1ubi A 1 _ to A 99 _, 1ubi-2 CHAIN B (a whole chain or structure has no boundaries
// to find)": the unmatched segments (domain, segment) named by their boundaries as
// the file gave them; at most a handful, then how many more.
std::string unmatched_text(const std::vector<std::pair<int, int>>& unmatched,
                           const std::vector<domain_loc>& as_read);

// "<list>:<line>: holds a NUL byte ...": a list line with a NUL in it.
std::string nul_in_line(const std::string& list, std::size_t line);

}  // namespace voral::batch
