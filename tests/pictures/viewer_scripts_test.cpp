// The viewer scripts' text for hand-made rows: what outside text may and may not do in
// them, how segments become selections, and the names of script files. That PyMOL
// selects the right atoms is proven in real PyMOL (tests/voral_cli/test_viewer_scripts.py).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>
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

// A whole chain or structure (type SEG_CHAIN or SEG_ALL), its boundaries the parser's.
map_segment whole(int domain, int type, unsigned char chain, int start, int end) {
    map_segment s = seg(domain, {0, chain, '?'}, {0, chain, '?'}, start, end);
    s.type = type;
    return s;
}

screen_row row_with(domain_map m, std::string input = "in.domains") {
    screen_row r;
    r.input = std::move(input);
    r.code = "1abc";
    r.kesto = verdict::fail;
    r.mirel = verdict::pass;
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
    EXPECT_TRUE(has_line(pml, "load /data/1abc.pdb, 1abc, format=pdb"));
    // The range across chains is cut at the break; B 2 has siblings with insertion codes,
    // so the residues of that number are listed as the numbering has them.
    EXPECT_TRUE(has_line(pml,
                         "select domain_1abc_1, (1abc and chain A and resi 1-2) or "
                         "(1abc and chain A and resi 4-5) or (1abc and chain B and resi 1+2)"));
    EXPECT_TRUE(has_line(pml, "select domain_1abc_3, (1abc and chain B and resi 2A+2B+3)"));
    EXPECT_TRUE(has_line(pml, "set_color voral_domain_1abc_3, [0.000, 0.620, 0.451]"));
    EXPECT_TRUE(has_line(pml, "color voral_domain_1abc_3, domain_1abc_3"));
    EXPECT_TRUE(has_line(pml, "select insertion_1abc_2, (1abc and chain A and resi 3)"));
    EXPECT_TRUE(has_line(pml,
                         "select host_1abc_1, (1abc and chain A and resi 1-2) or "
                         "(1abc and chain A and resi 4-5) or (1abc and chain B and resi 1+2)"));
    // The view is of the insertion and host, whose chains are A and B: none is greyed.
    EXPECT_TRUE(has_line(pml, "color grey80, 1abc and not (chain A or chain B)"));
    EXPECT_TRUE(has_line(pml, "orient insertion_1abc_2 or host_1abc_1"));

    const std::string cxc = chimerax_script(row);
    EXPECT_TRUE(has_line(cxc, "open \"/data/1abc.pdb\" format pdb"));
    EXPECT_TRUE(has_line(cxc, "name frozen domain_1abc_1 #1/A:1-2 | #1/A:4-5 | #1/B:1,2"));
    EXPECT_TRUE(has_line(cxc, "color domain_1abc_1 #0072B2"));
    EXPECT_TRUE(has_line(cxc, "name frozen domain_1abc_3 #1/B:2A,2B,3"));
    EXPECT_TRUE(has_line(cxc, "name frozen insertion_1abc_2 #1/A:3"));
    EXPECT_TRUE(has_line(cxc, "color #1 & ~#1/A,B lightgray"));
    EXPECT_TRUE(has_line(cxc, "view insertion_1abc_2 | host_1abc_1"));
}

TEST(ViewerScripts, WholeChainsBlankChainsNegativeNumbersAndWhatCannotBeSelected) {
    domain_map m;
    m.domains = {"a b", "a_b", "x"};  // two identifiers that make the same name
    m.numbering = std::make_shared<const std::vector<brookn>>(two_chains());
    m.numbering_path = "/d/x.dssp";                                // names its chains, the blank one too
    m.segments = {whole(0, SEG_ALL, '?', 0, 10),                   // ALL
                  whole(1, SEG_CHAIN, '_', -1, -1),                // CHAIN _: the blank chain
                  seg(1, {-5, ' ', ' '}, {10, ' ', ' '}, -1, -1),  // negative, blank chain
                  seg(2, {9, 'A', ' '}, {9, 'B', ' '}, -1, -1),    // across chains, off the numbering
                  seg(2, {1, '*', ' '}, {2, '*', ' '}, -1, -1)};   // a chain no command can name
    screen_row row = row_with(m);
    row.code.clear();
    const std::string pml = pymol_script(row);
    EXPECT_TRUE(has_line(pml,
                         "# The assignment names no structure file: load it as the object 'structure' "
                         "first (load FILE, structure), then run this script."));
    EXPECT_TRUE(has_line(pml, "select domain_a_b, (structure)"));
    EXPECT_TRUE(has_line(pml,
                         "select domain_a_b_2, (structure and chain \"\") or "
                         "(structure and chain \"\" and resi \\-5-10)"));
    EXPECT_TRUE(has_line(pml, "# A 9 to B 9 is not on the numbering, and cannot be selected without it: not selected"));
    EXPECT_TRUE(has_line(pml,
                         "# %2A 1 to %2A 2 has a chain letter or insertion code the viewers cannot take as "
                         "written: not selected"));
    EXPECT_TRUE(has_line(pml, "select domain_x, none"));

    const std::string cxc = chimerax_script(row);
    EXPECT_TRUE(has_line(cxc, "# The assignment names no structure file: open it first, as model #1."));
    EXPECT_TRUE(has_line(cxc, "name frozen domain_a_b_2 #1 | #1:-5-10"));
    EXPECT_TRUE(has_line(cxc, "# domain_x: nothing to select"));
}

// What a line of a script may hold whatever the row says: PyMOL cuts lines at ';' before
// it sees a comment and runs what follows a '/' as Python, joins a line ending in '\' to
// the next, and reads its files as UTF-8; ChimeraX separates commands with ';'. A
// comment holds only the bytes of comment_byte in viewer_scripts.cpp; a quote or
// backslash stands only where the script itself puts it (a blank chain, an escaped
// path's bytes, a negative residue number), never one from the row.
void expect_inert(const std::string& script, const std::string& what) {
    for (const std::string& line : lines_of(script)) {
        EXPECT_EQ(line.find(';'), std::string::npos) << what << ": " << line;
        EXPECT_FALSE(line.ends_with('\\')) << what << ": " << line;
        for (const char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << what << ": " << line;
        if (line.starts_with("#")) {
            const std::string body = line.substr(1);
            EXPECT_EQ(body.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                             "0123456789 -_.,:+=()<>[]/@%'#"),
                      std::string::npos)
                << what << ": " << line;
        }
    }
}

TEST(ViewerScripts, OutsideTextNeverStartsACommand) {
    // Each text goes into every field of a row at once: its input, code, domain
    // identifiers, reason and structure path.
    const std::string texts[] = {
        "X;/open('MARK','w').write('x')",
        "flap;system touch MARK",
        "d\nload evil.pdb",
        "quote\"s 'and' \\back\\slash\\",
        "hash # and %25",
        "caf\xc3\xa9 \xff\x01 nul\0 byte",
        "run\r\nscript.py",
        "$HOME/~x",
        std::string(1000, ';'),
    };
    for (const std::string& text : texts) {
        domain_map m;
        m.domains = {text + "-1", text + "-2"};
        m.numbering = std::make_shared<const std::vector<brookn>>(two_chains());
        m.structure_path = "/data/" + text + ".pdb";
        m.segments = {seg(0, {1, 'A', ' '}, {2, 'A', ' '}, 0, 1), seg(0, {4, 'A', ' '}, {5, 'A', ' '}, 3, 4),
                      seg(1, {3, 'A', ' '}, {3, 'A', ' '}, 2, 2)};
        screen_row row = row_with(m, text);
        row.code = text;
        row.reason = text + " in the gap of " + text;
        row.insertion = text + "-2";
        row.host = text + "-1";
        const std::string pml = pymol_script(row), cxc = chimerax_script(row);
        expect_inert(pml, "pml " + text);
        expect_inert(cxc, "cxc " + text);
        // The selections are still made, under names of our own.
        EXPECT_NE(pml.find("select insertion_"), std::string::npos) << text;
        EXPECT_NE(cxc.find("name frozen host_"), std::string::npos) << text;
    }
}

TEST(ViewerScripts, CommentsShowOutsideTextEscaped) {
    domain_map m;
    m.domains = {"d\nload evil.pdb"};
    m.numbering = std::make_shared<const std::vector<brookn>>(two_chains());
    m.structure_path = "/data/my \"file\";\nrm.pdb";
    m.segments = {seg(0, {1, 'A', ' '}, {5, 'A', ' '}, 0, 4)};
    screen_row row = row_with(m, "in;/put\x01%.domains");
    row.reason = std::string(400, 'r');
    for (const std::string& script : {pymol_script(row), chimerax_script(row)}) {
        EXPECT_TRUE(has_line(script, "# voral screen: in%3B/put%01%25.domains")) << script;
        EXPECT_TRUE(has_line(script, "# domain d%0Aload evil.pdb")) << script;
        EXPECT_TRUE(has_line(script, "# " + std::string(300, 'r') + " (and 100 bytes more)")) << script;
    }
    // The path goes to PyMOL as bytes through Python, named as the format to read, and
    // to ChimeraX not at all.
    EXPECT_TRUE(has_line(pymol_script(row),
                         "/cmd.load(__import__(\"os\").fsdecode(b\"/data/my\\x20\\x22file\\x22"
                         "\\x3b\\x0arm.pdb\"), \"1abc\", format=\"pdb\")"));
    EXPECT_TRUE(has_line(chimerax_script(row),
                         "# Open this structure first, as model #1 (its name cannot be written "
                         "in a command): /data/my %22file%22%3B%0Arm.pdb"));
}

TEST(ViewerScripts, TheStructureIsReadInTheFormatItsNameSays) {
    struct Case {
        std::string path, pymol, chimerax;
    } cases[] = {
        {"/d/1abc.cif.gz", "load /d/1abc.cif.gz, 1abc, format=cif", "open \"/d/1abc.cif.gz\" format mmcif"},
        // A name that would make either viewer run the file is read as PDB.
        {"/d/run.pml", "load /d/run.pml, 1abc, format=pdb", "open \"/d/run.pml\" format pdb"},
        {"/d/run.py", "load /d/run.py, 1abc, format=pdb", "open \"/d/run.py\" format pdb"},
        {"/d/a b,c.pdb", "/cmd.load(__import__(\"os\").fsdecode(b\"/d/a\\x20b\\x2cc.pdb\"), \"1abc\", format=\"pdb\")",
         "open \"/d/a b,c.pdb\" format pdb"},
        // PyMOL would read another path than this one.
        {"/d/$HOME.pdb",
         "# PyMOL would expand part of the structure file's path (a dollar sign or a leading tilde): "
         "load it as the object '1abc' first, then run this script: /d/%24HOME.pdb",
         "# Open this structure first, as model #1 (its name cannot be written in a command): /d/%24HOME.pdb"},
    };
    for (const Case& c : cases) {
        domain_map m;
        m.domains = {"1abc-1"};
        m.structure_path = c.path;
        const screen_row row = row_with(m);
        EXPECT_TRUE(has_line(pymol_script(row), c.pymol)) << pymol_script(row);
        EXPECT_TRUE(has_line(chimerax_script(row), c.chimerax)) << chimerax_script(row);
    }
}

TEST(ViewerScripts, TheInsertionAndHostTakeColoursOfTheirOwn) {
    // Nine domains, the host third and the insertion sixth: no other takes their
    // colours, however many there are.
    domain_map m;
    for (int d = 1; d <= 9; ++d) m.domains.push_back("1abc-" + std::to_string(d));
    m.numbering = std::make_shared<const std::vector<brookn>>(two_chains());
    m.structure_path = "/data/1abc.pdb";
    for (int d = 0; d < 9; ++d) m.segments.push_back(seg(d, {d + 1, 'Z', ' '}, {d + 1, 'Z', ' '}, -1, -1));
    screen_row row = row_with(m);
    row.host = "1abc-3";
    row.insertion = "1abc-6";
    const std::string cxc = chimerax_script(row);
    std::map<std::string, std::string> colour;
    for (const std::string& line : lines_of(cxc))
        if (line.starts_with("color domain_"))
            colour[line.substr(6, line.rfind(' ') - 6)] = line.substr(line.rfind(' ') + 1);
    ASSERT_EQ(colour.size(), 9u) << cxc;
    EXPECT_EQ(colour["domain_1abc_3"], "#0072B2");
    EXPECT_EQ(colour["domain_1abc_6"], "#D55E00");
    for (const auto& [name, hex] : colour)
        if (name != "domain_1abc_3" && name != "domain_1abc_6") {
            EXPECT_NE(hex, "#0072B2") << name;
            EXPECT_NE(hex, "#D55E00") << name;
        }
    // Sky blue, next to the host's blue, comes last of the others.
    EXPECT_EQ(colour["domain_1abc_7"], "#56B4E9");
    EXPECT_EQ(colour["domain_1abc_8"], "#009E73");
}

TEST(ViewerScripts, EachSegmentOfALoneDomainHasAColourOfItsOwn) {
    domain_map m;
    m.domains = {"1abc"};
    m.numbering = std::make_shared<const std::vector<brookn>>(two_chains());
    for (int k = 0; k < 20; ++k) m.segments.push_back(seg(0, {k + 1, 'A', ' '}, {k + 1, 'A', ' '}, -1, -1));
    screen_row row = row_with(m);
    row.kesto = verdict::pass;
    row.mirel = verdict::fail;
    std::set<std::string> colours;
    int segments = 0;
    for (const std::string& line : lines_of(chimerax_script(row))) {
        if (!line.starts_with("color segment")) continue;
        ++segments;
        colours.insert(line.substr(line.rfind(' ') + 1));
        EXPECT_TRUE(line.ends_with(" #0072B2") || segments != 1) << line;
    }
    EXPECT_EQ(segments, 20);
    EXPECT_EQ(colours.size(), 20u);
    const std::string pml = pymol_script(row);
    EXPECT_TRUE(has_line(pml, "orient domain_1abc")) << pml;
    EXPECT_EQ(pml.find("color voral_domain_1abc,"), std::string::npos) << "its colours are its segments'";
}

TEST(ViewerScripts, SequentialNumberingsUnnamedChainIsTheStructures) {
    // Residues 1-5 of a chopping table's chain, numbered 1..N: the model's chain has a
    // letter that the table never wrote.
    domain_map m;
    m.domains = {"AF-P1-F1_01", "AF-P1-F1_02"};
    m.numbering = std::make_shared<const std::vector<brookn>>(
        std::vector<brookn>{{1, ' ', ' '}, {2, ' ', ' '}, {3, ' ', ' '}, {4, ' ', ' '}, {5, ' ', ' '}});
    m.structure_path = "/models/AF-P1-F1.cif";
    m.segments = {seg(0, {1, ' ', ' '}, {1, ' ', ' '}, 0, 0), seg(0, {5, ' ', ' '}, {5, ' ', ' '}, 4, 4),
                  seg(1, {2, ' ', ' '}, {4, ' ', ' '}, 1, 3)};
    screen_row row = row_with(m, "AF-P1-F1");
    row.code = "AF-P1-F1";
    row.insertion = "AF-P1-F1_02";
    row.host = "AF-P1-F1_01";
    const std::string pml = pymol_script(row);
    EXPECT_TRUE(has_line(pml, "select insertion_AF_P1_F1_02, (structure_AF_P1_F1 and resi 2-4)")) << pml;
    EXPECT_EQ(pml.find("color grey80, structure_AF_P1_F1 and not"), std::string::npos) << "no chain to grey around";
    // The entry's file of a chain identifier: the chain it names.
    m.structure_chain = 'B';
    row.map = std::make_shared<const domain_map>(m);
    EXPECT_TRUE(
        has_line(pymol_script(row), "select insertion_AF_P1_F1_02, (structure_AF_P1_F1 and chain B and resi 2-4)"));
    EXPECT_TRUE(has_line(chimerax_script(row), "name frozen insertion_AF_P1_F1_02 #1/B:2-4"));
    // A numbering read from a file names its blank chain.
    m.numbering_path = "/d/x.dssp";
    m.structure_chain = '\0';
    row.map = std::make_shared<const domain_map>(m);
    EXPECT_TRUE(
        has_line(pymol_script(row), "select insertion_AF_P1_F1_02, (structure_AF_P1_F1 and chain \"\" and resi 2-4)"));
}

TEST(ViewerScripts, ARowWithoutAMapSaysSo) {
    screen_row row;
    row.input = "x";
    row.kesto = verdict::fail;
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
        {"", "/d/1abc.cif.gz", "/d/1abc.cif.gz"},             // a numbering from a structure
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

TEST(ScriptNames, SafeAndUniqueWithinARunAndAcrossItsShards) {
    script_names names;
    const std::tuple<std::string, std::size_t, std::string> cases[] = {
        {"1hpv_flap.domains", 0, "1hpv_flap"},  // named here, in lower case: the name alone
        {"dir/1hpv_flap.domains", 1, "1hpv_flap-2"},
        {"other/1hpv_flap.domains.gz", 2, "1hpv_flap-3"},
        {"1hpv_flap.domains", 3, "1hpv_flap-4"},  // the same file again
        {"1HPV_FLAP.domains", 4, "1HPV_FLAP-5"},  // folders that ignore case
        {"x-7.domains", 5, "x-7-6"},              // could be another's numbered name
        {"x-7b.domains", 6, "x-7b"},
        {"2024.domains", 7, "2024"},
        {"1cnsA", 8, "1cnsA-9"},  // a table's chain: another table may name it too
        {"../..", 9, "_.-10"},
        {"/", 10, "row-11"},
        {"", 11, "row-12"},
        {".hidden.domains", 12, "_hidden-13"},
        {".domains", 13, "_domains-14"},
        {std::string("a\0b/c d", 7), 14, "c_d-15"},
        {"x;rm -rf ~.domains", 15, "x_rm_-rf__-16"},
        {"\xc3\xbc.domains", 16, "__-17"},
        {std::string(300, 'x'), 17, std::string(100, 'x') + "-18"},
        {"1cnsA", 17, "1cnsA-18"},  // a place given twice still gives a new name
        {"1cnsa", 17, "1cnsa-18-2"},
    };
    for (const auto& [input, place, want] : cases) EXPECT_EQ(names.next(input, place), want) << input;
}

TEST(ScriptNames, AShardNamesItsRowsAsTheWholeRunDoes) {
    const std::vector<std::string> inputs = {"a/f.domains", "b/f.domains", "f.domains", "g.domains", "c/f.domains"};
    script_names whole;
    std::vector<std::string> want;
    for (std::size_t k = 0; k < inputs.size(); ++k) want.push_back(whole.next(inputs[k], k));
    EXPECT_EQ(want, (std::vector<std::string>{"f-1", "f-2", "f", "g", "f-5"}));
    for (const std::size_t cut : {1, 2, 3}) {
        script_names first, second;
        for (std::size_t k = 0; k < inputs.size(); ++k)
            EXPECT_EQ((k < cut ? first : second).next(inputs[k], k), want[k]) << cut << " " << inputs[k];
    }
}

}  // namespace
}  // namespace voral
