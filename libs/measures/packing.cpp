// Packing density's counts (packing.h), decided residue pair by residue pair rather than
// atom by atom. Two residues can touch only if their boxes (the bounds of their atoms'
// coordinates) lie within the cutoff, and an atom can touch a residue only if it lies
// within the cutoff of the residue's box. Both bounds are computed as the exact test
// computes a distance: per axis a difference of doubles, squared, summed in the same
// order. Rounding is monotone, so a bound never exceeds the distance that test computes
// for any pair of atoms in the boxes, and no pair it accepts is skipped. The pairs left
// are tested atom by atom, stopping at the first within the cutoff; a pair of two centres
// is decided once, for both.

#include "packing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace voral::detail {

namespace {

constexpr double cutoff = 5.0;
constexpr double cutoff_squared = cutoff * cutoff;

// A residue wider than this along an axis (a ligand, or a residue with a stray atom) is
// left out of the grid, whose cells it would widen, and met by every centre instead.
constexpr double wide_extent = 15.0;

constexpr double slack = 1e-6;

// The grid's cells (Å): smaller, a centre visits more of them; larger, more residues it
// cannot meet.
constexpr double cell_side = 5;

// dx·dx + dy·dy + dz·dz, in the order the rule sums them.
double squared_sum(double dx, double dy, double dz) { return dx * dx + dy * dy + dz * dz; }

// How far v lies outside [lo, hi], or 0. For any w in [lo, hi], lo − v ≤ w − v and
// v − hi ≤ v − w, orders that rounding keeps: never above |v − w| as computed.
double outside(double v, double lo, double hi) { return std::max(0.0, std::max(lo - v, v - hi)); }

struct box {
    double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};
};

// The gap between two boxes, as the squared distance the exact test would compute at best.
double gap_squared(const box& a, const box& b) {
    double g[3];
    for (int d = 0; d < 3; ++d) g[d] = std::max(0.0, std::max(b.lo[d] - a.hi[d], a.lo[d] - b.hi[d]));
    return squared_sum(g[0], g[1], g[2]);
}

// The domain's kept atoms with finite coordinates (no other is within the cutoff of any
// atom), residue by residue: residue i's are x[first[i], first[i + 1]) and so on.
struct packed_atoms {
    std::vector<double> x, y, z;
    std::vector<std::uint32_t> first;
    std::vector<box> boxes;    // residue i's; empty (lo above hi) where it has no atom
    std::vector<char> centre;  // whether residue i is a centre
};

packed_atoms packed_atoms_of(const chain_atoms& chain, const std::vector<std::size_t>& residues) {
    packed_atoms p;
    p.boxes.resize(residues.size());
    p.centre.resize(residues.size());
    p.first.reserve(residues.size() + 1);
    std::size_t atoms = 0;
    for (const std::size_t r : residues) atoms += chain.residues[r].atom_count;
    p.x.reserve(atoms);
    p.y.reserve(atoms);
    p.z.reserve(atoms);
    for (std::size_t i = 0; i < residues.size(); ++i) {
        const atom_residue& r = chain.residues[residues[i]];
        p.centre[i] = packing_centre(r);
        p.first.push_back(static_cast<std::uint32_t>(p.x.size()));
        box& b = p.boxes[i];
        for (std::size_t k = r.first_atom; k < r.first_atom + r.atom_count; ++k) {
            const atom_record& a = chain.atoms[k];
            if (!a.kept || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) continue;
            const double v[3] = {a.x, a.y, a.z};
            for (int d = 0; d < 3; ++d) {
                b.lo[d] = std::min(b.lo[d], v[d]);
                b.hi[d] = std::max(b.hi[d], v[d]);
            }
            p.x.push_back(a.x);
            p.y.push_back(a.y);
            p.z.push_back(a.z);
        }
    }
    p.first.push_back(static_cast<std::uint32_t>(p.x.size()));
    return p;
}

bool has_atoms(const packed_atoms& p, std::uint32_t r) { return p.first[r] < p.first[r + 1]; }

// Whether an atom of residue r lies within the cutoff of an atom of residue s. The atoms
// of the larger are sifted by the smaller's box, and those left tested against its atoms.
bool touch(const packed_atoms& p, std::uint32_t r, std::uint32_t s) {
    if (p.first[r + 1] - p.first[r] < p.first[s + 1] - p.first[s]) std::swap(r, s);
    const box& near = p.boxes[s];
    const std::uint32_t s_from = p.first[s], s_to = p.first[s + 1];
    for (std::uint32_t i = p.first[r]; i < p.first[r + 1]; ++i) {
        const double ax = p.x[i], ay = p.y[i], az = p.z[i];
        if (squared_sum(outside(ax, near.lo[0], near.hi[0]), outside(ay, near.lo[1], near.hi[1]),
                        outside(az, near.lo[2], near.hi[2])) > cutoff_squared)
            continue;
        for (std::uint32_t k = s_from; k < s_to; ++k)
            if (squared_sum(ax - p.x[k], ay - p.y[k], az - p.z[k]) <= cutoff_squared) return true;
    }
    return false;
}

// The residues with atoms, but for the wide ones, in a box of cells by their boxes' low
// corners, z fastest, so that the cells of a column along z hold their residues in one
// run: cell (i, j, k)'s are the slots [first[c], first[c + 1]), c = (i·n[1] + j)·n[2] + k,
// each with its residue's box in arrays of their own. `reach` is the widest extent of a
// residue in the grid along an axis: a residue within the cutoff of a box has its low
// corner from reach + the cutoff below the box's low corner to the cutoff above its high
// corner.
struct residue_grid {
    double side = cell_side;
    double reach = 0;
    double low[3] = {0, 0, 0};  // the first cell's indices (whole numbers)
    std::size_t n[3] = {1, 1, 1};
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> residue;
    std::vector<std::uint32_t> order;  // the slot's residue if a centre, else above any: see meets
    std::vector<double> lo[3], hi[3];

    std::size_t cell_along(int axis, double v) const {
        const double i = std::floor(v / side) - low[axis];
        const std::size_t last = n[axis] - 1;
        return i <= 0 ? 0 : i >= static_cast<double>(last) ? last : static_cast<std::size_t>(i);
    }
    std::size_t cell_of(const box& b) const {
        return (cell_along(0, b.lo[0]) * n[1] + cell_along(1, b.lo[1])) * n[2] + cell_along(2, b.lo[2]);
    }
};

// At most this many cells for the residues the grid holds: past that (residues hundreds
// of Å apart), cells are made larger, still correct, which bounds the grid's memory.
std::size_t most_cells(std::size_t residues) { return 64 * residues + 4096; }

// Sizes the grid's cells over the low corners of the residues it will hold.
void size_cells(residue_grid& g, const packed_atoms& p, const std::vector<std::uint32_t>& held) {
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (std::size_t k = 0; k < held.size(); ++k)
        for (int d = 0; d < 3; ++d) {
            const double v = p.boxes[held[k]].lo[d];
            lo[d] = k == 0 ? v : std::min(lo[d], v);
            hi[d] = k == 0 ? v : std::max(hi[d], v);
        }
    for (;;) {
        double cells = 1;
        for (int d = 0; d < 3; ++d) cells *= std::floor(hi[d] / g.side) - std::floor(lo[d] / g.side) + 1;
        if (cells <= static_cast<double>(most_cells(held.size()))) break;
        g.side *= 2;
    }
    for (int d = 0; d < 3; ++d) {
        g.low[d] = std::floor(lo[d] / g.side);
        g.n[d] = static_cast<std::size_t>(std::floor(hi[d] / g.side) - g.low[d] + 1);
    }
}

// Fills the slots of the held residues, cell by cell.
void fill_slots(residue_grid& g, const packed_atoms& p, const std::vector<std::uint32_t>& held) {
    g.first.assign(g.n[0] * g.n[1] * g.n[2] + 1, 0);
    for (const std::uint32_t r : held) ++g.first[g.cell_of(p.boxes[r]) + 1];
    for (std::size_t c = 1; c < g.first.size(); ++c) g.first[c] += g.first[c - 1];
    std::vector<std::uint32_t> next(g.first.begin(), g.first.end() - 1);
    g.residue.resize(held.size());
    g.order.resize(held.size());
    for (int d = 0; d < 3; ++d) {
        g.lo[d].resize(held.size());
        g.hi[d].resize(held.size());
    }
    for (const std::uint32_t r : held) {
        const std::uint32_t k = next[g.cell_of(p.boxes[r])]++;
        g.residue[k] = r;
        g.order[k] = p.centre[r] ? r : UINT32_MAX;
        for (int d = 0; d < 3; ++d) {
            g.lo[d][k] = p.boxes[r].lo[d];
            g.hi[d][k] = p.boxes[r].hi[d];
        }
    }
}

// The residues with atoms in a grid, but for the wide ones, met by every centre.
struct sorted_residues {
    residue_grid grid;
    std::vector<std::uint32_t> wide;
};

sorted_residues sorted_residues_of(const packed_atoms& p) {
    sorted_residues out;
    std::vector<std::uint32_t> held;
    for (std::uint32_t r = 0; r < p.boxes.size(); ++r) {
        if (!has_atoms(p, r)) continue;
        const box& b = p.boxes[r];
        double extent = 0;
        for (int d = 0; d < 3; ++d) extent = std::max(extent, b.hi[d] - b.lo[d]);
        if (!(extent <= wide_extent)) {
            out.wide.push_back(r);
            continue;
        }
        out.grid.reach = std::max(out.grid.reach, extent);
        held.push_back(r);
    }
    size_cells(out.grid, p, held);
    fill_slots(out.grid, p, held);
    return out;
}

// Counts a contact for centre r and, if a centre, for residue s when they touch.
void meet(const packed_atoms& p, std::uint32_t r, std::uint32_t s, std::vector<int>& counts) {
    if (!touch(p, r, s)) return;
    ++counts[r];
    if (p.centre[s]) ++counts[s];
}

// Meets centre r with the residues of grid slots [from, to) whose boxes lie within the
// cutoff of its own but for itself and the centres before it, which met it. They are
// gathered without a branch (most are not), then met.
void meet_run(const packed_atoms& p, const residue_grid& g, std::uint32_t r, std::uint32_t from, std::uint32_t to,
              std::vector<std::uint32_t>& near, std::vector<int>& counts) {
    const box& b = p.boxes[r];
    std::uint32_t* const out = near.data();
    std::size_t found = 0;
    for (std::uint32_t k = from; k < to; ++k) {
        const double gx = std::max(0.0, std::max(g.lo[0][k] - b.hi[0], b.lo[0] - g.hi[0][k]));
        const double gy = std::max(0.0, std::max(g.lo[1][k] - b.hi[1], b.lo[1] - g.hi[1][k]));
        const double gz = std::max(0.0, std::max(g.lo[2][k] - b.hi[2], b.lo[2] - g.hi[2][k]));
        out[found] = g.residue[k];
        found += static_cast<std::size_t>((g.order[k] > r) & (squared_sum(gx, gy, gz) <= cutoff_squared));
    }
    for (std::size_t k = 0; k < found; ++k) meet(p, r, out[k], counts);
}

// Meets centre r with every residue of grid g whose box may lie within the cutoff of its
// own: those in the cells of its reach. The bounds are widened by a slack far above any
// rounding of their sums; a double above a bound is above its rounding too.
void meet_grid(const packed_atoms& p, const residue_grid& g, std::uint32_t r, std::vector<std::uint32_t>& near,
               std::vector<int>& counts) {
    const box& b = p.boxes[r];
    std::size_t from[3], to[3];
    for (int d = 0; d < 3; ++d) {
        from[d] = g.cell_along(d, b.lo[d] - (g.reach + cutoff + slack));
        to[d] = g.cell_along(d, b.hi[d] + (cutoff + slack));
    }
    for (std::size_t i = from[0]; i <= to[0]; ++i)
        for (std::size_t j = from[1]; j <= to[1]; ++j) {
            const std::size_t column = (i * g.n[1] + j) * g.n[2];
            meet_run(p, g, r, g.first[column + from[2]], g.first[column + to[2] + 1], near, counts);
        }
}

void count_centre(const packed_atoms& p, const sorted_residues& sorted, std::uint32_t r,
                  std::vector<std::uint32_t>& near, std::vector<int>& counts) {
    meet_grid(p, sorted.grid, r, near, counts);
    for (const std::uint32_t s : sorted.wide)
        if ((!p.centre[s] || s > r) && gap_squared(p.boxes[r], p.boxes[s]) <= cutoff_squared) meet(p, r, s, counts);
}

}  // namespace

bool packing_centre(const atom_residue& r) {
    static constexpr std::string_view names[] = {"GLY", "ALA", "LEU", "ILE", "VAL", "PRO", "PHE", "MET", "TRP"};
    return !r.has_altloc && std::find(std::begin(names), std::end(names), r.name) != std::end(names);
}

std::vector<int> packing_counts(const chain_atoms& chain, const std::vector<std::size_t>& residues) {
    const packed_atoms p = packed_atoms_of(chain, residues);
    const sorted_residues sorted = sorted_residues_of(p);
    std::vector<int> counts(residues.size(), 0);
    std::vector<std::uint32_t> near(residues.size());
    for (std::uint32_t r = 0; r < residues.size(); ++r) {
        if (!p.centre[r] || !has_atoms(p, r)) continue;
        ++counts[r];  // itself
        count_centre(p, sorted, r, near, counts);
    }
    std::vector<int> out;
    for (std::size_t r = 0; r < residues.size(); ++r)
        if (p.centre[r]) out.push_back(counts[r]);
    return out;
}

}  // namespace voral::detail
