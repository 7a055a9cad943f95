// A domain cut into secondary-structure elements (or into its segments), each with its
// residues, mass and mass-weighted centre.
#include <algorithm>
#include <cstdio>

#include "voral/qav_aadat.h"
#include "voral/qav_vector.h"
#include "voral/secondary_structure.h"

namespace voral {

namespace {

int residue_mass(char letter) {
    // A letter without an entry in the table weighs nothing.
    auto i = aadat_index(letter);
    return i ? QAV_AA_MASS[static_cast<std::size_t>(*i)] : 0;
}

// Residues the domain holds in all of aa, numb and coords.
std::size_t residues_held(const domain_loc& domain) {
    return std::min({domain.aa.size(), domain.numb.size(), domain.coords.size()});
}

void take_residue(sec_element& el, const domain_loc& domain, std::size_t p) {
    el.aa.push_back(domain.aa[p]);
    el.numb.push_back(domain.numb[p]);
    el.coords.push_back(domain.coords[p]);
    el.mass += residue_mass(domain.aa[p]);
}

void finish_element(sec_element& el, int number, std::FILE* out) {
    float total = 0.0f;
    el.cofm = QAV_c_of_m_pep(el.coords, el.aa, 1, total);
    el.len = static_cast<int>(el.aa.size());
    // An element without residues has no first or last residue to name.
    const brookn none{0, ' ', ' '};
    const brookn& a = el.numb.empty() ? none : el.numb.front();
    const brookn& b = el.numb.empty() ? none : el.numb.back();
    std::fprintf(out,
                 "Sec struc %4d, from %c %4d %c to %c %4d %c, %4d residues, %c, M= %8d, AA = %s, "
                 "COFM: ",
                 number, a.cid, a.n, a.in, b.cid, b.n, b.in, el.len, el.type, el.mass,
                 el.aa.c_str());
    std::fprintf(out, "%8d %8d %8d\n", el.cofm[0], el.cofm[1], el.cofm[2]);
}

// One element per run of H or B; next_gap counts the other states up to the next run.
std::vector<sec_element> elements_from_states(const domain_loc& domain, std::FILE* out) {
    std::vector<sec_element> elements;
    // Positions of sec beyond the residues the record holds have no residue to take.
    const std::size_t n = std::min(domain.sec.size(), residues_held(domain));
    int gap = 0;
    std::size_t p = 0;
    while (p < n) {
        const char state = domain.sec[p];
        if (state != 'H' && state != 'B') {
            ++gap;
            ++p;
            continue;
        }
        if (!elements.empty()) elements.back().next_gap = gap;
        gap = 0;
        sec_element el;
        el.type = state;
        for (; p < n && domain.sec[p] == state; ++p) take_residue(el, domain, p);
        finish_element(el, static_cast<int>(elements.size()) + 1, out);
        elements.push_back(std::move(el));
    }
    return elements;
}

// One element per segment, typed by the state at the segment's middle.
std::vector<sec_element> elements_from_segments(const domain_loc& domain, std::FILE* out) {
    std::vector<sec_element> elements;
    const std::size_t held = residues_held(domain);
    const int segments = std::min(domain.nobj, static_cast<int>(domain.length.size()));
    std::size_t offset = 0;
    for (int s = 0; s < segments; ++s) {
        const int n = std::max(domain.length[static_cast<std::size_t>(s)], 0);
        sec_element el;
        const auto middle = offset + static_cast<std::size_t>(static_cast<float>(n) / 2.0f);
        // A segment that runs past the record's residues keeps the residues it has; a
        // middle beyond the state string is typed blank.
        el.type = middle < domain.sec.size() ? domain.sec[middle] : ' ';
        for (std::size_t p = offset; p < offset + static_cast<std::size_t>(n) && p < held; ++p)
            take_residue(el, domain, p);
        finish_element(el, static_cast<int>(elements.size()) + 1, out);
        elements.push_back(std::move(el));
        offset += static_cast<std::size_t>(n);
    }
    return elements;
}

}  // namespace

std::vector<sec_element> QAV_secdef(const domain_loc& domain, int mode, std::FILE* out) {
    return mode == 0 ? elements_from_states(domain, out) : elements_from_segments(domain, out);
}

}  // namespace voral
