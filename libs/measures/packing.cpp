// Packing density's counts (packing.h), decided residue pair by residue pair rather than
// atom by atom. Each residue has a box, the bounds of its atoms' coordinates. A residue
// can touch a centre only if its box meets the centre's box widened by the cutoff (and a
// slack), and an atom can touch a residue only if it lies in that residue's widened box:
// bounds that provably hold every pair the exact test accepts (see widened). The pairs
// left are tested atom by atom, exactly as the rule says, and a pair of two centres is
// decided once, for both. Residues are found in a grid of cells by their boxes' low
// corners. The filters are compares gathered without a branch: on this data a branch
// the coordinates decide is mispredicted often enough to cost more than the work saved
// (the same filters as branches, each pair tested up to its first atoms within the
// cutoff, took 1.8 times as long). Tested against every candidate's atoms in one list,
// the centre's atoms were no faster and the reading after it slower.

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

// Added to the cutoff where a box is widened: far above any rounding of the sums made
// with it (the differences the test accepts are at most 5 Å).
constexpr double slack = 1e-6;

// The grid's cells (Å): smaller, a centre visits more runs of cells, each ending in a
// mispredicted branch; larger, more residues it cannot meet. 10 to 16 Å measured alike,
// 5 Å 13% slower.
constexpr double cell_side = 13;

// dx·dx + dy·dy + dz·dz, in the order the rule sums them.
double squared_sum(double dx, double dy, double dz) { return dx * dx + dy * dy + dz * dz; }

struct box {
    double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};
};

// The gap between two boxes, squared as the exact test squares a distance. For v in one
// and w in the other, the gap along an axis is never above |v − w| as computed (lo − v ≤
// w − v, an order rounding keeps), so nor is the sum above the test's.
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
    std::vector<box> boxes;      // residue i's; empty (lo above hi) where it has no atom
    std::vector<char> centre;    // whether residue i is a centre
    std::size_t most_atoms = 0;  // of a residue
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
    for (std::size_t i = 0; i < residues.size(); ++i)
        p.most_atoms = std::max<std::size_t>(p.most_atoms, p.first[i + 1] - p.first[i]);
    return p;
}

bool has_atoms(const packed_atoms& p, std::uint32_t r) { return p.first[r] < p.first[r + 1]; }

// A box widened by the cutoff and a slack far above any rounding of the sums. If the
// exact test accepts v and w, w in [lo, hi], then |v − w| ≤ 5 + a rounding, so v lies
// above lo − (5 + slack) and below hi + (5 + slack); a double above a number is above
// its rounding too, so v lies within the widened box as computed.
struct widened {
    double lo[3], hi[3];
    explicit widened(const box& b) {
        for (int d = 0; d < 3; ++d) {
            lo[d] = b.lo[d] - (cutoff + slack);
            hi[d] = b.hi[d] + (cutoff + slack);
        }
    }
    // Compares only, which the compiler makes without a branch.
    bool holds(double x, double y, double z) const {
        return (x >= lo[0]) & (x <= hi[0]) & (y >= lo[1]) & (y <= hi[1]) & (z >= lo[2]) & (z <= hi[2]);
    }
};

// Whether an atom of residue r lies within the cutoff of an atom of residue s. The atoms
// of the larger are sifted by the smaller's widened box, and each left is tested against
// all the smaller's atoms, counting those within the cutoff rather than stopping at the
// first (as fast here, with fewer branches).
bool touch(const packed_atoms& p, std::uint32_t r, std::uint32_t s, std::vector<std::uint32_t>& sifted) {
    if (p.first[r + 1] - p.first[r] < p.first[s + 1] - p.first[s]) std::swap(r, s);
    const widened b(p.boxes[s]);
    const double* const x = p.x.data();
    const double* const y = p.y.data();
    const double* const z = p.z.data();
    std::uint32_t* const left = sifted.data();
    std::size_t n = 0;
    for (std::uint32_t i = p.first[r]; i < p.first[r + 1]; ++i) {
        left[n] = i;
        n += static_cast<std::size_t>(b.holds(x[i], y[i], z[i]));
    }
    const std::uint32_t s_from = p.first[s], s_to = p.first[s + 1];
    for (std::size_t t = 0; t < n; ++t) {
        const double ax = x[left[t]], ay = y[left[t]], az = z[left[t]];
        std::uint32_t within = 0;
        for (std::uint32_t k = s_from; k < s_to; ++k)
            within += static_cast<std::uint32_t>(squared_sum(ax - x[k], ay - y[k], az - z[k]) <= cutoff_squared);
        if (within != 0) return true;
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
    std::vector<std::uint32_t> order;  // the slot's residue if a centre, else above any: see meet_run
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

// Room for the residues a centre may meet in a run of slots, and for a residue's atoms.
struct scratch {
    std::vector<std::uint32_t> near;
    std::vector<std::uint32_t> sifted;
};

// Counts a contact for centre r and, if a centre, for residue s when they touch.
void meet(const packed_atoms& p, std::uint32_t r, std::uint32_t s, scratch& room, std::vector<int>& counts) {
    if (!touch(p, r, s, room.sifted)) return;
    ++counts[r];
    if (p.centre[s]) ++counts[s];
}

// Adds to near[found...] the residues of grid slots [from, to) whose boxes meet centre r's
// widened box, but for itself and the centres before it, which met it (order above r),
// without a branch: most do not. Gives the new count.
std::size_t gather_run(const residue_grid& g, std::uint32_t r, const widened& b, std::uint32_t from, std::uint32_t to,
                       std::uint32_t* near, std::size_t found) {
    // A box lies wholly beyond r's widened box along an axis only if none of its atoms
    // lies in it, hence none within the cutoff of one of r's.
    for (std::uint32_t k = from; k < to; ++k) {
        const bool near_x = (g.lo[0][k] <= b.hi[0]) & (g.hi[0][k] >= b.lo[0]);
        const bool near_y = (g.lo[1][k] <= b.hi[1]) & (g.hi[1][k] >= b.lo[1]);
        const bool near_z = (g.lo[2][k] <= b.hi[2]) & (g.hi[2][k] >= b.lo[2]);
        near[found] = g.residue[k];
        found += static_cast<std::size_t>((g.order[k] > r) & near_x & near_y & near_z);
    }
    return found;
}

// The residues of grid g whose boxes may meet centre r's widened box, into near: those
// whose low corner lies from reach + the cutoff below its low corner to the cutoff above
// its high corner, in the cells of that span (widened by the slack, as widened is).
std::size_t gather_grid(const packed_atoms& p, const residue_grid& g, std::uint32_t r, std::uint32_t* near) {
    const box& b = p.boxes[r];
    std::size_t from[3], to[3];
    for (int d = 0; d < 3; ++d) {
        from[d] = g.cell_along(d, b.lo[d] - (g.reach + cutoff + slack));
        to[d] = g.cell_along(d, b.hi[d] + (cutoff + slack));
    }
    const widened w(b);
    std::size_t found = 0;
    for (std::size_t i = from[0]; i <= to[0]; ++i)
        for (std::size_t j = from[1]; j <= to[1]; ++j) {
            const std::size_t column = (i * g.n[1] + j) * g.n[2];
            found = gather_run(g, r, w, g.first[column + from[2]], g.first[column + to[2] + 1], near, found);
        }
    return found;
}

// Meets centre r with every residue that may touch it: those the grid gives, all in one
// list (one loop, whose end is one mispredicted branch), and the wide ones.
void count_centre(const packed_atoms& p, const sorted_residues& sorted, std::uint32_t r, scratch& room,
                  std::vector<int>& counts) {
    const std::size_t found = gather_grid(p, sorted.grid, r, room.near.data());
    for (std::size_t k = 0; k < found; ++k) meet(p, r, room.near[k], room, counts);
    for (const std::uint32_t s : sorted.wide)
        if ((!p.centre[s] || s > r) && gap_squared(p.boxes[r], p.boxes[s]) <= cutoff_squared)
            meet(p, r, s, room, counts);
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
    scratch room{std::vector<std::uint32_t>(residues.size()), std::vector<std::uint32_t>(p.most_atoms)};
    for (std::uint32_t r = 0; r < residues.size(); ++r) {
        if (!p.centre[r] || !has_atoms(p, r)) continue;
        ++counts[r];  // itself
        count_centre(p, sorted, r, room, counts);
    }
    std::vector<int> out;
    for (std::size_t r = 0; r < residues.size(); ++r)
        if (p.centre[r]) out.push_back(counts[r]);
    return out;
}

}  // namespace voral::detail
