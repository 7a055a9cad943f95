// The numbering of structure files and of mkdssp's mmCIF output against the classic DSSP
// file mkdssp wrote from the same structure: every position, break lines included.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "test_support.h"
#include "voral/dssp_text.h"
#include "voral/numbering.h"

namespace voral {
namespace {

using test::data_path;

// A line "A 12 _" per entry, "!" for a break, so that a difference shows as a line of
// gtest's diff.
std::string describe(const std::vector<brookn>& numbering) {
    std::string out;
    for (const brookn& b : numbering) {
        if (b.cid == '!') {
            out += "!\n";
            continue;
        }
        out += std::string(1, static_cast<char>(b.cid)) + " " + std::to_string(b.n) + " " +
               (b.in == ' ' ? '_' : static_cast<char>(b.in)) + "\n";
    }
    return out;
}

std::string classic(const std::string& dssp) { return describe(read_dssp_numbering_file(data_path(dssp))); }

struct same_numbering {
    const char* file;     // read by content
    const char* classic;  // mkdssp's classic DSSP of the same structure
};

// tests/data/numbering/README.md says where each pair comes from. Together they hold
// chain breaks ('!' inside a chain, '!*' between chains), insertion codes, waters and
// ligands (HETATM), anisotropic records, an NMR model and AlphaFold models.
TEST(Numbering, EqualsClassicDsspOfTheSameStructure) {
    const same_numbering cases[] = {
        // structure mmCIF (mkdssp's default output: no _dssp_struct_summary)
        {"numbering/1r19.cif.gz", "1r19.dssp"},
        {"numbering/1hpv.cif.gz", "1hpv.dssp"},
        {"2n0n.dssp.cif", "2n0n.dssp"},
        {"numbering/AF-P00520-F1-model_v3.cif.gz", "numbering/AF-P00520-F1-model_v3.dssp.gz"},
        // mkdssp's mmCIF with _dssp_struct_summary
        {"numbering/1r19.dssp.cif.gz", "1r19.dssp"},
        {"numbering/1hpv.dssp.cif.gz", "1hpv.dssp"},
        // PDB, plain and gzip
        {"1r19.pdb", "1r19.dssp"},
        {"1hpv.pdb", "1hpv.dssp"},
        {"1ubi.pdb", "1ubi.dssp"},
        {"2n0n.pdb", "2n0n.dssp"},
        {"numbering/2xdqA.pdb.gz", "numbering/2xdqA.dssp"},
        {"numbering/5yclA.pdb", "numbering/5yclA.dssp"},
        {"numbering/5yntA.pdb.gz", "numbering/5yntA.dssp"},
        {"numbering/5yh0J.pdb.gz", "numbering/5yh0J.dssp"},
        {"numbering/AF-A0A1W2PQ64-F1-model_v4.pdb", "numbering/AF-A0A1W2PQ64-F1-model_v4.dssp"},
        {"numbering/AF-Q96HM7-F1-model_v4.pdb", "numbering/AF-Q96HM7-F1-model_v4.dssp"},
        // classic DSSP itself, plain and gzip
        {"1ubi.dssp.gz", "1ubi.dssp"},
    };
    for (const same_numbering& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string want = classic(c.classic);
        EXPECT_EQ(describe(read_numbering_file(data_path(c.file))), want);
        EXPECT_EQ(describe(numbering_in_file(data_path(c.file))), want);
    }
}

TEST(Numbering, EachReaderOnItsForm) {
    EXPECT_EQ(describe(read_structure_numbering_file(data_path("numbering/1r19.cif.gz"))), classic("1r19.dssp"));
    EXPECT_EQ(describe(read_structure_numbering_file(data_path("1r19.pdb"))), classic("1r19.dssp"));
    EXPECT_EQ(describe(read_mmcif_dssp_numbering_file(data_path("numbering/1r19.dssp.cif.gz"))), classic("1r19.dssp"));
    // Without _dssp_struct_summary the residues are the structure's.
    EXPECT_EQ(describe(read_mmcif_dssp_numbering_file(data_path("numbering/1hpv.cif.gz"))), classic("1hpv.dssp"));
}

// mkdssp's two forms of one run, its classic file and its mmCIF with the summary, give the
// same residues and codes; its default mmCIF, whose elements are _struct_conf ranges, none.
TEST(Numbering, SecondaryStructureOfEitherDsspForm) {
    const struct {
        const char* mmcif;
        const char* classic;
    } pairs[] = {{"numbering/1r19.dssp.cif.gz", "1r19.dssp"},
                 {"numbering/1hpv.dssp.cif.gz", "1hpv.dssp"},
                 {"measures/dssp_mmcif/A0A009DWF5.cif.gz", "measures/dssp/A0A009DWF5.dssp"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.mmcif);
        const dssp_table want = read_dssp_file(data_path(p.classic));
        const dssp_table got = read_dssp_secondary(read_input(data_path(p.mmcif)), p.mmcif);
        EXPECT_EQ(describe(got.numbering), describe(want.numbering));
        EXPECT_EQ(got.is_break, want.is_break);
        std::string codes = want.ss;  // a break line's column 17 may hold anything
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (want.is_break[i]) codes[i] = ' ';
        EXPECT_EQ(got.ss, codes);
        EXPECT_NE(got.ss.find_first_of("HE"), std::string::npos);
        const dssp_table classic_read = read_dssp_secondary(read_input(data_path(p.classic)), p.classic);
        EXPECT_EQ(classic_read.ss, want.ss);
    }
    try {
        read_dssp_secondary(read_input(data_path("numbering/1r19.cif.gz")), "1r19.cif");
        FAIL() << "mkdssp's default mmCIF gave a table";
    } catch (const read_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("1r19.cif: mkdssp's mmCIF without _dssp_struct_summary", 0), 0u)
            << e.what();
    }
}

// Standard input is read once, whole, into the buffer a file's head and rest are read
// into: a structure after a larger file on the same thread is its own numbering.
TEST(Numbering, StandardInputAfterALargerFile) {
    auto run = test::run_captured([] {
        const std::string want = describe(read_numbering_file(data_path("numbering/1r19.dssp.cif.gz")));
        std::FILE* in = std::freopen(data_path("numbering/1hpv.cif.gz").c_str(), "rb", stdin);
        if (in && !want.empty() && describe(numbering_in_file("-")) == classic("1hpv.dssp")) std::fputs("same", stdout);
    });
    EXPECT_EQ(run.out, "same");
}

// One chain alone is the stretch of its residues in the whole numbering, the breaks
// inside it included: 1r19 has four chains and breaks inside them.
TEST(Numbering, OneChain) {
    const std::vector<brookn> all = read_dssp_numbering_file(data_path("1r19.dssp"));
    for (const char chain : {'A', 'B', 'C', 'D'}) {
        SCOPED_TRACE(chain);
        const std::vector<brookn> want = chain_numbering(all, chain);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(want.front().cid, chain);
        EXPECT_EQ(want.back().cid, chain);
        for (const char* file : {"1r19.pdb", "numbering/1r19.cif.gz", "numbering/1r19.dssp.cif.gz", "1r19.dssp"})
            EXPECT_EQ(describe(numbering_in_file(data_path(file), {}, chain)), describe(want)) << file;
    }
    EXPECT_TRUE(numbering_in_file(data_path("1r19.pdb"), {}, 'Z').empty());
    EXPECT_TRUE(numbering_in_file(data_path("numbering/1r19.dssp.cif.gz"), {}, 'Z').empty());
}

// Another chain's residues amid the chain's (no file of mkdssp's has them) are one
// break, never taken.
TEST(Numbering, OneChainOfInterleavedChains) {
    const brookn a1{1, 'A', ' '}, a2{2, 'A', ' '}, b1{1, 'B', ' '}, br{0, '!', ' '};
    EXPECT_EQ(describe(chain_numbering({b1, a1, b1, br, b1, a2, br, b1}, 'A')), "A 1 _\n!\nA 2 _\n");
    EXPECT_EQ(describe(chain_numbering({a1, br, b1}, 'A')), "A 1 _\n");
    EXPECT_TRUE(chain_numbering({a1, br, b1}, '!').empty());
}

TEST(Numbering, FormByContent) {
    EXPECT_EQ(classify_numbering(test::read_file(data_path("1ubi.dssp"))), numbering_form::classic_dssp);
    EXPECT_EQ(classify_numbering("# a comment\n\ndata_1ABC\n"), numbering_form::mmcif);
    EXPECT_EQ(classify_numbering(test::read_file(data_path("1ubi.pdb"))), numbering_form::pdb);
    // The header line decides even without mkdssp's first line.
    EXPECT_EQ(classify_numbering("HEADER\n  #  RESIDUE AA STRUCTURE\n"), numbering_form::classic_dssp);
}

std::string atom(const char* name, const char* res, char chain, int num, double x, const char* record = "ATOM  ") {
    char line[96];
    std::snprintf(line, sizeof line, "%s%5d %-4s %3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00\n", record, 1, name, res,
                  chain, num, x, 0.0, 0.0);
    return line;
}

// A residue of backbone atoms whose C lies at x + 1.5, N at x.
std::string residue(const char* res, char chain, int num, double x, bool with_o = true) {
    std::string s = atom(" N  ", res, chain, num, x) + atom(" CA ", res, chain, num, x + 0.7) +
                    atom(" C  ", res, chain, num, x + 1.5);
    if (with_o) s += atom(" O  ", res, chain, num, x + 1.6);
    return s;
}

// Small PDB texts, each showing one rule: peptide bonds of 1.3 Å continue a chain, a
// longer one breaks it; a residue without O is not taken; waters are not.
TEST(Numbering, BreaksAndTakenResidues) {
    const std::string continuous = residue("ALA", 'A', 1, 0) + residue("GLY", 'A', 2, 2.8) + "TER\n";
    EXPECT_EQ(describe(structure_numbering(continuous, "x.pdb")), "A 1 _\nA 2 _\n");
    const std::string gap = residue("ALA", 'A', 1, 0) + residue("GLY", 'A', 2, 4.1) + "TER\n";
    EXPECT_EQ(describe(structure_numbering(gap, "x.pdb")), "A 1 _\n!\nA 2 _\n");
    const std::string no_o = residue("ALA", 'A', 1, 0) + residue("GLY", 'A', 2, 2.8, false) +
                             residue("SER", 'A', 3, 5.6) + "TER\n" + atom(" O  ", "HOH", 'A', 101, 9, "HETATM");
    EXPECT_EQ(describe(structure_numbering(no_o, "x.pdb")), "A 1 _\n!\nA 3 _\n");
    const std::string two_chains = residue("ALA", 'A', 1, 0) + "TER\n" + residue("ALA", 'B', 1, 2.8) + "TER\n";
    EXPECT_EQ(describe(structure_numbering(two_chains, "x.pdb")), "A 1 _\n!\nB 1 _\n");
}

TEST(Numbering, Refused) {
    test::TempDir dir;
    const struct {
        const char* content;
        const char* message;
    } cases[] = {
        {"", "f: not a DSSP, mmCIF or PDB file (no DSSP residue table, data block or ATOM record)"},
        {"hello\nworld\n", "f: not a DSSP, mmCIF or PDB file (no DSSP residue table, data block or ATOM record)"},
        {"HETATM    1  O   HOH A 101       0.000   0.000   0.000  1.00  0.00\n",
         "f: no residue with N, CA, C and O in a polymer structure"},
        {"data_x\nloop_\n_atom_site.id\n", "f: no residue with N, CA, C and O in a polymer structure"},
        {"data_x\nloop_\n_atom_site.id\n_atom_site.type_symbol\n1\n", nullptr},  // gemmi's own message
        // Bytes above 127 are read (gemmi sees stand-ins), so these fail for want of residues.
        {"data_x\n_a \xc3\xa9\n", "f: no residue with N, CA, C and O in a polymer structure"},
        {"ATOM      1  N   AL\xc3 A   1       0.000   0.000   0.000  1.00  0.00\n",
         "f: no residue with N, CA, C and O in a polymer structure"},
        {"ATOM      1  N   ALA A   1    \xc3  0.000   0.000   0.000  1.00  0.00\n",
         "f:1: a byte that is not ASCII in column 31 of an atom record, which places its residue (chain, number, "
         "insertion code or coordinates)"},
        // mkdssp refuses a residue number with a letter in it, which gemmi would read as
        // the digits before the letter (3, another residue) or as hybrid-36 (10000).
        {"ATOM      1  N   ALA A   1       0.000   0.000   0.000  1.00  0.00\n"
         "ATOM      2  N   ALA A 3X0       0.000   0.000   0.000  1.00  0.00\n",
         "f:2: residue number ' 3X0' in columns 23-26 is not a whole number"},
        {"HETATM    1  N   ALA AA000       0.000   0.000   0.000  1.00  0.00\n",
         "f:1: residue number 'A000' in columns 23-26 is not a whole number"},
        {"\xc3~^`|{}@\nATOM      1  N   ALA A   1       0.000   0.000   0.000  1.00  0.00\n",
         "f: bytes that are not ASCII in a file that holds every byte (~^`|{}@) that could stand for them"},
        {"data_x\n_dssp_struct_summary.label_asym_id A\n_dssp_struct_summary.label_seq_id 1\n"
         "_dssp_struct_summary.phi 360.0\n",
         "f: _dssp_struct_summary without _pdbx_poly_seq_scheme to number its residues"},
        {"data_x\n_dssp_struct_summary.label_asym_id A\n_dssp_struct_summary.label_seq_id 1\n"
         "_dssp_struct_summary.phi 360.0\n_pdbx_poly_seq_scheme.asym_id A\n_pdbx_poly_seq_scheme.seq_id 2\n"
         "_pdbx_poly_seq_scheme.pdb_seq_num 7\n_pdbx_poly_seq_scheme.pdb_strand_id A\n",
         "f: residue A 1 of _dssp_struct_summary is not in _pdbx_poly_seq_scheme"},
        {"data_x\n_dssp_struct_summary.label_asym_id A\n_dssp_struct_summary.label_seq_id 1\n"
         "_dssp_struct_summary.phi 360.0\n_pdbx_poly_seq_scheme.asym_id A\n_pdbx_poly_seq_scheme.seq_id 1\n"
         "_pdbx_poly_seq_scheme.pdb_seq_num x7\n_pdbx_poly_seq_scheme.pdb_strand_id A\n",
         "f: _pdbx_poly_seq_scheme.pdb_seq_num 'x7' is not a whole number"},
        {"data_x\n_dssp_struct_summary.label_asym_id A\n_dssp_struct_summary.label_seq_id 1\n"
         "_dssp_struct_summary.phi 360.0\n_pdbx_poly_seq_scheme.asym_id A\n_pdbx_poly_seq_scheme.seq_id 1\n"
         "_pdbx_poly_seq_scheme.pdb_seq_num 4294967336\n_pdbx_poly_seq_scheme.pdb_strand_id A\n",
         "f: residue number out of range: _pdbx_poly_seq_scheme.pdb_seq_num '4294967336'"},

        {"data_x\n_dssp_struct_summary.label_asym_id A\n_dssp_struct_summary.label_seq_id 1\n"
         "_dssp_struct_summary.phi 360.0\n_pdbx_poly_seq_scheme.asym_id A\n_pdbx_poly_seq_scheme.seq_id 1\n"
         "_pdbx_poly_seq_scheme.pdb_seq_num 7\n_pdbx_poly_seq_scheme.pdb_strand_id AB\n",
         "f: chain 'AB' has a name of more than one character, which a DSSP numbering cannot hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string path = dir.write("f", c.content);
        try {
            read_numbering_file(path);
            ADD_FAILURE() << "read";
        } catch (const read_error& e) {
            const std::string what = e.what();
            ASSERT_TRUE(what.starts_with(path + ":")) << what;
            if (c.message) {
                EXPECT_EQ("f" + what.substr(path.size()), c.message);
            }
        }
    }
    // mkdssp writes a classic file with a header line and no residue for an mmCIF input
    // that holds only atom_site.
    EXPECT_THROW(read_numbering_file(data_path("numbering/atomsite_only_input.classic.dssp")), read_error);
    EXPECT_THROW(read_numbering_file(dir.file("missing")), read_error);
}

// UTF-8 text (a title with "Å", an author's accented name) leaves the numbering as the
// ASCII file's: tests/data/numbering/README.md says how the two files were edited.
TEST(Numbering, Utf8TextAsTheAsciiFile) {
    const std::string want = classic("2n0n.dssp");
    for (const char* file : {"numbering/2n0n_utf8.dssp.cif", "numbering/2n0n_utf8.pdb"}) {
        SCOPED_TRACE(file);
        const std::string text = test::read_file(data_path(file));
        ASSERT_NE(text.find("\xc3\x85"), std::string::npos);  // an Å is there
        EXPECT_EQ(describe(structure_numbering(text, file)), want);
        EXPECT_EQ(describe(numbering_in_file(data_path(file), {}, 'A')), want);
    }
    EXPECT_EQ(describe(mmcif_dssp_numbering(test::read_file(data_path("numbering/2n0n_utf8.dssp.cif")), "f")), want);
}

// A byte above 127 inside an atom record: in a residue or atom name it makes a name no
// table knows (a residue of an unknown name with its backbone in an ATOM record is
// polymer, as "XYZ" would be; an atom so named is not CA); where it would place the
// residue (chain, number, insertion code, coordinates) the file is refused.
TEST(Numbering, NonAsciiBytesInAtomRecords) {
    const auto three = [](const char* middle, const char* ca = " CA ") {
        return residue("ALA", 'A', 1, 0) + atom(" N  ", middle, 'A', 2, 2.8) + atom(ca, middle, 'A', 2, 3.5) +
               atom(" C  ", middle, 'A', 2, 4.3) + atom(" O  ", middle, 'A', 2, 4.4) + residue("GLY", 'A', 3, 5.6) +
               "TER\n";
    };
    EXPECT_EQ(describe(structure_numbering(three("XYZ"), "x.pdb")), "A 1 _\nA 2 _\nA 3 _\n");
    EXPECT_EQ(describe(structure_numbering(three("AL\xc3"), "x.pdb")), "A 1 _\nA 2 _\nA 3 _\n");
    EXPECT_EQ(describe(structure_numbering(three("ALA", " C\xc3 "), "x.pdb")), "A 1 _\n!\nA 3 _\n");
    // Without SEQRES a HETATM residue is not polymer, whatever its name.
    std::string het = three("\xc3\x85L");
    for (std::size_t at = 0; (at = het.find("ATOM  ", at)) != std::string::npos; ++at)
        if (het.compare(at + 17, 3, "\xc3\x85L") == 0) het.replace(at, 6, "HETATM");
    EXPECT_EQ(describe(structure_numbering(het, "x.pdb")), "A 1 _\n!\nA 3 _\n");
    const struct {
        std::size_t column;  // 1-based, in the second residue's N
        const char* message;
    } refused[] = {
        {22,
         "x.pdb:5: a byte that is not ASCII in column 22 of an atom record, which places its residue (chain, "
         "number, insertion code or coordinates)"},
        {26,
         "x.pdb:5: a byte that is not ASCII in column 26 of an atom record, which places its residue (chain, "
         "number, insertion code or coordinates)"},
        {27,
         "x.pdb:5: a byte that is not ASCII in column 27 of an atom record, which places its residue (chain, "
         "number, insertion code or coordinates)"},
    };
    for (const auto& r : refused) {
        std::string text = three("ALA");
        std::size_t line5 = 0;
        for (int k = 0; k < 4; ++k) line5 = text.find('\n', line5) + 1;
        text[line5 + r.column - 1] = '\xc3';
        try {
            structure_numbering(text, "x.pdb");
            ADD_FAILURE() << r.column;
        } catch (const read_error& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
    // mmCIF: a coordinate holding such a byte is no number; a chain name holding one
    // names no DSSP chain.
    std::string cif = test::read_file(data_path("2n0n.dssp.cif"));
    try {
        structure_numbering(std::regex_replace(cif, std::regex("10\\.062 "), "10.062\xc3\x85 "), "2n0n.cif");
        ADD_FAILURE() << "read";
    } catch (const read_error& e) {
        EXPECT_STREQ(e.what(), "2n0n.cif: residue 1 of chain A has an N or C coordinate that is not a number");
    }
    cif = std::regex_replace(cif, std::regex("([A-Z]{3}) A "), "$1 \xc3\x85 ");  // label and auth chains
    try {
        structure_numbering(cif, "2n0n.cif");
        ADD_FAILURE() << "read";
    } catch (const read_error& e) {
        EXPECT_STREQ(
            e.what(),
            "2n0n.cif: a chain name holds a byte that is not ASCII, which cannot name a residue of a DSSP numbering");
    }
}

// A residue number beyond an int is refused, never wrapped round (4294967336 read as 40
// would be a residue of another place); so is any number of the atom records that gemmi
// reads into an int. The engine makes the message the reason of an ERROR row.
TEST(Numbering, NumbersBeyondAnIntInMmcif) {
    const std::string cif = test::read_file(data_path("2n0n.dssp.cif"));
    // Columns of 2n0n.dssp.cif's atom_site loop: id first, label_seq_id ninth, auth_seq_id
    // seventeenth; its first atom is residue 1's N.
    const auto with = [&](const std::string& from, const std::string& to) {
        return std::regex_replace(cif, std::regex(from), to, std::regex_constants::format_first_only);
    };
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {with("1 HIS A N    1 ", "4294967336 HIS A N    1 "),
         "2n0n.cif: residue number out of range: _atom_site.auth_seq_id '4294967336'"},
        {with("1 HIS A N    1 ", "-2147483649 HIS A N    1 "),
         "2n0n.cif: residue number out of range: _atom_site.auth_seq_id '-2147483649'"},
        {with("1 HIS A N    1 ", "99999999999A HIS A N    1 "),
         "2n0n.cif: residue number out of range: _atom_site.auth_seq_id '99999999999A'"},
        {with("HIS A 1 1 \\? 12.419", "HIS A 1 2147483648 ? 12.419"),
         "2n0n.cif: residue number out of range: _atom_site.label_seq_id '2147483648'"},
        {with("\n1   ATOM", "\n4294967297 ATOM"), "2n0n.cif: number out of range: _atom_site.id '4294967297'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_NE(c.text, cif);
        try {
            structure_numbering(c.text, "2n0n.cif");
            ADD_FAILURE() << "read";
        } catch (const read_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The bound itself is a number.
    const std::string last = std::regex_replace(cif, std::regex("\\? 1 HIS A "), "? 2147483647 HIS A ");
    EXPECT_EQ(describe(structure_numbering(last, "2n0n.cif")).substr(0, 15), "A 2147483647 _\n");
}

// Other categories than those that place residues are not read: a hostile operator range
// ("(1-2000000000)", two billion names) or an overflowing number there costs nothing.
TEST(Numbering, MmcifCategoriesThatPlaceNoResidue) {
    const std::string cif = test::read_file(data_path("2n0n.dssp.cif"));
    const std::string hostile =
        cif +
        "_pdbx_struct_assembly.id 1\n_pdbx_struct_assembly.oligomeric_count 99999999999\n"
        "_pdbx_struct_assembly_gen.assembly_id 1\n_pdbx_struct_assembly_gen.oper_expression '(1-2000000000)'\n"
        "_pdbx_struct_assembly_gen.asym_id_list A\n_struct_ref_seq.ref_id 1\n"
        "_struct_ref_seq.seq_align_beg 99999999999\n_struct_ref_seq.seq_align_end 1\n"
        "_struct_ref_seq.db_align_beg 1\n_struct_ref_seq.db_align_end 1\n"
        "_struct_ref.id 1\n_struct_ref.entity_id 1\n_struct_ref.db_name UNP\n_struct_ref.db_code X\n";
    EXPECT_EQ(describe(structure_numbering(hostile, "2n0n.cif")), classic("2n0n.dssp"));
}

// gemmi 0.5.7 reads an SSBOND or LINK record's distance from columns 74-78 when the
// record is longer than 73 bytes, past the end of one of 74 to 77 (the sanitizer build
// reports the read), and reads a DBREF2 database position of 10 digits into an int.
// These lines, put before 1ubi's atoms, leave its numbering as mkdssp's.
TEST(Numbering, PdbRecordsGemmiReadsPast) {
    const std::string pdb = test::read_file(data_path("1ubi.pdb"));
    const std::string want = classic("1ubi.dssp");
    const std::string ssbond = "SSBOND   1 CYS A    6    CYS A  127                          1555   1555  ";
    ASSERT_EQ(ssbond.size(), 74u);
    const std::string link = "LINK         O   HOH A 101                NA    NA A 201     1555   1555  ";
    ASSERT_EQ(link.size(), 74u);
    const std::string lines[] = {
        ssbond + "\n",
        ssbond.substr(0, 73) + "\n",  // 74 bytes with the line feed
        ssbond.substr(0, 72) + "\r\n",
        link + "\n",
        "DBREF1 1UBI A    1    76  UNP                  UBIQ_HUMAN\n"
        "DBREF2 1UBI A     P0CG48                     9999999999  99999999999\n",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(describe(structure_numbering(line + pdb, "1ubi.pdb")), want);
        // At the end of the text, without a line feed after it.
        const std::string last = line.substr(0, line.find_first_of("\r\n"));
        EXPECT_EQ(describe(structure_numbering(pdb + last, "1ubi.pdb")), want);
    }
    // Residue numbers as mkdssp reads them: left-justified, signed, blank (0).
    const auto renumbered = [&](const char* field) {
        std::string text = pdb;
        for (std::size_t at = 0; (at = text.find("ILE A  30", at)) != std::string::npos; ++at)
            text.replace(at + 5, 4, field);
        return describe(structure_numbering(text, "1ubi.pdb"));
    };
    EXPECT_NE(renumbered("30  ").find("A 29 _\nA 30 _\nA 31 _\n"), std::string::npos);
    EXPECT_NE(renumbered(" +30").find("A 29 _\nA 30 _\nA 31 _\n"), std::string::npos);
    EXPECT_NE(renumbered("    ").find("A 29 _\nA 0 _\nA 31 _\n"), std::string::npos);
    // A NUL byte would end gemmi's line there, and gemmi would take the next line for the
    // rest of it.
    try {
        structure_numbering(pdb.substr(0, 200) + '\0' + pdb.substr(200), "1ubi.pdb");
        ADD_FAILURE() << "read";
    } catch (const read_error& e) {
        EXPECT_STREQ(e.what(), "1ubi.pdb:3: a NUL byte, which no PDB file holds");
    }
}

// Microheterogeneity: residue 30 of 1ubi as ILE (alternate location A) and VAL (B), the
// fixtures of tests/data/numbering/README.md. From the PDB file mkdssp takes the position
// out of the chain (a break between 29 and 31); from an mmCIF file that lists both in
// _pdbx_poly_seq_scheme, as the archive's files do, it keeps both.
TEST(Numbering, Microheterogeneity) {
    const std::string pdb = classic("numbering/1ubi_microhet.dssp");
    ASSERT_NE(pdb.find("A 29 _\n!\nA 31 _\n"), std::string::npos);
    EXPECT_EQ(describe(read_numbering_file(data_path("numbering/1ubi_microhet.pdb"))), pdb);
    const std::string cif = classic("numbering/1ubi_microhet_wwpdb.dssp");
    ASSERT_NE(cif.find("A 29 _\nA 30 _\nA 30 _\nA 31 _\n"), std::string::npos);
    EXPECT_EQ(describe(read_numbering_file(data_path("numbering/1ubi_microhet_wwpdb.cif.gz"))), cif);
    // Alternate locations of one residue name are one residue, as ever.
    std::string same = test::read_file(data_path("numbering/1ubi_microhet.pdb"));
    for (std::size_t at = 0; (at = same.find("BVAL A  30", at)) != std::string::npos;)
        same.replace(at, 10, "BILE A  30");
    EXPECT_EQ(describe(structure_numbering(same, "1ubi.pdb")), classic("1ubi.dssp"));
}

TEST(Numbering, MultiCharacterChainOfPdb) {
    // Columns 21-22 hold a two-character chain name in PDB files of large assemblies.
    std::string text = residue("ALA", 'A', 1, 0);
    for (std::size_t at = 0; (at = text.find(" A   1", at)) != std::string::npos; ++at) text[at] = 'X';
    try {
        structure_numbering(text, "big.pdb");
        ADD_FAILURE() << "read";
    } catch (const read_error& e) {
        EXPECT_STREQ(e.what(),
                     "big.pdb: chain 'XA' has a name of more than one character, which a DSSP numbering cannot hold");
    }
}

TEST(Numbering, SizeCapAfterInflation) {
    read_limits small;
    small.max_size = 1000;
    for (const char* file : {"numbering/1r19.cif.gz", "1r19.pdb", "1r19.dssp"}) {
        SCOPED_TRACE(file);
        EXPECT_THROW(read_numbering_file(data_path(file), small), read_error);
    }
}

// A file of any other form is taken whole as a structure file: a long one whose head
// holds no PDB record is refused on its head, before the size cap (1 MiB here) is met,
// while a PDB file whose REMARK lines fill more than the head is read as before.
TEST(Numbering, RefusedOnItsHead) {
    test::TempDir dir;
    read_limits small;
    small.max_size = 1u << 20;
    for (const char line : {'\n', 'x'}) {
        std::string lines(10u << 20, '\n');
        if (line == 'x')
            for (std::size_t k = 0; k < lines.size(); k += 2) lines[k] = 'x';
        const std::string path = dir.write("bomb", test::gzip(lines));
        try {
            numbering_in_file(path, small);
            ADD_FAILURE() << "read";
        } catch (const read_error& e) {
            EXPECT_EQ(e.what(), path +
                                    ": not a DSSP, mmCIF or PDB file (no DSSP residue table, data block or PDB "
                                    "record in its first 64 KiB)");
        }
    }
    const std::string pdb = test::read_file(data_path("1ubi.pdb"));
    std::string remarks;
    for (int k = 0; k < 2000; ++k) remarks += "REMARK 999 " + std::string(69, 'R') + "\n";
    const std::size_t after_header = pdb.find('\n') + 1;
    const std::string long_header =
        dir.write("1ubi.pdb", pdb.substr(0, after_header) + remarks + pdb.substr(after_header));
    EXPECT_EQ(describe(numbering_in_file(long_header, small)), classic("1ubi.dssp"));
}

}  // namespace
}  // namespace voral
