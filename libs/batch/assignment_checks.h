#pragma once
// Domain assignments the screens would read as something else than what they say: two
// domains with one identifier, domains of several proteins (the first one's numbering
// is used for all), a chain letter that names a DSSP chain only through upper case (the
// domain parser reads letters in upper case, so chains A and a of a DSSP file are one
// to it), and a segment that ends before it starts. Each check finds the first case in
// file order, or nothing.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "voral/qav_domain.h"

namespace voral::batch {

// The earliest domain that has a later copy of its identifier, and that copy (indices).
struct repeated_id {
    int first = 0;
    int again = 0;
};
std::optional<repeated_id> find_duplicate_ids(const std::vector<domain_loc>& domains);

// The first domain whose identifier gives another PDB code than code. Codes that differ
// only in case are one protein: the DSSP lookup tries a code in both cases.
std::optional<int> find_other_protein(const std::vector<domain_loc>& domains, const std::string& code);

// A chain letter of a segment boundary and the letter of other case that the DSSP
// numbering holds; both_cases when the numbering holds the letter itself as well.
struct case_clash {
    int domain = 0;
    char letter = 0;
    char other_case = 0;
    bool both_cases = false;
};
std::optional<case_clash> find_case_clash(const std::vector<domain_loc>& domains, std::span<const brookn> numbering);

// The first range segment, both of whose boundaries were placed (mapped holds the
// positions, unmatched the segments that were not placed), whose end comes before its
// start.
std::optional<segment_ref> find_reversed_segment(const std::vector<domain_loc>& mapped,
                                                 const std::vector<segment_ref>& unmatched);

}  // namespace voral::batch
