/*
 * Settles a numbering 1..count for one chain from the ranges of its domains, then uses that plan
 * in two ways. Placing needs only the chain and count and rewrites boundaries by arithmetic, while
 * the full list of residues is built only when a caller asks for it. The plan must be made before
 * placing, since it reads residue numbers that placing turns into positions. Full lists can be
 * shared between threads through a bounded store guarded by a mutex.
 */
#include "sequential_numbering.h"

#include <algorithm>

#include "reasons.h"
#include "voral/chopping.h"

namespace voral::batch {

namespace {

// Why r has no place in a sequential numbering of nres residues, at most max_residues, or "".
std::string misplaced(const domain_loc& d, const brookn& r, std::optional<int> nres, int max_residues) {
    if (r.n < 1) return not_sequential_below_one(d.id, chopping_text(r));
    if (r.in != ' ') return not_sequential_insertion(d.id, chopping_text(r));
    // Comes before the bound, so a residue past both is reported against the chain's own count.
    if (nres && r.n > *nres) return past_residue_count(d.id, chopping_text(r), *nres);
    if (r.n > max_residues) return residue_past_bound(d.id, chopping_text(r), max_residues);
    return {};
}

bool sequentially_placed(const brookn& r, const sequential_plan& plan) {
    return r.cid == plan.chain && r.in == ' ' && r.n >= 1 && r.n <= plan.count;
}

}  // namespace

sequential_plan plan_sequential(const std::vector<domain_loc>& domains, std::optional<int> nres, int max_residues) {
    sequential_plan plan;
    bool chain_seen = false;
    for (const domain_loc& d : domains) {
        for (int k = 0; k < d.nobj; ++k) {
            const auto s = static_cast<std::size_t>(k);
            // A segment that is no range settles neither chain nor count.
            if (d.type[s] != SEG_RANGE) continue;
            for (const brookn& r : {d.start[s], d.end[s]}) {
                if (std::string why = misplaced(d, r, nres, max_residues); !why.empty()) {
                    plan.error = std::move(why);
                    return plan;
                }
                if (!chain_seen) {
                    plan.chain = r.cid;
                    chain_seen = true;
                } else if (r.cid != plan.chain) {
                    plan.error = not_sequential_chains(d.id, static_cast<char>(plan.chain), static_cast<char>(r.cid));
                    return plan;
                }
                if (r.n > plan.count) plan.count = r.n;
            }
        }
    }
    // Tested after the loop, so a misplaced residue is reported first. A count past the bound is
    // refused even when every range lies within it.
    if (nres && *nres > max_residues) {
        plan.error = residue_count_past_bound(*nres, max_residues);
        return plan;
    }
    // The given count replaces the highest residue named, which cannot exceed it: ranges up to 120
    // with nres 150 give 150 positions.
    if (nres) plan.count = *nres;
    return plan;
}

std::vector<segment_ref> map_sequential(std::vector<domain_loc>& domains, const sequential_plan& plan) {
    std::vector<segment_ref> unmatched;
    for (std::size_t j = 0; j < domains.size(); ++j) {
        domain_loc& d = domains[j];
        for (int k = 0; k < d.nobj; ++k) {
            brookn& start = d.start[static_cast<std::size_t>(k)];
            brookn& end = d.end[static_cast<std::size_t>(k)];
            const bool s = sequentially_placed(start, plan);
            const bool e = sequentially_placed(end, plan);
            // Each end moves on its own, so an unmatched segment may have one end rewritten. Range
            // 1-120 becomes 0-119; a second call would shift it again and find 0 out of range.
            if (s) start.n -= 1;
            if (e) end.n -= 1;
            if (!s || !e) unmatched.push_back({static_cast<int>(j), k});
        }
    }
    return unmatched;
}

dssp_numbering sequential_numbering(const sequential_plan& plan) {
    dssp_numbering out;
    out.numbering.resize(static_cast<std::size_t>(std::max(plan.count, 0)), {0, plan.chain, ' '});
    for (std::size_t p = 0; p < out.numbering.size(); ++p) out.numbering[p].n = static_cast<int>(p) + 1;
    return out;
}

std::shared_ptr<const std::vector<brookn>> sequential_records::get(const sequential_plan& plan) {
    // A table's chains are mostly of some hundreds of residues: a few megabytes hold
    // nearly every length met, a length in the place its number gives (n and n + 1024
    // take turns there). Past those megabytes (a table of long chains of many lengths) a
    // numbering is built for its row alone.
    constexpr std::size_t kept_bytes_bound = 8u << 20;
    const auto bytes = [](const kept& k) { return k.numbering ? k.numbering->size() * sizeof(brookn) : 0; };
    // Chain and count together pick the place: chain 'A' (65) with 300 residues gives 300 + 2015 =
    // 2315, place 267 of 1024. Different plans can meet there, so both fields are compared before
    // a hit.
    const std::size_t at = (static_cast<std::size_t>(std::max(plan.count, 0)) + 31u * plan.chain) % places_.size();
    {
        std::lock_guard lock(m_);
        if (places_[at].count == plan.count && places_[at].chain == plan.chain) return places_[at].numbering;
    }
    // Two threads may build the same numbering at once; the later one replaces the earlier in its
    // place, and both results stay valid.
    auto numbering = std::make_shared<const std::vector<brookn>>(sequential_numbering(plan).numbering);  // unlocked
    const std::size_t size = numbering->size() * sizeof(brookn);
    std::lock_guard lock(m_);
    kept& k = places_[at];
    // The bytes of the numbering being displaced are taken off before the bound is tested. When
    // the new one does not fit, the place keeps its old entry and the caller alone holds the
    // result.
    if (kept_bytes_ - bytes(k) + size > kept_bytes_bound) return numbering;
    kept_bytes_ = kept_bytes_ - bytes(k) + size;
    k = {plan.chain, plan.count, numbering};
    return numbering;
}

std::shared_ptr<const std::vector<brookn>> shared_sequential_numbering(const sequential_plan& plan,
                                                                       sequential_records* records) {
    if (records) return records->get(plan);
    return std::make_shared<const std::vector<brookn>>(sequential_numbering(plan).numbering);
}

}  // namespace voral::batch
