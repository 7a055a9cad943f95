// Packing density's counts against a plain reading of the rule over every pair of atoms,
// on random and hostile layouts: atoms exactly at and a rounding either side of 5 Å, wide
// residues and stray far atoms, one-atom residues, altlocs, atoms not kept, coordinates
// that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "packing.h"

namespace voral {
namespace {

// For each centre, the residues with a kept atom within 5 Å of one of its kept atoms, by
// trying every pair.
std::vector<int> reference_counts(const chain_atoms& c, const std::vector<std::size_t>& residues) {
    std::vector<int> out;
    for (const std::size_t r : residues) {
        const atom_residue& centre = c.residues[r];
        if (!detail::packing_centre(centre)) continue;
        int count = 0;
        for (const std::size_t s : residues) {
            bool near = false;
            const atom_residue& other = c.residues[s];
            for (std::size_t i = centre.first_atom; i < centre.first_atom + centre.atom_count && !near; ++i)
                for (std::size_t k = other.first_atom; k < other.first_atom + other.atom_count && !near; ++k) {
                    const atom_record &a = c.atoms[i], &b = c.atoms[k];
                    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
                    near = a.kept && b.kept && dx * dx + dy * dy + dz * dz <= 25;
                }
            count += near;
        }
        out.push_back(count);
    }
    return out;
}

struct layout {
    std::mt19937_64 rng;
    chain_atoms chain;

    explicit layout(std::uint64_t seed) : rng(seed) { chain.file = "random"; }

    // A number in [lo, hi) in steps of a thousandth, as PDB writes coordinates.
    double pdb(double lo, double hi) {
        const auto steps = static_cast<std::uint64_t>((hi - lo) * 1000);
        return lo + static_cast<double>(rng() % steps) / 1000;
    }
    bool one_in(std::uint64_t n) { return rng() % n == 0; }

    void residue(const std::string& name, bool altloc = false) {
        atom_residue r;
        r.id = {static_cast<int>(chain.residues.size() + 1), 'A', ' '};
        r.name = name;
        r.has_altloc = altloc;
        r.first_atom = chain.atoms.size();
        chain.residues.push_back(r);
    }
    void atom(double x, double y, double z, bool kept = true) {
        atom_record a;
        a.x = x;
        a.y = y;
        a.z = z;
        a.kept = kept;
        chain.atoms.push_back(a);
        ++chain.residues.back().atom_count;
    }
    std::string any_name() {
        static const char* names[] = {"GLY", "ALA", "LEU", "ILE", "VAL", "PRO", "PHE", "MET",
                                      "TRP", "CYS", "TYR", "LYS", "HOH", "HEM", "ARG", "SER"};
        return names[rng() % 16];
    }
};

// A chain's walk of 3.8 Å steps with residues of 1 to 24 atoms around each step (as
// side chains with hydrogens), some with altlocs whose other locations are not kept.
chain_atoms protein_like(std::uint64_t seed, std::size_t residues, double spread) {
    layout l(seed);
    double x = 0, y = 0, z = 0;
    for (std::size_t i = 0; i < residues; ++i) {
        x += l.pdb(-2.2, 2.2);
        y += l.pdb(-2.2, 2.2);
        z += l.pdb(-2.2, 2.2);
        const bool altloc = l.one_in(10);
        l.residue(l.any_name(), altloc);
        const std::uint64_t atoms = 1 + l.rng() % 24;
        for (std::uint64_t k = 0; k < atoms; ++k) {
            const double ax = x + l.pdb(-spread, spread), ay = y + l.pdb(-spread, spread),
                         az = z + l.pdb(-spread, spread);
            l.atom(ax, ay, az);
            if (altloc && l.one_in(2)) l.atom(ax + l.pdb(-1, 1), ay, az, false);
        }
    }
    return l.chain;
}

// One-atom residues on a lattice of 5 Å, and pairs of atoms 5 Å apart along a random
// direction, whose computed squared distance lands on 25 or a rounding either side.
chain_atoms at_the_cutoff(std::uint64_t seed) {
    layout l(seed);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 3; ++k) {
                l.residue(l.any_name());
                l.atom(5.0 * i - 7.5, 5.0 * j, 5.0 * k + 0.1);
            }
    l.residue("ALA");
    l.atom(3, 4, 0);
    l.atom(-3, -4, 12);
    for (int n = 0; n < 150; ++n) {
        const double x = l.pdb(-20, 20), y = l.pdb(-20, 20), z = l.pdb(-20, 20);
        const double u = l.pdb(-1, 1), v = l.pdb(-1, 1), w = l.pdb(-1, 1);
        const double norm = std::sqrt(u * u + v * v + w * w);
        if (norm == 0) continue;
        l.residue(l.any_name());
        l.atom(x, y, z);
        l.residue(l.any_name());
        l.atom(x + 5 * u / norm, y + 5 * v / norm, z + 5 * w / norm);
    }
    return l.chain;
}

// Residues far wider than any amino acid (a ligand of 400 atoms across 60 Å, residues
// with a stray atom hundreds or thousands of Å away), waters, atoms that are not finite.
chain_atoms wide_and_stray(std::uint64_t seed) {
    layout l(seed);
    chain_atoms base = protein_like(seed + 1, 120, 2.5);
    l.chain = base;
    l.residue("HEM");
    for (int k = 0; k < 400; ++k) l.atom(l.pdb(-30, 30), l.pdb(-30, 30), l.pdb(-30, 30));
    for (int n = 0; n < 6; ++n) {
        l.residue(n % 2 ? "LEU" : "LYS");
        l.atom(l.pdb(-10, 10), l.pdb(-10, 10), l.pdb(-10, 10));
        l.atom(l.pdb(-10, 10) + (n < 3 ? 700 : -9000), l.pdb(-10, 10), l.pdb(-10, 10));
    }
    for (int n = 0; n < 60; ++n) {
        l.residue("HOH");
        l.atom(l.pdb(-25, 25), l.pdb(-25, 25), l.pdb(-25, 25));
    }
    l.residue("ALA");
    l.atom(NAN, 0, 0);
    l.atom(1, 1, 1);
    l.residue("GLY");
    l.atom(INFINITY, 0, 0);
    l.residue("VAL");
    l.atom(900000, -900000, 900000);
    l.atom(900000, -900000, 900004.999);
    return l.chain;
}

// Every atom within a 3 Å ball, far from the origin: each residue meets every other.
chain_atoms clump(std::uint64_t seed) {
    layout l(seed);
    for (int n = 0; n < 80; ++n) {
        l.residue(l.any_name());
        for (int k = 0; k < 3; ++k) l.atom(-999990 + l.pdb(-1.7, 1.7), l.pdb(-1.7, 1.7), 250000 + l.pdb(-1.7, 1.7));
    }
    return l.chain;
}

std::vector<std::size_t> all_of(const chain_atoms& c) {
    std::vector<std::size_t> out(c.residues.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
    return out;
}

// Every other run of 7 residues, as a domain of several segments.
std::vector<std::size_t> runs_of(const chain_atoms& c) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < c.residues.size(); ++i)
        if (i / 7 % 2 == 0) out.push_back(i);
    return out;
}

TEST(PackingCounts, EqualEveryPairOfAtomsOnRandomAndHostileLayouts) {
    struct named {
        const char* name;
        chain_atoms chain;
    };
    std::vector<named> layouts;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        layouts.push_back({"protein-like", protein_like(seed, 300, 2.0 + static_cast<double>(seed) / 2)});
        layouts.push_back({"at the cutoff", at_the_cutoff(seed)});
        layouts.push_back({"wide and stray", wide_and_stray(seed)});
    }
    layouts.push_back({"clump", clump(7)});
    layouts.push_back({"no atoms", chain_atoms{}});
    layouts.back().chain.residues.resize(3);
    layouts.back().chain.residues[1].name = "ALA";
    for (const named& l : layouts) {
        SCOPED_TRACE(l.name);
        for (const auto& residues : {all_of(l.chain), runs_of(l.chain)})
            EXPECT_EQ(detail::packing_counts(l.chain, residues), reference_counts(l.chain, residues));
    }
}

}  // namespace
}  // namespace voral
