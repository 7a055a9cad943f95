#include "row_map.h"

#include <algorithm>

namespace voral::batch {

namespace {

// The first and last positions of chain (every chain for SEG_ALL), or -1s when none.
std::pair<int, int> extent(const std::vector<brookn>& numbering, int type, unsigned char chain) {
    int first = -1, last = -1;
    for (std::size_t p = 0; p < numbering.size(); ++p) {
        const brookn& b = numbering[p];
        if (is_break(b) || (type == SEG_CHAIN && b.cid != chain)) continue;
        if (first < 0) first = static_cast<int>(p);
        last = static_cast<int>(p);
    }
    return {first, last};
}

}  // namespace

domain_map build_domain_map(const std::vector<domain_loc>& as_read, const std::vector<domain_loc>& mapped,
                            const std::vector<std::pair<int, int>>& unmatched, const dssp_numbering& dssp) {
    domain_map map;
    map.numbering = dssp.numbering;
    map.numbering_path = dssp.path;
    if (!as_read.empty()) map.structure_path = as_read.front().filename;
    for (std::size_t j = 0; j < as_read.size(); ++j) {
        const domain_loc& d = as_read[j];
        map.domains.push_back(d.id);
        for (int k = 0; k < d.nobj; ++k) {
            const auto s = static_cast<std::size_t>(k);
            map_segment seg;
            seg.domain = static_cast<int>(j);
            seg.first = d.start[s];
            seg.last = d.end[s];
            if (d.type[s] != SEG_RANGE) {
                std::tie(seg.start, seg.end) = extent(dssp.numbering, d.type[s], d.start[s].cid);
                seg.matched = seg.start >= 0;
            } else if (std::find(unmatched.begin(), unmatched.end(), std::pair{static_cast<int>(j), k}) ==
                       unmatched.end()) {
                seg.start = mapped[j].start[s].n;
                seg.end = mapped[j].end[s].n;
                seg.matched = true;
            }
            map.segments.push_back(seg);
        }
    }
    return map;
}

}  // namespace voral::batch
