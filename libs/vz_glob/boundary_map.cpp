#include "voral/boundary_map.h"

#include <algorithm>
#include <cstdint>

namespace voral {

std::string pdb_code(std::string_view id) {
    std::string_view stem = id.substr(0, id.find('-'));
    return std::string(stem.substr(0, 4));
}

namespace {

// One key per residue number: the three fields that make two numbers equal.
std::uint64_t key(const brookn& b) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(b.n)) << 16 |
           static_cast<std::uint64_t>(b.cid) << 8 | b.in;
}

// The position of the first entry equal to b, or -1. Boundaries are few beside the
// numbering's residues, so a scan per boundary beats building an index of every residue
// (which, as a hash of nodes, cost most of a screen); many boundaries get a sorted index.
class first_positions {
public:
    first_positions(const std::vector<brookn>& numbering, std::size_t boundaries)
        : numbering_(numbering), indexed_(boundaries > scan_limit) {
        if (!indexed_) return;
        index_.reserve(numbering.size());
        for (std::size_t l = 0; l < numbering.size(); ++l) index_.push_back({key(numbering[l]), static_cast<int>(l)});
        // Stable: of equal keys the first position stays first, the one a scan finds.
        std::stable_sort(index_.begin(), index_.end(), [](const entry& a, const entry& b) { return a.key < b.key; });
    }

    int find(const brookn& b) const {
        const std::uint64_t wanted = key(b);
        if (!indexed_) {
            for (std::size_t l = 0; l < numbering_.size(); ++l)
                if (key(numbering_[l]) == wanted) return static_cast<int>(l);
            return -1;
        }
        const auto at = std::lower_bound(index_.begin(), index_.end(), wanted,
                                         [](const entry& e, std::uint64_t k) { return e.key < k; });
        return at != index_.end() && at->key == wanted ? at->position : -1;
    }

private:
    struct entry {
        std::uint64_t key;
        int position;
    };
    static constexpr std::size_t scan_limit = 64;
    const std::vector<brookn>& numbering_;
    bool indexed_;
    std::vector<entry> index_;
};

}  // namespace

namespace {

// out null: no report.
std::vector<segment_ref> map_reporting(std::vector<domain_loc>& domain, const std::vector<brookn>& dssp_bn,
                                       std::FILE* out) {
    std::size_t boundaries = 0;
    for (const domain_loc& d : domain) boundaries += 2 * static_cast<std::size_t>(std::max(d.nobj, 0));
    // A number repeated in the table (same chain and insertion code) maps to its first
    // occurrence.
    const first_positions first(dssp_bn, boundaries);

    std::vector<segment_ref> unmatched;
    for (std::size_t j = 0; j < domain.size(); ++j) {
        domain_loc& d = domain[j];
        for (int k = 0; k < d.nobj; ++k) {
            const int s = first.find(d.start[k]);
            const int e = first.find(d.end[k]);
            // An unmatched boundary keeps its residue number.
            if (s >= 0) d.start[k].n = s;
            if (e >= 0) d.end[k].n = e;
            if (s < 0 || e < 0) {
                if (out) std::fputs("ERROR not matched\n", out);
                unmatched.push_back({static_cast<int>(j), k});
            }
        }
    }
    return unmatched;
}

}  // namespace

std::vector<segment_ref> map_boundaries(std::vector<domain_loc>& domain,
                                        const std::vector<brookn>& dssp_bn) {
    return map_reporting(domain, dssp_bn, nullptr);
}

std::vector<segment_ref> map_boundaries(std::vector<domain_loc>& domain,
                                        const std::vector<brookn>& dssp_bn,
                                        std::FILE* out) {
    return map_reporting(domain, dssp_bn, out);
}

}  // namespace voral
