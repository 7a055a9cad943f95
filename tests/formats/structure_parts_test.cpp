// One reading of a structure for its numbering and a chain's atoms gives what the
// numbering and the atoms readers give apart, and each part its own reader's error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "voral/input.h"
#include "voral/measures.h"
#include "voral/numbering.h"

namespace voral {
namespace {

using test::data_path;

// Every field of every atom and residue, one line each, so that a difference shows as a
// line of gtest's diff.
std::string describe(const chain_atoms& c) {
    std::string out = c.file + " " + c.name + "\n";
    for (const atom_residue& r : c.residues)
        out += std::to_string(r.id.n) + static_cast<char>(r.id.cid) + static_cast<char>(r.id.in) + " " + r.name + " " +
               std::string(1, r.code ? r.code : '-') + (r.hetatm ? " het" : "") + (r.has_altloc ? " alt" : "") + " " +
               std::to_string(r.first_atom) + "+" + std::to_string(r.atom_count) + "\n";
    for (const atom_record& a : c.atoms)
        out += std::string(a.name) + " " + std::string(a.element) + " " + a.altloc + " " + std::to_string(a.x) + " " +
               std::to_string(a.y) + " " + std::to_string(a.z) + " " + std::to_string(a.b_factor) +
               (a.kept ? "" : " dropped") + (a.hetatm ? " het" : "") + "\n";
    return out;
}

TEST(StructureParts, GiveWhatEachReaderGivesApart) {
    const struct {
        const char* file;
        char numbering_chain;
        const char* atoms_chain;
    } cases[] = {
        {"1r19.pdb", all_chains, "A"},
        {"numbering/1r19.cif.gz", all_chains, "B"},
        {"numbering/1ubi_microhet.pdb", 'A', "A"},  // the numbering takes a position out of the polymer
        {"measures/models/A0A004.cif", all_chains, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = data_path(c.file);
        const std::string text = read_input(path);
        const structure_parts parts = read_structure_parts(text, path, c.numbering_chain, c.atoms_chain);
        EXPECT_EQ(parts.numbering_error, "");
        EXPECT_EQ(parts.atoms_error, "");
        ASSERT_TRUE(parts.atoms.has_value());
        EXPECT_EQ(parts.numbering, structure_numbering(text, path, c.numbering_chain));
        EXPECT_EQ(describe(*parts.atoms), describe(read_chain_atoms(text, path, c.atoms_chain)));
    }
}

TEST(StructureParts, EachPartHasItsReadersError) {
    const std::string path = data_path("1r19.pdb");
    const std::string text = read_input(path);
    const structure_parts no_chain = read_structure_parts(text, path, all_chains, "");
    EXPECT_EQ(no_chain.numbering, structure_numbering(text, path));
    EXPECT_FALSE(no_chain.atoms.has_value());
    EXPECT_EQ(no_chain.atoms_error, path + ": 4 chains, and none named");

    const std::string nul =
        std::string("ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N\n") + '\0';
    const structure_parts unreadable = read_structure_parts(nul, "x.pdb", 'A', "A");
    EXPECT_EQ(unreadable.numbering_error, "x.pdb:2: a NUL byte, which no PDB file holds");
    EXPECT_EQ(unreadable.atoms_error, unreadable.numbering_error);
    EXPECT_FALSE(unreadable.atoms.has_value());
    EXPECT_TRUE(unreadable.numbering.empty());
}

}  // namespace
}  // namespace voral
