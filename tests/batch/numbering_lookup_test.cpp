// Finding a protein's numbering: the names tried in a DSSP folder and in a folder of
// structures, the spellings of the code, a chain of an entry, and what is an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dssp_source.h"
#include "test_support.h"
#include "voral/dssp_text.h"
#include "voral/numbering.h"

namespace voral::batch {
namespace {

namespace fs = std::filesystem;
using test::data_path;

dssp_place in_dssp(const std::string& dir) { return {dir, "", "", {}, ""}; }
dssp_place in_structures(const std::string& dir) { return {"", "", "", {}, dir}; }

struct placed {
    const char* name;     // the file's name in the folder
    const char* fixture;  // what it holds
    const char* code;     // the code looked up
    bool dssp_folder;     // in a DSSP folder, else in a folder of structures
};

// Each name a folder may hold, in each spelling of the code, gives the numbering of the
// fixture it holds.
TEST(NumberingLookup, EveryNameAndSpelling) {
    const placed cases[] = {
        {"1hpv.dssp", "1hpv.dssp", "1hpv", true},
        {"1HPV.dssp.gz", "numbering/1hpv.dssp.cif.gz", "1hpv", true},  // gzip under any name
        {"1hpv.cif", "numbering/1hpv.dssp.cif.gz", "1HPV", true},
        {"1hpv.cif.gz", "numbering/1hpv.dssp.cif.gz", "1hpv", true},
        {"1hpv.mmcif", "numbering/1hpv.cif.gz", "1Hpv", true},
        {"1hpv.cif", "numbering/1hpv.cif.gz", "1hpv", false},
        {"1HPV.cif.gz", "numbering/1hpv.cif.gz", "1hpv", false},
        {"1hpv.pdb", "1hpv.pdb", "1HPV", false},
        {"1hpv.pdb.gz", "1hpv.pdb", "1hpv", false},
        {"1hpv.ent", "1hpv.pdb", "1hpv", false},
        {"1hpv.ent.gz", "1hpv.pdb", "1hpv", false},
        {"pdb1hpv.ent", "1hpv.pdb", "1hpv", false},
        {"pdb1hpv.ent.gz", "1hpv.pdb", "1HPV", false},
        {"AF-Q96HM7-F1-model_v4.pdb", "numbering/AF-Q96HM7-F1-model_v4.pdb", "AF-Q96HM7-F1-model_v4", false},
    };
    for (const placed& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        fs::copy_file(data_path(c.fixture), dir.path / c.name);
        const dssp_numbering got = load_dssp(c.code, c.dssp_folder ? in_dssp(dir.path) : in_structures(dir.path));
        EXPECT_EQ(got.error, "");
        EXPECT_EQ(got.path, dir.file(c.name));
        EXPECT_EQ(got.numbering, read_numbering_file(data_path(c.fixture)));
    }
}

TEST(NumberingLookup, OrderOfNames) {
    test::TempDir dir;
    // The code as written before lower case, and classic DSSP before mmCIF.
    fs::copy_file(data_path("1hpv.dssp"), dir.path / "1hpv.dssp");
    fs::copy_file(data_path("numbering/1hpv.cif.gz"), dir.path / "1HPV.cif");
    fs::copy_file(data_path("numbering/1hpv.cif.gz"), dir.path / "1hpv.cif");
    EXPECT_EQ(load_dssp("1HPV", in_dssp(dir.path)).path, dir.file("1HPV.cif"));
    EXPECT_EQ(load_dssp("1hpv", in_dssp(dir.path)).path, dir.file("1hpv.dssp"));
}

// A chain identifier finds its own file first, else its entry's, of which it takes the
// one chain: the stretch of that chain in the entry's numbering.
TEST(NumberingLookup, ChainOfAnEntry) {
    const std::vector<brookn> entry = read_dssp_numbering_file(data_path("1r19.dssp"));
    test::TempDir dssp, structures;
    fs::copy_file(data_path("1r19.dssp"), dssp.path / "1R19.dssp");
    fs::copy_file(data_path("numbering/1r19.cif.gz"), structures.path / "1r19.cif.gz");
    for (const char* code : {"1r19C", "1R19C"}) {
        for (const dssp_place& place : {in_dssp(dssp.path), in_structures(structures.path)}) {
            const dssp_numbering got = load_dssp(code, place);
            EXPECT_EQ(got.error, "") << code;
            EXPECT_EQ(got.numbering, chain_numbering(entry, 'C')) << code;
        }
    }
    // The chain's letter keeps its case: chain c is not chain C.
    EXPECT_EQ(load_dssp("1r19c", in_structures(structures.path)).error,
              "no residue of chain c in " + structures.file("1r19.cif.gz") +
                  " that DSSP would number (a polymer residue with N, CA, C and O)");
    // A file of the chain's own name is taken whole.
    fs::copy_file(data_path("1hpv.dssp"), dssp.path / "1r19C.dssp");
    EXPECT_EQ(load_dssp("1r19C", in_dssp(dssp.path)).numbering, read_dssp_numbering_file(data_path("1hpv.dssp")));
    // Through a directories file too (it names files by the first four characters).
    const std::string dirs = dssp.write("dirs", dssp.path.string() + " _ .dssp\n");
    EXPECT_EQ(load_dssp("1r19B", {"", dirs, "", {}, ""}).numbering, chain_numbering(entry, 'B'));
    // Only a PDB code and a chain are split: other identifiers are used as they stand.
    EXPECT_NE(load_dssp("AF-1r19C", in_dssp(dssp.path)).error, "");
}

// A DSSP folder first; the structures serve the proteins it lacks.
TEST(NumberingLookup, StructuresAfterDssp) {
    test::TempDir dssp, structures;
    fs::copy_file(data_path("1hpv.dssp"), dssp.path / "1ubi.dssp");  // not 1ubi's: shows which was read
    fs::copy_file(data_path("1ubi.pdb"), structures.path / "1ubi.pdb");
    fs::copy_file(data_path("1r19.pdb"), structures.path / "1r19.pdb");
    const dssp_place both{dssp.path, "", "", {}, structures.path};
    EXPECT_EQ(load_dssp("1ubi", both).path, dssp.file("1ubi.dssp"));
    EXPECT_EQ(load_dssp("1r19", both).path, structures.file("1r19.pdb"));
    EXPECT_EQ(load_dssp("1r19", both).numbering, read_dssp_numbering_file(data_path("1r19.dssp")));
    EXPECT_EQ(load_dssp("2xyz", both).error,
              "no DSSP file 2xyz.dssp in " + dssp.path.string() +
                  " (nor .dssp.gz, .cif, .cif.gz, .mmcif, the code in any case); no structure file 2xyz.cif in " +
                  structures.path.string() +
                  " (nor .cif.gz, .pdb, .pdb.gz, .ent, .ent.gz, pdb2xyz.ent, .ent.gz, the code in any case)");
}

TEST(NumberingLookup, FilesWithoutNumbering) {
    test::TempDir dir;
    // Waters alone: a structure without a residue DSSP takes.
    dir.write("1wat.pdb", "HETATM    1  O   HOH A 101       0.000   0.000   0.000  1.00  0.00\n");
    EXPECT_EQ(
        load_dssp("1wat", in_structures(dir.path)).error,
        "no residue in " + dir.file("1wat.pdb") + " that DSSP would number (a polymer residue with N, CA, C and O)");
    // What mkdssp writes for an mmCIF input that holds only atom_site.
    fs::copy_file(data_path("numbering/atomsite_only_input.classic.dssp"), dir.path / "1emp.dssp");
    EXPECT_EQ(load_dssp("1emp", in_dssp(dir.path)).error,
              dir.file("1emp.dssp") + ": DSSP residue table has no residue lines");
    dir.write("1bad.cif", "data_1bad\nloop_\n_atom_site.id\n_atom_site.type_symbol\n1\n");
    const std::string bad = load_dssp("1bad", in_structures(dir.path)).error;
    EXPECT_TRUE(bad.starts_with(dir.file("1bad.cif") + ":")) << bad;
}

}  // namespace
}  // namespace voral::batch
