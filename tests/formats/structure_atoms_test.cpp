// A chain's atoms as the measures take them: names held whole in the record or refused,
// and B-factors the values their text reads as, however often a thread has met them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "voral/input.h"
#include "voral/measures.h"

namespace voral {
namespace {

std::string one_atom_cif(const std::string& atom_name) {
    return "data_x\nloop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n_atom_site.label_atom_id\n"
           "_atom_site.label_alt_id\n_atom_site.label_comp_id\n_atom_site.label_asym_id\n_atom_site.label_entity_id\n"
           "_atom_site.label_seq_id\n_atom_site.pdbx_PDB_ins_code\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n"
           "_atom_site.Cartn_z\n_atom_site.occupancy\n_atom_site.B_iso_or_equiv\n_atom_site.auth_seq_id\n"
           "_atom_site.auth_asym_id\n_atom_site.pdbx_PDB_model_num\n"
           "ATOM 1 C " +
           atom_name + " . ALA A 1 1 ? 1.0 2.0 3.0 1.0 50.0 1 A 1\n";
}

TEST(StructureAtoms, NamesAreHeldWholeOrRefused) {
    for (const std::string name : {"CA", "CDEFGHIJ"}) {
        const chain_atoms chain = read_chain_atoms(one_atom_cif(name), "x.cif");
        ASSERT_EQ(chain.atoms.size(), 1u);
        EXPECT_EQ(chain.atoms[0].name.view(), name);
        EXPECT_EQ(chain.atoms[0].element, "C");
        EXPECT_TRUE(chain.atoms[0].name == name);
        EXPECT_FALSE(chain.atoms[0].name == name.substr(0, 1));
    }
    try {
        read_chain_atoms(one_atom_cif("CDEFGHIJK"), "x.cif");
        FAIL() << "a name of nine characters was read";
    } catch (const read_error& e) {
        EXPECT_STREQ(e.what(), "x.cif: an atom of residue 1 has a name of more than 8 characters or a NUL byte");
    }
}

// More distinct B-factors than the thread's table of written values holds, read twice:
// each is the double its six columns read as, whether made or found in the table.
TEST(StructureAtoms, BFactorsAreWhatTheirTextReadsAs) {
    constexpr int residues = 9999;
    std::string pdb;
    char line[96];
    for (int i = 1; i <= residues; ++i) {
        std::snprintf(line, sizeof line, "ATOM  %5d  CA  ALA A%4d    %8.3f%8.3f%8.3f  1.00%6.2f           C\n", i, i,
                      i % 97 * 1.5, i % 89 * 1.5, i / 97 * 1.5, i * 0.01);
        pdb += line;
    }
    for (int pass = 0; pass < 2; ++pass) {
        const chain_atoms chain = read_chain_atoms(pdb, "many.pdb");
        ASSERT_EQ(chain.atoms.size(), static_cast<std::size_t>(residues));
        for (int i = 1; i <= residues; ++i) {
            std::snprintf(line, sizeof line, "%6.2f", i * 0.01);
            ASSERT_EQ(chain.atoms[static_cast<std::size_t>(i - 1)].b_factor, std::strtod(line, nullptr))
                << "pass " << pass << ", residue " << i;
        }
    }
}

}  // namespace
}  // namespace voral
