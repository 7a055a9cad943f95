#include "voral/boundary_map.h"

#include <cstdint>
#include <unordered_map>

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

}  // namespace

std::vector<std::pair<int, int>> map_boundaries(std::vector<domain_loc>& domain,
                                                const std::vector<brookn>& dssp_bn,
                                                std::FILE* out) {
    // The first equal entry wins: a number repeated in the table (same chain and
    // insertion code) maps to its first occurrence, which is the one the index keeps.
    std::unordered_map<std::uint64_t, int> first;
    first.reserve(dssp_bn.size());
    for (std::size_t l = 0; l < dssp_bn.size(); ++l)
        first.emplace(key(dssp_bn[l]), static_cast<int>(l));

    std::vector<std::pair<int, int>> unmatched;
    for (std::size_t j = 0; j < domain.size(); ++j) {
        domain_loc& d = domain[j];
        for (int k = 0; k < d.nobj; ++k) {
            const auto s = first.find(key(d.start[k]));
            const auto e = first.find(key(d.end[k]));
            // An unmatched boundary keeps its residue number.
            if (s != first.end()) d.start[k].n = s->second;
            if (e != first.end()) d.end[k].n = e->second;
            if (s == first.end() || e == first.end()) {
                std::fputs("ERROR not matched\n", out);
                unmatched.emplace_back(static_cast<int>(j), k);
            }
        }
    }
    return unmatched;
}

}  // namespace voral
