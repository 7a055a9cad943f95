#include "voral/boundary_map.h"

namespace voral {

std::string pdb_code(std::string_view id) {
    std::string_view stem = id.substr(0, id.find('-'));
    return std::string(stem.substr(0, 4));
}

std::vector<std::pair<int, int>> map_boundaries(std::vector<domain_loc>& domain,
                                                const std::vector<brookn>& dssp_bn,
                                                std::FILE* out) {
    std::vector<std::pair<int, int>> unmatched;
    const int num_atoms = static_cast<int>(dssp_bn.size());
    for (std::size_t j = 0; j < domain.size(); ++j) {
        domain_loc& d = domain[j];
        for (int k = 0; k < d.nobj; ++k) {
            const brookn start = d.start[k];
            const brookn end = d.end[k];
            bool start_found = false;
            bool end_found = false;
            int matches = 0;
            // The first equal entry wins: a number repeated in the table (same chain and
            // insertion code) maps to its first occurrence.
            for (int l = 0; l < num_atoms && !(start_found && end_found); ++l) {
                if (!start_found && start == dssp_bn[l]) {
                    d.start[k].n = l;
                    start_found = true;
                    ++matches;
                }
                if (!end_found && end == dssp_bn[l]) {
                    d.end[k].n = l;
                    end_found = true;
                    ++matches;
                }
            }
            if (matches != 2) {
                std::fputs("ERROR not matched\n", out);
                unmatched.emplace_back(static_cast<int>(j), k);
            }
        }
    }
    return unmatched;
}

}  // namespace voral
