// The measures of a domain over one structure chain, each as TED's pipeline defines it,
// and the library's compactness of its Cα atoms.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "voral/globularity.h"
#include "voral/measures.h"
#include "voral/residue_codes.h"
#include "cell_index.h"
#include "packing.h"
#include "voral/detail/segment_ends.h"

namespace voral {

namespace {

bool is_hydrogen(const atom_record& a) { return a.element == "H" || a.element == "D"; }

bool is_alpha_carbon(const atom_record& a) { return a.name == "CA" && a.element == "C"; }

std::optional<double> atomic_mass(const short_name<2>& element) {
    if (element == "C") return 12.0107;
    if (element == "N") return 14.0067;
    if (element == "O") return 15.9994;
    if (element == "S") return 32.065;
    return std::nullopt;
}

double round3(double x) { return std::rint(x * 1000) / 1000; }

void add_remark(std::string& remark, const std::string& text) {
    if (!remark.empty()) remark += "; ";
    remark += text;
}

std::string residue_text(const brookn& r) {
    std::string s = std::to_string(r.n);
    if (r.in != ' ' && r.in != '_') s += static_cast<char>(r.in);
    return s;
}

std::optional<std::size_t> residue_index(const chain_atoms& chain, const brookn& r) {
    for (std::size_t i = 0; i < chain.residues.size(); ++i)
        if (detail::names_residue(r, chain.residues[i].id)) return i;
    return std::nullopt;
}

// The chain's residues of one segment, in chain order: from its start residue to its end
// residue, or where the chain lacks either, those whose number lies between theirs.
std::vector<std::size_t> segment_residues(const chain_atoms& chain, const domain_loc& domain, std::size_t k,
                                          std::string& remark) {
    std::vector<std::size_t> out;
    if (domain.type[k] != SEG_RANGE) {
        for (std::size_t i = 0; i < chain.residues.size(); ++i) out.push_back(i);
        return out;
    }
    const brookn& start = domain.start[k];
    const brookn& end = domain.end[k];
    const auto first = residue_index(chain, start);
    const auto last = residue_index(chain, end);
    if (first && last && *first <= *last) {
        for (std::size_t i = *first; i <= *last; ++i) out.push_back(i);
        return out;
    }
    for (std::size_t i = 0; i < chain.residues.size(); ++i)
        if (chain.residues[i].id.n >= start.n && chain.residues[i].id.n <= end.n) out.push_back(i);
    const std::string range = residue_text(start) + "-" + residue_text(end);
    if (first && last)
        add_remark(remark, "segment " + range + " ends before it starts in " + chain.file + "; taken by number");
    else
        add_remark(remark, "segment " + range + ": residue " + residue_text(first ? end : start) + " is not in " +
                               chain.file + "; taken by number");
    return out;
}

struct domain_residues {
    std::vector<std::size_t> in_order;    // chain order, each residue once
    std::vector<std::size_t> by_segment;  // segment by segment, as written
};

domain_residues residues_of(const chain_atoms& chain, const domain_loc& domain, std::string& remark) {
    domain_residues out;
    std::vector<bool> taken(chain.residues.size(), false);
    for (std::size_t k = 0; k < static_cast<std::size_t>(domain.nobj); ++k)
        for (const std::size_t i : segment_residues(chain, domain, k, remark)) {
            out.by_segment.push_back(i);
            taken[i] = true;
        }
    for (std::size_t i = 0; i < taken.size(); ++i)
        if (taken[i]) out.in_order.push_back(i);
    return out;
}

std::span<const atom_record> atoms_of(const chain_atoms& chain, std::size_t residue) {
    const atom_residue& r = chain.residues[residue];
    return std::span<const atom_record>(chain.atoms).subspan(r.first_atom, r.atom_count);
}

template <class Fn>
void for_each_atom(const chain_atoms& chain, const std::vector<std::size_t>& residues, Fn&& fn) {
    for (const std::size_t r : residues)
        for (const atom_record& a : atoms_of(chain, r)) fn(a);
}

// Mean over the domain's hydrophobic residues without altloc of the number of the domain's
// residues with an atom within 5 Å of one of theirs (themselves included).
std::optional<double> packing_density(const chain_atoms& chain, const std::vector<std::size_t>& residues) {
    const std::vector<int> counts = detail::packing_counts(chain, residues);
    if (counts.empty()) return std::nullopt;
    std::int64_t sum = 0;
    for (const int c : counts) sum += c;
    return round3(static_cast<double>(sum) / static_cast<double>(counts.size()));
}

// TED's normalised radius of gyration: the mass-weighted Rg of the heavy ATOM-record atoms
// against that of a sphere, whose radius TED takes as (3π/4)·V^(1/3) from the volume of
// the 5 Å voxels the domain's atoms fall in.
std::optional<double> normed_radius_gyration(const chain_atoms& chain, const std::vector<std::size_t>& residues,
                                             std::string& remark) {
    double M = 0, R = 0, Cx = 0, Cy = 0, Cz = 0;
    std::optional<std::string> massless;
    std::size_t atoms = 0;
    for (const std::size_t r : residues) atoms += chain.residues[r].atom_count;
    detail::cell_index voxels(atoms);
    for_each_atom(chain, residues, [&](const atom_record& a) {
        if (!a.kept) return;
        voxels.insert(detail::cell_key(std::trunc(a.x / 5), std::trunc(a.y / 5), std::trunc(a.z / 5)));
        if (a.hetatm || is_hydrogen(a)) return;
        const auto m = atomic_mass(a.element);
        if (!m) {
            if (!massless) massless = a.element;
            return;
        }
        M += *m;
        R += *m * (a.x * a.x + a.y * a.y + a.z * a.z);
        Cx += *m * a.x;
        Cy += *m * a.y;
        Cz += *m * a.z;
    });
    if (massless) {
        add_remark(remark, "no normed_radius_gyration: element " +
                               (massless->empty() ? std::string("(none)") : *massless) +
                               " has no mass in TED's table (C, N, O, S)");
        return std::nullopt;
    }
    if (M == 0) return std::nullopt;
    // Rounding can leave a spread of (nearly) one point a hair below zero.
    const double rg =
        std::sqrt(std::max(0.0, R / M - ((Cx / M) * (Cx / M) + (Cy / M) * (Cy / M) + (Cz / M) * (Cz / M))));
    const double V = 125.0 * static_cast<double>(voxels.size());
    const double r = std::cbrt(V) * 3 / 4 * std::numbers::pi;
    const double rg_sphere = std::sqrt(0.6 * r * r);
    return round3(rg / rg_sphere);
}

// The mean of the B-factors of the ATOM-record CA atoms, every location counted (b,
// gathered with the domain's sequence), summed in ascending order: the order on which
// TED's published ties fall.
std::optional<double> avg_plddt(std::vector<double>& b) {
    if (b.empty()) return std::nullopt;
    std::sort(b.begin(), b.end());
    double sum = 0;
    for (const double v : b) sum += v;
    return sum / static_cast<double>(b.size());
}

// QAV_a3to1 of a residue name, which reads its first three bytes only: looked up once a
// thread for each such head (a search of the classic table for every Cα was a tenth of
// the measures' instructions). The length is in the key, so that no head is taken for a
// shorter one.
char classic_code(std::string_view name) {
    const std::string_view head = name.substr(0, 3);
    std::uint32_t key = static_cast<std::uint32_t>(head.size()) << 24;
    for (std::size_t i = 0; i < head.size(); ++i) key |= std::uint32_t{static_cast<unsigned char>(head[i])} << (8 * i);
    struct known {
        std::uint32_t key = UINT32_MAX;  // no head's key: its length byte is at most 3
        char code = 0;
    };
    thread_local std::array<known, 64> memo;
    known& k = memo[(key * 0x9E3779B1U) >> 26];
    if (k.key != key) k = {key, QAV_a3to1(head)};
    return k.code;
}

// The classic compactness reads a domain's Cα atoms segment by segment: ATOM records
// named CA, the first location, no cap residue, coordinates as floats in thousandths.
void add_compactness(const chain_atoms& chain, const std::vector<std::size_t>& by_segment, domain_measures& m) {
    std::vector<icoord> ca;
    std::string aa;
    for (const std::size_t r : by_segment) {
        const atom_residue& res = chain.residues[r];
        if (res.name == "ACE" || res.name == "FOR") continue;
        for (const atom_record& a : atoms_of(chain, r)) {
            if (a.hetatm || a.name != "CA" || !(a.altloc == ' ' || a.altloc == 'A' || a.altloc == '1')) continue;
            const float scale = 1000.0f;
            ca.push_back({static_cast<int>(static_cast<float>(a.x) * scale),
                          static_cast<int>(static_cast<float>(a.y) * scale),
                          static_cast<int>(static_cast<float>(a.z) * scale)});
            aa += classic_code(res.name);
        }
    }
    if (ca.empty()) return;
    const compactness_measure c = ca_compactness(ca, aa);
    m.radius_gyration = c.rg;
    m.compactness = c.G;
}

}  // namespace

std::optional<bool> ted_globular(const domain_measures& m) {
    if (!m.packing_density || !m.normed_radius_gyration) return std::nullopt;
    return *m.packing_density >= ted_min_packing_density && *m.normed_radius_gyration < ted_max_normed_radius_gyration;
}

domain_measures measure_domain(const chain_atoms& chain, const domain_loc& domain, const dssp_table* dssp) {
    domain_measures m;
    m.num_segments = domain.nobj;
    for (std::size_t k = 0; k < static_cast<std::size_t>(domain.nobj); ++k)
        if (domain.type[k] == SEG_RANGE) m.nres_domain += domain.end[k].n - domain.start[k].n + 1;
    const domain_residues residues = residues_of(chain, domain, m.remark);
    // One walk over the domain's atoms for its sequence, its residues with a CA and the
    // B-factors of its CA atoms.
    std::string sequence;
    std::vector<double> ca_b_factors;
    for (const std::size_t r : residues.in_order) {
        const atom_residue& res = chain.residues[r];
        if (res.code != 0) sequence += res.code;
        bool has_ca = false;
        for (const atom_record& a : atoms_of(chain, r)) {
            if (!is_alpha_carbon(a)) continue;
            has_ca = true;
            if (!a.hetatm) ca_b_factors.push_back(a.b_factor);
        }
        if (has_ca) ++m.residues;
    }
    if (dssp) {
        if (const auto elements = count_dssp_elements(*dssp, domain)) {
            m.dssp_helices = elements->helices;
            m.dssp_strands = elements->strands;
        } else {
            add_remark(m.remark, "no DSSP counts: a segment's end is not in the DSSP numbering");
        }
    }
    if (residues.in_order.empty()) {
        add_remark(m.remark, "no residue of the domain is in " + chain.file);
        return m;
    }
    if (m.residues < m.nres_domain)
        add_remark(m.remark, std::to_string(m.nres_domain - m.residues) + " of its " + std::to_string(m.nres_domain) +
                                 " residues have no CA atom in " + chain.file + "; measured over those present");
    m.md5_domain = md5_hex(sequence);
    m.packing_density = packing_density(chain, residues.in_order);
    m.normed_radius_gyration = normed_radius_gyration(chain, residues.in_order, m.remark);
    m.avg_plddt = avg_plddt(ca_b_factors);
    add_compactness(chain, residues.by_segment, m);
    return m;
}

std::vector<domain_measures> measure_domains(const chain_atoms& chain, const std::vector<domain_loc>& domains,
                                             const dssp_table* dssp) {
    std::vector<domain_measures> out;
    out.reserve(domains.size());
    for (const domain_loc& d : domains) out.push_back(measure_domain(chain, d, dssp));
    return out;
}

}  // namespace voral
