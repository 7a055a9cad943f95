// The viewer scripts' text for hand-made rows: what outside text may and may not do in
// them, how segments become selections, and the names of script files. That PyMOL
// selects the right atoms is proven in real PyMOL (tests/voral_cli/test_viewer_scripts.py).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "voral/viewer_scripts.h"

namespace voral {
namespace {

// A numbering of chain A 1-5, a break, chain B 1, 2, 2A, 2B, 3.
std::vector<brookn> two_chains() {
    return {{1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', ' '}, {4, 'A', ' '}, {5, 'A', ' '}, {0, '!', ' '},
            {1, 'B', ' '}, {2, 'B', ' '}, {2, 'B', 'A'}, {2, 'B', 'B'}, {3, 'B', ' '}};
}

map_segment seg(int domain, brookn first, brookn last, int start, int end) {
    return {domain, first, last, start, end, start >= 0};
}

screen_row row_with(domain_map m, std::string input = "in.domains") {
    screen_row r;
    r.input = std::move(input);
    r.code = "1abc";
    r.kesto = "FAIL";
    r.mirel = "PASS";
    r.insertion = "1abc-2";
    r.host = "1abc-1";
    r.map = std::make_shared<const domain_map>(std::move(m));
    return r;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& l : lines_of(text))
        if (l == line) return true;
    return false;
}

TEST(ViewerScripts, SegmentsBecomeSelectionsByChainAndResidue) {
    domain_map m;
    m.domains = {"1abc-1", "1abc-2", "1abc-3"};
    m.numbering = std::make_shared<const std::vector<brookn>>(two_chains());
    m.structure_path = "/data/1abc.pdb";
    m.segments = {seg(0, {1, 'A', ' '}, {2, 'A', ' '}, 0, 1),    // host around the insertion,
                  seg(0, {4, 'A', ' '}, {2, 'B', ' '}, 3, 7),    // on to chain B
                  seg(1, {3, 'A', ' '}, {3, 'A', ' '}, 2, 2),    // the insertion
                  seg(2, {2, 'B', 'A'}, {3, 'B', ' '}, 8, 10)};  // from an insertion code
    const screen_row row = row_with(m);
    const std::string pml = pymol_script(row);
    EXPECT_TRUE(has_line(pml, "load /data/1abc.pdb, 1abc"));
    EXPECT_TRUE(has_line(pml, "set_color voral_domain1, [0.902, 0.624, 0.000]"));
    // The range across chains is cut at the break; B 2 has siblings with insertion codes,
    // so the residues of that number are listed as the numbering has them.
    EXPECT_TRUE(has_line(pml, "select domain_1abc_1, (1abc and chain A and resi 1-2) or "
                              "(1abc and chain A and resi 4-5) or (1abc and chain B and resi 1+2)"));
    EXPECT_TRUE(has_line(pml, "select domain_1abc_3, (1abc and chain B and resi 2A+2B+3)"));
    EXPECT_TRUE(has_line(pml, "color voral_domain3, domain_1abc_3"));
    EXPECT_TRUE(has_line(pml, "select insertion_1abc_2, (1abc and chain A and resi 3)"));
    EXPECT_TRUE(has_line(pml, "select host_1abc_1, (1abc and chain A and resi 1-2) or "
                              "(1abc and chain A and resi 4-5) or (1abc and chain B and resi 1+2)"));

    const std::string cxc = chimerax_script(row);
    EXPECT_TRUE(has_line(cxc, "open \"/data/1abc.pdb\""));
    EXPECT_TRUE(has_line(cxc, "name frozen domain_1abc_1 #1/A:1-2 | #1/A:4-5 | #1/B:1,2"));
    EXPECT_TRUE(has_line(cxc, "color domain_1abc_1 #E69F00"));
    EXPECT_TRUE(has_line(cxc, "name frozen domain_1abc_3 #1/B:2A,2B,3"));
    EXPECT_TRUE(has_line(cxc, "name frozen insertion_1abc_2 #1/A:3"));
}

TEST(ViewerScripts, WholeChainsBlankChainsNegativeNumbersAndWhatCannotBeSelected) {
    domain_map m;
    m.domains = {"a b", "a_b", "x"};  // two identifiers that make the same name
    m.numbering = std::make_shared<const std::vector<brookn>>(two_chains());
    m.segments = {seg(0, {0, '?', '?'}, {0, '?', '?'}, 0, 10),     // ALL
                  seg(1, {0, '_', '?'}, {0, '_', '?'}, -1, -1),    // CHAIN _: the blank chain
                  seg(1, {-5, ' ', ' '}, {10, ' ', ' '}, -1, -1),  // negative, blank chain
                  seg(2, {9, 'A', ' '}, {9, 'B', ' '}, -1, -1),    // across chains, off the numbering
                  seg(2, {1, '*', ' '}, {2, '*', ' '}, -1, -1)};   // a chain no command can name
    screen_row row = row_with(m);
    row.code.clear();
    const std::string pml = pymol_script(row);
    EXPECT_TRUE(has_line(pml, "# The assignment names no structure file: load it as the object 'structure' "
                              "first (load FILE, structure), then run this script."));
    EXPECT_TRUE(has_line(pml, "select domain_a_b, (structure)"));
    EXPECT_TRUE(has_line(pml, "select domain_a_b_2, (structure and chain \"\") or "
                              "(structure and chain \"\" and resi \\-5-10)"));
    EXPECT_TRUE(has_line(pml, "# A 9 to B 9 is not on the numbering, and cannot be selected without it: not selected"));
    EXPECT_TRUE(has_line(pml, "# * 1 to * 2 has a chain letter or insertion code the viewers cannot take as "
                              "written: not selected"));
    EXPECT_TRUE(has_line(pml, "select domain_x, none"));

    const std::string cxc = chimerax_script(row);
    EXPECT_TRUE(has_line(cxc, "# The assignment names no structure file: open it first, as model #1."));
    EXPECT_TRUE(has_line(cxc, "name frozen domain_a_b_2 #1 | #1:-5-10"));
    EXPECT_TRUE(has_line(cxc, "# domain_x: nothing to select"));
}

TEST(ViewerScripts, OutsideTextNeverStartsACommand) {
    domain_map m;
    m.domains = {"d\nload evil.pdb"};
    m.numbering = std::make_shared<const std::vector<brookn>>(two_chains());
    m.structure_path = "/data/my \"file\";\nrm.pdb";
    m.segments = {seg(0, {1, 'A', ' '}, {5, 'A', ' '}, 0, 4)};
    screen_row row = row_with(m, "in\nput\x01.domains");
    row.reason = "why\r\nnot";
    for (const std::string& script : {pymol_script(row), chimerax_script(row)}) {
        for (const std::string& line : lines_of(script)) {
            // The identifier's own text stays in comments; in commands it is a made name.
            if (line.find("load evil") != std::string::npos) {
                EXPECT_TRUE(line.starts_with("# ")) << line;
            }
            for (const char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line;
        }
        EXPECT_NE(script.find("# voral screen: in\\x0aput\\x01.domains"), std::string::npos);
        EXPECT_NE(script.find("# domain d\\x0aload evil.pdb"), std::string::npos);
    }
    // The path goes to PyMOL as bytes through Python, and to ChimeraX not at all.
    EXPECT_TRUE(has_line(pymol_script(row), "/import os; cmd.load(os.fsdecode(b\"/data/my \\x22file\\x22;\\x0arm.pdb\"), "
                                            "\"1abc\")"));
    EXPECT_TRUE(has_line(chimerax_script(row), "# Open this structure first, as model #1 (its name cannot be written "
                                               "in a command): /data/my \"file\";\\x0arm.pdb"));
}

TEST(ViewerScripts, ARowWithoutAMapSaysSo) {
    screen_row row;
    row.input = "x";
    row.kesto = "FAIL";
    EXPECT_NE(pymol_script(row).find("no domain map"), std::string::npos);
    EXPECT_NE(chimerax_script(row).find("no domain map"), std::string::npos);
}

TEST(ViewerScripts, TheStructureToOpen) {
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        std::string structure, numbering, want;
    } cases[] = {
        {"/d/1abc.pdb", "/d/1abc.dssp", "/d/1abc.pdb"},
        {"pdb/../pdb/1abc.pdb", "", here + "/pdb/1abc.pdb"},  // scripts run from anywhere
        {"", "/d/1abc.cif.gz", "/d/1abc.cif.gz"},           // a numbering from a structure
        {"", "/d/pdb1abc.ent", "/d/pdb1abc.ent"},
        {"", "/d/1abc.dssp", ""},
        {"", "/d/1abc.dssp.cif", ""},  // DSSP's own mmCIF form
        {"", "", ""},
    };
    for (const Case& c : cases) {
        domain_map m;
        m.structure_path = c.structure;
        m.numbering_path = c.numbering;
        EXPECT_EQ(viewer_structure_path(m), c.want) << c.structure << " " << c.numbering;
    }
}

TEST(ScriptNames, SafeAndUniqueWithinARun) {
    script_names names;
    const std::pair<std::string, std::string> cases[] = {
        {"dir/1hpv_flap.domains", "1hpv_flap"},
        {"other/1hpv_flap.domains.gz", "1hpv_flap-2"},
        {"1HPV_FLAP", "1HPV_FLAP-3"},  // folders that ignore case
        {"../..", "_."},
        {"/", "row"},
        {"", "row-2"},
        {".hidden", "_hidden"},
        {".domains", "_domains"},
        {std::string("a\0b/c d", 7), "c_d"},
        {std::string("a\0b", 3), "a_b"},
        {"x;rm -rf ~", "x_rm_-rf__"},
        {"\xc3\xbc", "__"},
        {"1cnsA", "1cnsA"},
        {"1cnsA-2", "1cnsA-2"},
        {"1cnsA", "1cnsA-3"},  // "-2" was taken by a name of its own
        {std::string(300, 'x'), std::string(100, 'x')},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(names.next(input), want) << input;
}

}  // namespace
}  // namespace voral
