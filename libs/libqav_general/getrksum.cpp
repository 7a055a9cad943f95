// Secondary-structure strings built from the HELIX and SHEET records of a PDB file.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "voral/detail/text_input.h"
#include "voral/secondary_structure.h"
#include "voral/text_util.h"

namespace voral {

namespace {

constexpr int kMaxResidue = 999;  // residue r is kept at index r - 1 of 1000 characters

// The token `index` tokens after the record name, or null when the line has fewer.
const char* token_after_name(const char* line, int index) {
    const char* pos = line;
    for (int i = 0; i < index && pos; ++i) pos = skiptononspace(pos, stdout);
    return pos && *pos ? pos : nullptr;
}

// The residue number at the start of a token, as "%d" reads it.
std::optional<long> residue_number(const char* token) {
    if (!token) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(token, &end, 10);
    if (end == token || errno == ERANGE) return std::nullopt;
    return value;
}

}  // namespace

std::string getrksum(std::FILE* in, int& nhelix, int& nstrand) {
    nhelix = 0;
    nstrand = 0;
    std::string sec(kMaxResidue, '-');
    int last = 0;
    int highest = 0;
    std::string line;
    while (detail::next_line(in, line)) {
        if (line.starts_with("REMARK")) continue;
        const bool sheet = line.starts_with("SHEET");
        const bool helix = line.starts_with("HELIX");
        if (!sheet && !helix) continue;
        // SHEET: strand, sheet, strands, name, first, name, last. HELIX: serial, helix,
        // name, first, name, last. The records carry no chain identifiers.
        const int first_at = sheet ? 5 : 4;
        auto first = residue_number(token_after_name(line.c_str(), first_at));
        std::optional<long> final;
        if (first) final = residue_number(token_after_name(line.c_str(), first_at + 2));
        // A record that gives no residue numbers, or numbers the string cannot hold, is
        // skipped so that nothing is written outside the 1000 residues.
        if (!first || !final) {
            std::printf("error: no residue numbers in secondary structure record, skipped: %s\n",
                        line.c_str());
            continue;
        }
        if (*first < 1 || *first > kMaxResidue || *final < 1 || *final > kMaxResidue) {
            std::printf("error: residue number outside 1 to 999 in secondary structure record, "
                        "skipped: %s\n", line.c_str());
            continue;
        }
        const int f = static_cast<int>(*first);
        const int l = static_cast<int>(*final);
        // Records are meant to come in residue order: a record that starts before the
        // previous one ended writes over it, and the gap fill can overwrite earlier ones.
        for (int r = last + 1; r < f; ++r) sec[static_cast<std::size_t>(r - 1)] = '-';
        for (int r = f; r <= l; ++r) sec[static_cast<std::size_t>(r - 1)] = sheet ? 'E' : 'H';
        highest = std::max({highest, f - 1, l});
        last = l;
        ++(sheet ? nstrand : nhelix);
    }
    sec.resize(static_cast<std::size_t>(highest));
    std::printf("sec is: %s\n", sec.c_str());
    return sec;
}

}  // namespace voral
