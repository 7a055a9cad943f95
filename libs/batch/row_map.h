#pragma once
// The domain map of a screened row (voral/domain_map.h), made from the domains as read
// and as placed on the numbering.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "voral/domain_map.h"
#include "voral/input_kinds.h"
#include "voral/qav_domain.h"
#include "sequential_numbering.h"
#include "written_boundaries.h"

namespace voral::batch {

// The numbering records of the proteins a worker met last, shared by its rows (a report
// then keeps each numbering once, by what it is known by): collections interleave a few
// proteins. One thread at a time.
class recent_numberings {
public:
    std::shared_ptr<const std::vector<brookn>> get(const dssp_numbering& dssp);
    // A sequential numbering's record: the worker's own for the short lengths it met
    // lately, else the run's (records; one of its own without them). A
    // table's rows, mostly of a few hundred lengths, then neither take the records'
    // lock nor count their maps' references on a record that every worker counts on
    // (by perf, 3% of a -j2 run's cycles when they did).
    std::shared_ptr<const std::vector<brookn>> get(const sequential_plan& plan, sequential_records* records);

private:
    struct kept {
        std::uint64_t serial;
        std::string path;
        std::shared_ptr<const std::vector<brookn>> numbering;
    };
    std::vector<kept> recent_;  // the most recently used first
    struct kept_sequential {
        unsigned char chain = 0;
        int count = -1;
        std::shared_ptr<const std::vector<brookn>> numbering;
    };
    std::vector<kept_sequential> sequential_;  // by length, made when first asked
};

// mapped: the domains after map_boundaries, written their boundaries before it; unmatched
// the segments it could not place; recent, when given, the records the map's numbering
// is shared through (else the map has a record of its own).
domain_map build_domain_map(const std::vector<domain_loc>& mapped, const written_boundaries& written,
                            const std::vector<segment_ref>& unmatched, const dssp_numbering& dssp,
                            recent_numberings* recent);
// The same on a numbering record already shared (a sequential numbering's), read from
// numbering_path ("" for none).
domain_map build_domain_map(const std::vector<domain_loc>& mapped, const written_boundaries& written,
                            const std::vector<segment_ref>& unmatched,
                            std::shared_ptr<const std::vector<brookn>> numbering, std::string numbering_path);
// The map of domains placed on a sequential numbering (its record given), their
// boundaries as written had back from their positions, none kept aside.
domain_map build_sequential_domain_map(const std::vector<domain_loc>& placed, const std::vector<segment_ref>& unmatched,
                                       std::shared_ptr<const std::vector<brookn>> numbering);

}  // namespace voral::batch
