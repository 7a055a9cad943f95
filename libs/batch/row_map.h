#pragma once
// The domain map of a screened row (voral/domain_map.h), made from the domains as read
// and as placed on the numbering.

#include <memory>
#include <string>
#include <vector>

#include "voral/domain_map.h"
#include "voral/input_kinds.h"
#include "voral/qav_domain.h"
#include "written_boundaries.h"

namespace voral::batch {

// mapped: the domains after map_boundaries, written their boundaries before it; unmatched
// the segments it could not place.
domain_map build_domain_map(const std::vector<domain_loc>& mapped, const written_boundaries& written,
                            const std::vector<segment_ref>& unmatched, const dssp_numbering& dssp);
// The same on a numbering record already shared (a sequential numbering's), read from
// numbering_path ("" for none).
domain_map build_domain_map(const std::vector<domain_loc>& mapped, const written_boundaries& written,
                            const std::vector<segment_ref>& unmatched,
                            std::shared_ptr<const std::vector<brookn>> numbering, std::string numbering_path);

}  // namespace voral::batch
