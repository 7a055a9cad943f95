/*
 * Checks a chain's domain assignments and reports the first offending place as indices, or nullopt
 * when there is none. The functions keep no state between calls and change none of their
 * arguments. The reversed-segment check differs from the others in needing boundaries already
 * mapped to positions, with the list of segments that failed to map.
 */
#include "assignment_checks.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "voral/boundary_map.h"
#include "voral/text_util.h"

namespace voral::batch {

std::optional<repeated_id> find_duplicate_ids(const std::vector<domain_loc>& domains) {
    // A chain's few domains are compared pair by pair: no table to build for each input.
    constexpr std::size_t few = 32;
    if (domains.size() <= few) {
        for (std::size_t i = 0; i < domains.size(); ++i)
            for (std::size_t j = i + 1; j < domains.size(); ++j)
                if (domains[i].id == domains[j].id) return repeated_id{static_cast<int>(i), static_cast<int>(j)};
        return std::nullopt;
    }
    // The keys are views of the ids inside domains, so no id is copied; domains must stay
    // unchanged while the map lives.
    std::unordered_map<std::string_view, int> first;
    std::optional<repeated_id> found;
    for (int k = 0; k < static_cast<int>(domains.size()); ++k) {
        auto [it, fresh] = first.emplace(domains[static_cast<std::size_t>(k)].id, k);
        // The smallest first index wins, as in the pairwise loop: ids x, y, y, x give {1, 2} at k
        // = 2, then {0, 3} replaces it. The strict < keeps the nearest copy when an id comes a
        // third time.
        if (!fresh && (!found || it->second < found->first)) found = repeated_id{it->second, k};
    }
    return found;
}

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), ltou);
    return s;
}

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Only for letters: anything below 'a' is taken as upper case, so callers test is_letter first.
char other_case(unsigned char c) {
    return c >= 'a' ? static_cast<char>(ltou(static_cast<char>(c))) : utol(static_cast<char>(c));
}

}  // namespace

std::optional<int> find_other_protein(const std::vector<domain_loc>& domains, const std::string& code) {
    const std::string wanted = upper(code);
    for (std::size_t k = 0; k < domains.size(); ++k)
        if (upper(pdb_code(domains[k].id)) != wanted) return static_cast<int>(k);
    return std::nullopt;
}

std::optional<case_clash> find_case_clash(const std::vector<domain_loc>& domains, std::span<const brookn> numbering) {
    std::array<bool, 256> chain{};
    for (const brookn& b : numbering) chain[b.cid] = true;
    for (std::size_t j = 0; j < domains.size(); ++j) {
        const domain_loc& d = domains[j];
        for (std::size_t k = 0; k < static_cast<std::size_t>(d.nobj); ++k) {
            if (d.type[k] == SEG_ALL) continue;
            for (const unsigned char c : {d.start[k].cid, d.end[k].cid}) {
                if (!is_letter(c)) continue;  // a blank chain, nearly every table's
                const auto o = static_cast<unsigned char>(other_case(c));
                // Reported even if the numbering also holds c itself; chain[c] then sets
                // both_cases. Boundary 'a' against a numbering with only 'A' gives 'a', 'A',
                // false.
                if (chain[o])
                    return case_clash{static_cast<int>(j), static_cast<char>(c), static_cast<char>(o), chain[c]};
            }
        }
    }
    return std::nullopt;
}

std::optional<segment_ref> find_reversed_segment(const std::vector<domain_loc>& mapped,
                                                 const std::vector<segment_ref>& unmatched) {
    for (std::size_t j = 0; j < mapped.size(); ++j) {
        const domain_loc& d = mapped[j];
        for (std::size_t k = 0; k < static_cast<std::size_t>(d.nobj); ++k) {
            const segment_ref at{static_cast<int>(j), static_cast<int>(k)};
            // Equal positions pass, being a segment of one residue. Unmatched segments are skipped
            // because their n values are not both positions.
            if (d.type[k] == SEG_RANGE && d.end[k].n < d.start[k].n &&
                std::find(unmatched.begin(), unmatched.end(), at) == unmatched.end())
                return at;
        }
    }
    return std::nullopt;
}

}  // namespace voral::batch
