// Secondary-structure elements of a domain, counted in its chain's DSSP table.

#include <optional>

#include "voral/detail/segment_ends.h"
#include "voral/measures.h"

namespace voral {

namespace {

// A linear scan that gives the first matching row. Break rows are skipped, so an index returned
// here is always a residue's.
std::optional<std::size_t> dssp_index(const dssp_table& dssp, const brookn& r) {
    for (std::size_t i = 0; i < dssp.numbering.size(); ++i)
        if (!dssp.is_break[i] && detail::names_residue(r, dssp.numbering[i])) return i;
    return std::nullopt;
}

bool helix_code(char c) { return c == 'H' || c == 'G' || c == 'I'; }

}  // namespace

// One range segment whose end is missing, or comes before its start, voids the whole result,
// including counts already made for earlier segments.
std::optional<dssp_elements> count_dssp_elements(const dssp_table& dssp, const domain_loc& domain) {
    dssp_elements out;
    for (std::size_t k = 0; k < static_cast<std::size_t>(domain.nobj); ++k) {
        std::size_t first = 0;
        std::size_t last = dssp.numbering.size();
        if (domain.type[k] == SEG_RANGE) {
            const auto s = dssp_index(dssp, domain.start[k]);
            const auto e = dssp_index(dssp, domain.end[k]);
            if (!s || !e || *e < *s) return std::nullopt;
            first = *s;
            last = *e + 1;
        }
        // Reset for each segment, so a helix that continues from one segment into the next counts
        // in both.
        char run = ' ';  // the code of the run the residue before is in, ' ' for none
        for (std::size_t i = first; i < last; ++i) {
            const char c = dssp.is_break[i] ? ' ' : dssp.ss[i];
            // An element counts where its code begins: HHHGG gives two helices, and H, a break, H
            // also two.
            if (c != run) {
                if (helix_code(c)) ++out.helices;
                if (c == 'E') ++out.strands;
            }
            run = c;
        }
    }
    return out;
}

}  // namespace voral
