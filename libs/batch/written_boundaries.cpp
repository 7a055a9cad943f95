/*
 * Copies segment boundaries out of domains into one flat list and puts them back. The list names
 * no domain: a segment is known only by its place in it, so the copy and the restore must meet the
 * same domains in the same order, with the same segment counts.
 */
#include "written_boundaries.h"

namespace voral::batch {

namespace {

std::size_t segment_count(const std::vector<domain_loc>& domains) {
    std::size_t n = 0;
    for (const domain_loc& d : domains) n += static_cast<std::size_t>(d.nobj);
    return n;
}

}  // namespace

written_boundaries boundaries_as_written(const std::vector<domain_loc>& domains) {
    written_boundaries out;
    out.reserve(segment_count(domains));
    for (const domain_loc& d : domains)
        for (std::size_t k = 0; k < static_cast<std::size_t>(d.nobj); ++k) out.push_back({d.start[k], d.end[k]});
    return out;
}

written_segment sequential_written(const domain_loc& placed, std::size_t k) {
    written_segment s{placed.start[k], placed.end[k]};
    if (placed.type[k] == SEG_RANGE) {
        // A range placed at 0 to 9 is given as 1 to 10; other segment types keep their numbers.
        s.first.n += 1;
        s.last.n += 1;
    }
    return s;
}

written_boundaries sequential_boundaries_as_written(const std::vector<domain_loc>& placed) {
    written_boundaries out;
    out.reserve(segment_count(placed));
    for (const domain_loc& d : placed)
        for (std::size_t k = 0; k < static_cast<std::size_t>(d.nobj); ++k) out.push_back(sequential_written(d, k));
    return out;
}

std::vector<domain_loc> with_written_boundaries(std::vector<domain_loc> domains, const written_boundaries& written) {
    // Runs on across domains: after a first domain of 2 segments, the second starts at written[2].
    std::size_t s = 0;
    for (domain_loc& d : domains)
        for (std::size_t k = 0; k < static_cast<std::size_t>(d.nobj) && s < written.size(); ++k, ++s) {
            d.start[k] = written[s].first;
            d.end[k] = written[s].last;
        }
    return domains;
}

}  // namespace voral::batch
