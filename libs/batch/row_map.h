#pragma once
// The domain map of a screened row (voral/domain_map.h), made from the domains as read
// and as placed on the numbering.

#include <utility>
#include <vector>

#include "voral/domain_map.h"
#include "voral/input_kinds.h"
#include "voral/qav_domain.h"

namespace voral::batch {

// as_read and mapped are the same domains before and after map_boundaries; unmatched
// the segments it could not place, as (domain, segment).
domain_map build_domain_map(const std::vector<domain_loc>& as_read, const std::vector<domain_loc>& mapped,
                            const std::vector<std::pair<int, int>>& unmatched, const dssp_numbering& dssp);

}  // namespace voral::batch
