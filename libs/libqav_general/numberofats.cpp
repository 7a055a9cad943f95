// Residue sizes in atoms.

#include <array>
#include <utility>

#include "voral/pdb_readers.h"

namespace voral {

// Matching is case-sensitive and uses at most the first three characters. A listed residue gives
// its table value plus one, so ALA gives 5 + 1 = 6 and UNK 31; an unlisted name gives 50.
int numberofats(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 24> kAtoms{{
        {"ALA", 5}, {"ARG", 11}, {"ASN", 8}, {"ASP", 8},  {"CYS", 6},  {"GLN", 9},
        {"GLU", 9}, {"GLY", 4},  {"HIS", 10}, {"ILE", 8}, {"LEU", 8},  {"LYS", 9},
        {"MET", 8}, {"PHE", 11}, {"PRO", 7}, {"SER", 6},  {"THR", 7},  {"TRP", 14},
        {"TYR", 12}, {"VAL", 7}, {"ASX", 8}, {"GLX", 9},  {"UNK", 30}, {"CYH", 10},
    }};
    const std::string_view head = name.substr(0, 3);
    for (const auto& [res, atoms] : kAtoms)
        if (res == head) return atoms + 1;
    return 50;
}

}  // namespace voral
