#pragma once
// The domain map of a screened row (voral/domain_map.h), made from the domains as read
// and as placed on the numbering.

#include <utility>
#include <vector>

#include "voral/domain_map.h"
#include "voral/input_kinds.h"
#include "voral/qav_domain.h"
#include "written_boundaries.h"

namespace voral::batch {

// mapped: the domains after map_boundaries, written their boundaries before it; unmatched
// the segments it could not place, as (domain, segment).
domain_map build_domain_map(const std::vector<domain_loc>& mapped, const written_boundaries& written,
                            const std::vector<std::pair<int, int>>& unmatched, const dssp_numbering& dssp);

}  // namespace voral::batch
