#pragma once
// The boundaries of an assignment's segments as it wrote them (chain, number, insertion
// code), kept aside before they are placed on the numbering, which rewrites them as
// positions in place. Far cheaper than a copy of the domains, which every row would
// otherwise make for the few that name a boundary in their reason or draw a map.

#include <vector>

#include "voral/qav_domain.h"

namespace voral::batch {

struct written_segment {
    brookn first;
    brookn last;
};

// Every segment's boundaries, domain by domain, segment by segment.
using written_boundaries = std::vector<written_segment>;

written_boundaries boundaries_as_written(const std::vector<domain_loc>& domains);

// The same, from the domains after sequential placing, which moved every range's
// boundaries one position down (a plan without error places them all); and of one
// segment k of a domain.
written_boundaries sequential_boundaries_as_written(const std::vector<domain_loc>& placed);
written_segment sequential_written(const domain_loc& placed, std::size_t k);

// The domains with the boundaries as written put back.
std::vector<domain_loc> with_written_boundaries(std::vector<domain_loc> domains, const written_boundaries& written);

}  // namespace voral::batch
