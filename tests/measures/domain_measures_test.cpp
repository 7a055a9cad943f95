// Per-domain measures against TED's published rows for real AlphaFold models, against the
// edge cases of its pipeline, and against the classic compactness.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "voral/chopping.h"
#include "voral/globularity.h"
#include "voral/measures.h"
#include "voral/residue_codes.h"

namespace voral {
namespace {

const std::string data = std::string(VORAL_TEST_DATA) + "/measures/";

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, '\t')) out.push_back(field);
    return out;
}

// The rows of a tab-separated table with a header, each as column name -> text.
std::vector<std::map<std::string, std::string>> read_table(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = split_tabs(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = split_tabs(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size(); ++i) row[header[i]] = i < fields.size() ? fields[i] : "";
        rows.push_back(row);
    }
    return rows;
}

domain_loc one_domain(const std::string& chopping) {
    chopping_parse p = parse_chopping(chopping, "d");
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.domains.size(), 1U);
    return p.domains.at(0);
}

// The whole of a file that holds one domain cut out.
domain_loc whole_file() {
    domain_loc d;
    d.id = "whole";
    d.nobj = 1;
    d.type = {SEG_ALL};
    d.start.resize(1);
    d.end.resize(1);
    d.reverse = {0};
    d.length = {0};
    return d;
}

std::string text_or_empty(const std::optional<double>& v, std::string (*text)(double)) { return v ? text(*v) : ""; }

// The pipeline's published rows (final_results.tsv of TED's domain-annotation pipeline):
// every measure, as text.
TEST(DomainMeasures, EqualTedsPublishedRowsAsText) {
    const auto rows = read_table(data + "final_results.subset.tsv");
    ASSERT_EQ(rows.size(), 18U);
    for (const auto& row : rows) {
        const std::string id = row.at("uniprot_id");
        const std::string model = id.substr(0, id.rfind('_'));
        SCOPED_TRACE(id);
        const chain_atoms chain = read_chain_atoms_file(data + "models/" + model + ".pdb");
        const domain_measures m = measure_domain(chain, one_domain(row.at("chopping")));
        EXPECT_EQ(m.md5_domain, row.at("md5_domain"));
        EXPECT_EQ(std::to_string(m.nres_domain), row.at("nres_domain"));
        EXPECT_EQ(std::to_string(m.num_segments), row.at("num_segments"));
        EXPECT_EQ(text_or_empty(m.packing_density, measure_text), row.at("packing_density"));
        EXPECT_EQ(text_or_empty(m.normed_radius_gyration, measure_text), row.at("normed_radius_gyration"));
        EXPECT_EQ(text_or_empty(m.avg_plddt, plddt_text), row.at("avg_plddt"));
        EXPECT_EQ(m.residues, m.nres_domain);  // AlphaFold models hold every residue
        EXPECT_EQ(m.remark, "");
    }
}

// Variants of A0A009DWL0_01 cut out (residues 36-63, and the water 999 of hetatm_water)
// with the pipeline's outputs in edge_cases.tsv; where the pipeline is at fault
// (hydrogens, a B-factor of 100.00, selenium) the sound value.
TEST(DomainMeasures, EdgeCasesGiveTheSoundValue) {
    struct expected {
        const char* file;
        const char* packing;
        const char* normed_rg;
        const char* plddt;
        const char* remark;
    };
    const expected cases[] = {
        {"baseline", "9.5", "0.418", "57.4225", ""},
        {"no_hydrophobic", "", "0.418", "57.4225", ""},
        {"hydrogens", "9.5", "0.418", "57.4225", ""},  // pipeline 0.376: masses paired with other atoms
        {"selenium_element", "9.5", "", "57.4225",
         "no normed_radius_gyration: element SE has no mass in TED's table (C, N, O, S)"},
        {"bfactor_100", "9.5", "0.418", "59.0932", ""},  // pipeline 55.5218: 100.00 read as 0.0
        {"hetatm_water", "9.5", "0.415", "57.4225", ""},
        {"altloc", "9.545", "0.418", "57.4876", ""},
    };
    for (const expected& c : cases) {
        SCOPED_TRACE(c.file);
        const chain_atoms chain = read_chain_atoms_file(data + "edge_cases/" + c.file + ".pdb");
        const domain_measures m = measure_domain(chain, whole_file());
        EXPECT_EQ(text_or_empty(m.packing_density, measure_text), c.packing);
        EXPECT_EQ(text_or_empty(m.normed_radius_gyration, measure_text), c.normed_rg);
        EXPECT_EQ(text_or_empty(m.avg_plddt, plddt_text), c.plddt);
        EXPECT_EQ(m.remark, c.remark);
    }
}

// The classic measure reads the same domain, written as a domain description, from the
// same file: G and the measure here are one computation on the same atoms.
TEST(DomainMeasures, CompactnessIsTheClassicGlobularity) {
    const struct {
        const char* model;
        const char* chopping;
        const char* description;
    } cases[] = {
        {"A0A009DWL0", "36-63", "{ A 36 _ to A 63 _ }"},
        {"A0A004", "5-80_112-216", "{ A 5 _ to A 80 _ A 112 _ to A 216 _ }"},
        {"A0A001", "344-573", "{ A 344 _ to A 573 _ }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const std::string path = data + "models/" + c.model + ".pdb";
        const domain_measures m = measure_domain(read_chain_atoms_file(path), one_domain(c.chopping));
        const float G = vz_globularity(path + " " + c.model + " " + c.description + "\n");
        ASSERT_TRUE(m.compactness.has_value());
        EXPECT_EQ(static_cast<float>(*m.compactness), G);
        EXPECT_GT(*m.radius_gyration, 5.0);
    }
}

// The residue codes the compactness weighs its Cα atoms by are the classic table's for
// each name, whatever names came before on the thread: names that share a slot of its
// memo, unknown names, names shorter than three bytes and longer ones (read by their first
// three), in two orders.
TEST(DomainMeasures, CompactnessTakesEachResidueNamesClassicCode) {
    const std::vector<std::string> names = {"ALA",  "GLY",  "TRP", "MSE", "UNK", "HOH", "A", "AL",
                                            "ALAX", "TRPZ", "LYS", "CYS", "PRO", "SEP", "",  "GL"};
    for (const bool reversed : {false, true}) {
        chain_atoms chain;
        chain.file = "hand";
        std::vector<icoord> ca;
        std::string aa;
        for (std::size_t i = 0; i < 40; ++i) {
            const std::string& name = names[reversed ? names.size() - 1 - i % names.size() : i % names.size()];
            atom_residue r;
            r.id = {static_cast<int>(i + 1), 'A', ' '};
            r.name = name;
            r.first_atom = i;
            r.atom_count = 1;
            chain.residues.push_back(r);
            atom_record a;
            a.x = 3.8 * static_cast<double>(i % 7);
            a.y = 2.5 * static_cast<double>(i % 5);
            a.z = 1.5 * static_cast<double>(i);
            a.name = "CA";
            a.element = "C";
            chain.atoms.push_back(a);
            ca.push_back({static_cast<int>(static_cast<float>(a.x) * 1000.0f),
                          static_cast<int>(static_cast<float>(a.y) * 1000.0f),
                          static_cast<int>(static_cast<float>(a.z) * 1000.0f)});
            aa += QAV_a3to1(name);
        }
        const domain_measures m = measure_domain(chain, one_domain("1-40"));
        const compactness_measure want = ca_compactness(ca, aa);
        ASSERT_TRUE(m.compactness.has_value());
        EXPECT_EQ(static_cast<float>(*m.compactness), want.G) << aa;
        EXPECT_EQ(static_cast<float>(*m.radius_gyration), want.rg) << aa;
    }
}

// A model read as mmCIF (A0A004.cif, written from A0A004.pdb by gemmi's Python module,
// make_mmcif_document) is measured as the same model read as PDB.
TEST(DomainMeasures, MmcifAndPdbFormsOfAModelAgree) {
    const chain_atoms pdb = read_chain_atoms_file(data + "models/A0A004.pdb");
    const chain_atoms cif = read_chain_atoms_file(data + "models/A0A004.cif");
    for (const char* chopping : {"5-80_112-216", "234-372_496-557", "566-638"}) {
        SCOPED_TRACE(chopping);
        const domain_measures a = measure_domain(pdb, one_domain(chopping));
        const domain_measures b = measure_domain(cif, one_domain(chopping));
        EXPECT_EQ(a.md5_domain, b.md5_domain);
        EXPECT_EQ(a.residues, b.residues);
        EXPECT_EQ(a.packing_density, b.packing_density);
        EXPECT_EQ(a.normed_radius_gyration, b.normed_radius_gyration);
        EXPECT_EQ(a.avg_plddt, b.avg_plddt);
        EXPECT_EQ(a.compactness, b.compactness);
    }
}

// 2n0n's chain A (its first nine CA atoms) lacks residue 2 and holds 9A after 9: a domain
// takes the residues from its start to its end in chain order, and says which it lacks.
TEST(DomainMeasures, ResiduesRunFromStartToEndInChainOrder) {
    const chain_atoms chain = read_chain_atoms_file(std::string(VORAL_TEST_DATA) + "/2n0n.pdb", "A");
    const struct {
        const char* chopping;
        int nres;
        int residues;
        const char* remark;
    } cases[] = {
        {"3-9A", 7, 8, ""},
        {"1-5", 5, 4, "1 of its 5 residues have no CA atom in "},
        {"9A-9A", 1, 1, ""},
        {"20-30", 11, 0, "segment 20-30: residue 20 is not in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chopping);
        const domain_measures m = measure_domain(chain, one_domain(c.chopping));
        EXPECT_EQ(m.nres_domain, c.nres);
        EXPECT_EQ(m.residues, c.residues);
        EXPECT_EQ(m.remark.substr(0, std::string(c.remark).size()), c.remark);
    }
}

// A chain of one-atom residues placed by hand around 0, where the 5 Å cells of the contact
// search meet: residue i's atom at at[i]. Residues 0 (ALA) and 3 (GLY) are the centres.
chain_atoms hand_placed_chain(bool with_far_atom) {
    struct placed {
        const char* name;
        double x, y, z;
    };
    std::vector<placed> at = {
        {"ALA", -0.5, 0, 0},     // centre
        {"SER", 4.5, 0, 0},      // 5.0 Å from residue 0, in the next cell along x
        {"SER", -5.5, 0, 0},     // 5.0 Å from residue 0 on the other side
        {"GLY", 4.5, 0, 3.0},    // centre, 3 Å from residue 1
        {"CYS", -0.5, 5.0, 0},   // 5.0 Å from residue 0 along y
        {"CYS", -0.5, 0, 5.25},  // 5.25 Å from residue 0: not a contact
    };
    // So far from the rest that the search's box of cells would be too large.
    if (with_far_atom) at.push_back({"SER", 900000, -900000, 900000});
    chain_atoms chain;
    chain.file = "hand";
    for (std::size_t i = 0; i < at.size(); ++i) {
        atom_residue r;
        r.id = {static_cast<int>(i + 1), 'A', ' '};
        r.name = at[i].name;
        r.code = 'X';
        r.first_atom = i;
        r.atom_count = 1;
        chain.residues.push_back(r);
        atom_record a;
        a.x = at[i].x;
        a.y = at[i].y;
        a.z = at[i].z;
        a.name = "CA";
        a.element = "C";
        chain.atoms.push_back(a);
    }
    return chain;
}

// Residue 0 reaches 0, 1, 2 and 4 (5.0 Å is within the cutoff), residue 3 reaches 3 and 1:
// (4 + 2) / 2, however far from them an atom lies.
TEST(DomainMeasures, PackingCountsContactsAcrossCellsAtTheCutoff) {
    for (const bool far : {false, true}) {
        SCOPED_TRACE(far);
        const domain_measures m = measure_domain(hand_placed_chain(far), whole_file());
        ASSERT_TRUE(m.packing_density.has_value());
        EXPECT_EQ(*m.packing_density, 3.0);
    }
}

// Ubiquitin's DSSP column 17 (1ubi.dssp), counted by hand:
// -EEEEEETTS-EEEEE--TT-BHHHHHHHHHHHH---GGGEEEEETTEEPPTTSBGGGGT--TT-EEEEEE--S--
TEST(DomainMeasures, CountsDsspHelicesAndStrandsOverTheDomain) {
    const dssp_table dssp = read_dssp_file(std::string(VORAL_TEST_DATA) + "/1ubi.dssp");
    const chain_atoms chain = read_chain_atoms_file(std::string(VORAL_TEST_DATA) + "/1ubi.pdb", "A");
    const struct {
        const char* chopping;
        int helices;
        int strands;
    } cases[] = {{"1-76", 3, 5}, {"1-35", 1, 2}, {"1-17_64-76", 0, 3}, {"38-42", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chopping);
        const domain_measures m = measure_domain(chain, one_domain(c.chopping), &dssp);
        EXPECT_EQ(m.dssp_helices, c.helices);
        EXPECT_EQ(m.dssp_strands, c.strands);
    }
    const domain_measures outside = measure_domain(chain, one_domain("70-90"), &dssp);
    EXPECT_FALSE(outside.dssp_helices.has_value());
    EXPECT_NE(outside.remark.find("no DSSP counts"), std::string::npos);
}

TEST(MeasureText, WritesTheShortestDecimalThatReadsBack) {
    EXPECT_EQ(measure_text(9.5), "9.5");
    EXPECT_EQ(measure_text(12.0), "12.0");
    EXPECT_EQ(measure_text(11.796), "11.796");
    EXPECT_EQ(plddt_text(96.88000000001), "96.88");
    EXPECT_EQ(plddt_text(57.42249999), "57.4225");
    EXPECT_EQ(plddt_text(70.0), "70.0");
}

// RFC 1321's test suite.
TEST(Md5, GivesTheDigestsOfRfc1321) {
    EXPECT_EQ(md5_hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5_hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5_hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(md5_hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

}  // namespace
}  // namespace voral
