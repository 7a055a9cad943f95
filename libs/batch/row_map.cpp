/*
 * Turns placed domains into a row's domain map, which pairs each segment's boundaries as written
 * with its positions in a numbering record. The builders all end in map_of and differ in where the
 * written boundaries come from: a list kept aside, or the positions themselves. recent_numberings
 * hands out the records, so that rows on one protein can point to one copy. It takes no lock, so
 * each worker needs its own.
 */
#include "row_map.h"

#include <algorithm>

namespace voral::batch {

namespace {

// The first and last positions of chain (every chain for SEG_ALL), or -1s when none.
std::pair<int, int> extent(const std::vector<brookn>& numbering, int type, unsigned char chain) {
    // One pass over the numbering; chain breaks are skipped, so both ends are residues. With chain
    // A at positions 0 to 98, a break at 99 and B at 100 to 149, chain B gives {100, 149} and
    // SEG_ALL gives {0, 149}.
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

std::shared_ptr<const std::vector<brookn>> recent_numberings::get(const dssp_numbering& dssp) {
    constexpr std::size_t most_kept = 8;
    // A nonzero serial settles identity by itself. A numbering with serial 0 matches only a record
    // that also has 0, with the same path and equal contents; the contents, the costly part, are
    // compared last.
    const auto same = [&dssp](const kept& k) {
        if (dssp.serial != 0) return k.serial == dssp.serial;
        return k.serial == 0 && k.path == dssp.path && *k.numbering == dssp.numbering;
    };
    for (std::size_t k = 0; k < recent_.size(); ++k) {
        if (!same(recent_[k])) continue;
        // Moves the hit to the front and keeps the others in order: with k = 2, a b c d becomes c
        // a b d.
        std::rotate(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(k),
                    recent_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        return recent_.front().numbering;
    }
    // The last entry is the one unused for longest. Only this reference to it goes; maps that hold
    // the record keep it alive.
    if (recent_.size() == most_kept) recent_.pop_back();
    // The record is a copy, so it does not depend on how long the caller's dssp lives.
    recent_.insert(recent_.begin(),
                   {dssp.serial, dssp.path, std::make_shared<const std::vector<brookn>>(dssp.numbering)});
    return recent_.front().numbering;
}

std::shared_ptr<const std::vector<brookn>> recent_numberings::get(const sequential_plan& plan,
                                                                  sequential_records* records) {
    // Lengths of up to 768 (nineteen chains in twenty of a TED table), each in a place of
    // its own among 1,024 (a chain is 31 places on): at most 2.4 MB a worker. A longer
    // one is the run's.
    constexpr std::size_t places = 1024;
    constexpr int longest_kept = 768;
    if (plan.count > longest_kept) return shared_sequential_numbering(plan, records);
    if (sequential_.empty()) sequential_.resize(places);
    // Count and chain pick one place: chain A (65) with 100 residues gives 100 + 2015 = 2115,
    // place 67, and chain B with 100 gives place 98. Chain A with 131 falls on 98 too, so both
    // values are compared before a record is reused, and a newcomer replaces the old one. The max
    // keeps a negative count from wrapping to a huge index.
    kept_sequential& k = sequential_[(static_cast<std::size_t>(std::max(plan.count, 0)) + 31u * plan.chain) % places];
    if (k.count != plan.count || k.chain != plan.chain)
        k = {plan.chain, plan.count, shared_sequential_numbering(plan, nullptr)};
    return k.numbering;
}

domain_map build_domain_map(const std::vector<domain_loc>& mapped, const written_boundaries& written,
                            const std::vector<segment_ref>& unmatched, const dssp_numbering& dssp,
                            recent_numberings* recent) {
    domain_map map = build_domain_map(
        mapped, written, unmatched,
        recent ? recent->get(dssp) : std::make_shared<const std::vector<brookn>>(dssp.numbering), dssp.path);
    // The overload called above receives the record and its path but no serial, so it is set here.
    map.numbering_serial = dssp.serial;
    return map;
}

namespace {

// The map of the domains as placed, each segment's boundaries as written given by
// written(domain, segment, its index among all), at most segments of them.
template <class Written>
domain_map map_of(const std::vector<domain_loc>& mapped, Written written, std::size_t segments,
                  const std::vector<segment_ref>& unmatched, std::shared_ptr<const std::vector<brookn>> numbering,
                  std::string numbering_path) {
    domain_map map;
    // Must come before the segments: extent reads the numbering back from the map.
    map.numbering = std::move(numbering);
    map.numbering_path = std::move(numbering_path);
    if (!mapped.empty()) map.structure_path = mapped.front().filename;
    map.domains.reserve(mapped.size());
    map.segments.reserve(segments);
    std::size_t w = 0;  // the segment's index among all
    for (std::size_t j = 0; j < mapped.size(); ++j) {
        const domain_loc& d = mapped[j];
        map.domains.push_back(d.id);
        // w runs on across domains, so after a domain of two segments the next one starts at w =
        // 2. The bound on w keeps written from being asked for an index past its list.
        for (int k = 0; k < d.nobj && w < segments; ++k, ++w) {
            const auto s = static_cast<std::size_t>(k);
            const written_segment as_written = written(d, s, w);
            map_segment seg;
            seg.domain = static_cast<int>(j);
            seg.first = as_written.first;
            seg.last = as_written.last;
            seg.type = d.type[s];
            if (d.type[s] != SEG_RANGE) {
                // A whole chain or structure has no boundaries to place: its extent comes from the
                // numbering, by the chain letter as written, and it counts as matched when at
                // least one residue was found. The unmatched list is not consulted for it.
                std::tie(seg.start, seg.end) = extent(numbering_of(map), d.type[s], seg.first.cid);
                seg.matched = seg.start >= 0;
            } else if (std::find(unmatched.begin(), unmatched.end(), segment_ref{static_cast<int>(j), k}) ==
                       unmatched.end()) {
                // After placement, n is a position in the numbering. A segment listed as unmatched
                // skips this and keeps map_segment's defaults.
                seg.start = d.start[s].n;
                seg.end = d.end[s].n;
                seg.matched = true;
            }
            map.segments.push_back(seg);
        }
    }
    return map;
}

}  // namespace

domain_map build_domain_map(const std::vector<domain_loc>& mapped, const written_boundaries& written,
                            const std::vector<segment_ref>& unmatched,
                            std::shared_ptr<const std::vector<brookn>> numbering, std::string numbering_path) {
    // Only the running index is used, so written must list the segments in the order of the
    // domains.
    return map_of(
        mapped, [&written](const domain_loc&, std::size_t, std::size_t w) { return written[w]; }, written.size(),
        unmatched, std::move(numbering), std::move(numbering_path));
}

domain_map build_sequential_domain_map(const std::vector<domain_loc>& placed, const std::vector<segment_ref>& unmatched,
                                       std::shared_ptr<const std::vector<brookn>> numbering) {
    // The sum covers every segment map_of will visit, so its bound cuts none off.
    std::size_t segments = 0;
    for (const domain_loc& d : placed) segments += static_cast<std::size_t>(d.nobj);
    domain_map map = map_of(
        placed, [](const domain_loc& d, std::size_t k, std::size_t) { return sequential_written(d, k); }, segments,
        unmatched, std::move(numbering), "");
    map.sequential = true;
    return map;
}

}  // namespace voral::batch
