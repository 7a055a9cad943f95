// A domain assignment printed as domain lines with its RasMol colouring script, and
// that script run by RasMol itself on the real entry.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "voral/rdssp.h"
#include "voral/vzs_fenro_utils.h"

using namespace voral;
using voral::test::MemStream;
using voral::test::run_captured;

namespace {

const std::vector<brookn> numbering = {
    {1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', 'X'}, {4, 'A', ' '}, {5, 'B', ' '}, {6, 'B', ' '},
};

Vzd_Domain dom(int s1, int e1, int assigned = -2, int type = 1, int s2 = 0, int e2 = 0) {
    Vzd_Domain d;
    d.start1 = s1;
    d.end1 = e1;
    d.start2 = s2;
    d.end2 = e2;
    d.type = type;
    d.d_assigned = assigned;
    return d;
}

class PrintDomains : public ::testing::Test {
protected:
    void SetUp() override {
        code = "1abc";
        pdb_file = "pdb1abc.ent";
    }
    void TearDown() override {
        code.reset();
        pdb_file.reset();
    }
};

TEST_F(PrintDomains, WithoutScriptOnlyBannerAndDomainLines) {
    Vzd_Domain_List dl;
    dl.domains = {dom(1, 2), dom(5, 6, -2, 2, 3, 4)};
    dl.domains[0].id = "A";
    dl.domains[1].id = std::string(240, 'B');  // a head far beyond any fixed buffer
    MemStream text;
    vzd_print_domains(dl, numbering, text, nullptr, 'A');
    EXPECT_EQ(text.str(),
              "\nVORAL DOMAINS\n"
              "pdb1abc.ent 1abcA { A 1 _ to A 2 _ }\n"
              "pdb1abc.ent 1abc" +
                  std::string(240, 'B') + " { B 5 _ to B 6 _ A 3 X to A 4 _ }\n");
}

TEST_F(PrintDomains, MergedEntryIsWrittenAfterItsHostAndNumberedByIndex) {
    // Entry 0 (two segments) is merged into entry 1; a bit left over joins entry 1 with
    // its first segment only.
    Vzd_Domain_List dl;
    dl.domains = {dom(1, 2, 1, 2, 3, 4), dom(5, 6)};
    dl.domains[1].id = "X";
    dl.bits_left_over = {dom(1, 1, 0), dom(3, 4, 1, 2, 1, 2)};
    MemStream text;
    MemStream script;
    vzd_print_domains(dl, numbering, text, script, '*');
    EXPECT_EQ(text.str(),
              "\nVORAL DOMAINS\n"
              "pdb1abc.ent 1abcX { B 5 _ to B 6 _ A 1 _ to A 2 _ A 3 X to A 4 _ A 3 X to A 4 _ }\n");
    EXPECT_EQ(script.str(),
              "#\n# Domains of 1abc\n#\n"
              "load pdb1abc.ent\n"
              "wireframe off\n"
              "backbone 80\n"
              "# domain 2\n"
              "select 5-6 and :B\ncolour green\n"
              "select 1-2 and :A\ncolour green\n"
              "select 3-4 and :A\ncolour green\n"
              "select 3-4 and :A\ncolour green\n");
}

TEST_F(PrintDomains, ElevenEntriesWarnAndColoursRepeatEveryTen) {
    Vzd_Domain_List dl;
    for (int i = 0; i < 11; ++i) dl.domains.push_back(dom(1, 2));
    dl.domains[3].d_assigned = 0;  // entries that are not domains still count
    code = "2xyzA";
    MemStream text;
    MemStream script;
    vzd_print_domains(dl, numbering, text, script, 'B');
    std::string s = script.str();
    EXPECT_EQ(s.substr(0, s.find("wireframe")),
              "#\n# Domains of 2xyzA\n#\n"
              "# WARNING, too many domains, some overlap in colours\n"
              "load pdb2xyz.ent\n"
              "restrict *:B.*\n");
    const std::string seg = "select 1-2 and :A\n";
    EXPECT_NE(s.find("# domain 1\n" + seg + "colour red\n" + seg + "colour red\n"), std::string::npos);
    EXPECT_EQ(s.find("# domain 4\n"), std::string::npos);
    EXPECT_NE(s.find("# domain 5\n" + seg + "colour purple\n"), std::string::npos);
    EXPECT_NE(s.find("# domain 10\n" + seg + "colour redorange\n"), std::string::npos);
    EXPECT_TRUE(s.ends_with("# domain 11\n" + seg + "colour red\n"));
    code = "2xyz";
    dl.domains.pop_back();
    MemStream ten;
    vzd_print_domains(dl, numbering, text, ten, '*');
    EXPECT_EQ(ten.str().find("WARNING"), std::string::npos);
}

TEST_F(PrintDomains, ACodeShorterThanFourCharactersIsLoadedWhole) {
    Vzd_Domain_List dl;
    dl.domains = {dom(1, 2)};
    code = "1ab";
    MemStream text;
    MemStream script;
    vzd_print_domains(dl, numbering, text, script, '*');
    EXPECT_EQ(script.str().substr(0, script.str().find("wireframe")), "#\n# Domains of 1ab\n#\nload pdb1ab.ent\n");
}

TEST_F(PrintDomains, BlankChainsGoUnqualifiedAndSegmentsAcrossChainsAreCut) {
    const std::vector<brookn> bn = {{1, ' ', ' '}, {2, ' ', ' '}, {0, '!', ' '}, {1, 'A', ' '}, {3, 'A', 'B'}};
    Vzd_Domain_List dl;
    dl.domains = {dom(1, 2), dom(2, 5), dom(5, 1)};
    MemStream text;
    MemStream script;
    vzd_print_domains(dl, bn, text, script, '*');
    const std::string s = script.str();
    EXPECT_EQ(s.substr(s.find("# domain 1")),
              "# domain 1\nselect 1-2\ncolour red\n"
              "# domain 2\nselect (2-2) or (1-3 and :A)\ncolour green\n"
              "# domain 3\nselect (1-2) or (1-3 and :A)\ncolour blue\n");
}

TEST_F(PrintDomains, StrangeSegmentsWarnOncePerDomainLine) {
    struct Case {
        const char* name;
        Vzd_Domain_List dl;
        int warnings;
    };
    Vzd_Domain_List two_strange;
    two_strange.domains = {dom(4, 5, -2, 2, 2, 1)};  // across chains, then backwards
    Vzd_Domain_List one_residue;
    one_residue.domains = {dom(3, 3)};
    Vzd_Domain_List bit_strange;
    bit_strange.domains = {dom(1, 2)};
    bit_strange.bits_left_over = {dom(6, 5, 0)};
    Vzd_Domain_List merged_strange;
    merged_strange.domains = {dom(1, 2), dom(3, 3, 0)};
    Vzd_Domain_List fine;
    fine.domains = {dom(1, 4), dom(5, 6)};
    const Case cases[] = {
        {"two strange segments in one domain", two_strange, 1},
        {"one-residue segment", one_residue, 1},
        {"strange bit left over", bit_strange, 1},
        {"one-residue merged entry", merged_strange, 1},
        {"two good domains", fine, 0},
    };
    for (const Case& c : cases) {
        auto run = run_captured([&] { vzd_print_domains(c.dl, numbering, stdout, nullptr, '*'); });
        std::size_t n = 0;
        for (std::size_t p = 0;
             (p = run.out.find("}\nWARNING : domain has a strange format check pdb file\n", p)) != std::string::npos;
             ++p)
            ++n;
        EXPECT_EQ(n, static_cast<std::size_t>(c.warnings)) << c.name << "\n" << run.out;
        EXPECT_EQ(run.out.find("WARNING") == std::string::npos, c.warnings == 0) << c.name;
    }
}

const char* rasmol = "/usr/lib/rasmol/rasmol.8";

// One command RasMol read, as it echoes it after its prompt, and the lines it replied.
struct Exchange {
    std::string command;
    std::vector<std::string> reply;
};

// Runs RasMol on the commands of script, fed on its standard input as a user types them
// (in this mode it reports how many atoms each selection holds), and returns the
// exchanges it printed.
std::vector<Exchange> run_rasmol(const std::filesystem::path& dir, const std::string& script) {
    std::string cmd =
        "cd '" + dir.string() + "' && timeout 60 env -u DISPLAY " + rasmol + " -nodisplay < '" + script + "' 2>&1";
    std::string out;
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {{"popen failed", {}}};
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    std::vector<Exchange> t;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        if (l.starts_with("RasMol> "))
            t.push_back({l.substr(8), {}});
        else if (!t.empty() && l.find_first_not_of(' ') != std::string::npos)
            t.back().reply.push_back(l);
    }
    if (status != 0) t.push_back({"exit status " + std::to_string(status) + " (timeout?)", {"!"}});
    return t;
}

// The number of atoms a reply says are selected, or -1 when it is not such a reply.
int selected(const std::vector<std::string>& reply) {
    static const std::regex count(R"(^(No|[0-9]+) atoms? selected!$)");
    std::smatch m;
    if (reply.size() != 1 || !std::regex_match(reply[0], m, count)) return -1;
    return m[1] == "No" ? 0 : std::stoi(m[1]);
}

// Replies a good script never draws: any reply to a command that selects nothing
// (colour, wireframe, a comment, ...), a selection without its count, a failed load.
std::vector<std::string> rasmol_errors(const std::vector<Exchange>& t) {
    std::vector<std::string> errors;
    for (const Exchange& x : t) {
        const bool selects = x.command.starts_with("select ") || x.command.starts_with("restrict ");
        bool bad = selects ? selected(x.reply) < 0 : !x.reply.empty();
        if (x.command.starts_with("load ")) {
            bad = false;
            for (const std::string& r : x.reply) bad |= r.find("Error") != std::string::npos;
        }
        if (bad) errors.push_back(x.command + " -> " + (x.reply.empty() ? "" : x.reply.back()));
    }
    return errors;
}

// Residues from..to of one chain.
struct Residues {
    char chain;
    int from, to;
};

// The atoms of the given residues, counted from the coordinate records of a PDB file:
// chain in column 22, residue number in columns 23-26.
int atoms_in(const std::string& pdb, const std::vector<Residues>& residues) {
    std::istringstream in(pdb);
    int n = 0;
    for (std::string l; std::getline(in, l);) {
        if (!(l.starts_with("ATOM  ") || l.starts_with("HETATM")) || l.size() < 27) continue;
        const int number = std::stoi(l.substr(22, 4));
        for (const Residues& r : residues)
            if (l[21] == r.chain && number >= r.from && number <= r.to) ++n;
    }
    return n;
}

TEST_F(PrintDomains, RasMolSelectsEachSegmentWithinItsChain) {
    struct stat st;
    if (stat(rasmol, &st) != 0) GTEST_SKIP() << "RasMol is not installed (" << rasmol << " is absent)";
    // HIV protease: chains A and B, both numbered 1-99, a chain-break line between, so
    // residue numbers alone name two places.
    std::vector<brookn> bn = get_bn(voral::test::data_path("1hpv.dssp"));
    ASSERT_EQ(bn.size(), 199u);
    ASSERT_EQ(bn[99], (brookn{0, '!', ' '}));
    const std::string pdb = voral::test::read_file(voral::test::data_path("1hpv.pdb"));
    voral::test::TempDir dir;
    dir.write("pdb1hpv.ent", pdb);
    code = "1hpv";
    pdb_file = "pdb1hpv.ent";
    Vzd_Domain_List dl;
    dl.domains = {dom(1, 50, -2, 2, 150, 199), dom(51, 99), dom(101, 149, 0)};
    dl.domains[0].id = "A";
    dl.domains[1].id = "B";
    dl.bits_left_over = {dom(60, 70, 1), dom(95, 105, 1)};  // the second crosses the chains
    // The segments in the order the script colours them, as residues of 1hpv.pdb.
    const std::vector<std::vector<Residues>> segments = {
        {{'A', 1, 50}},  {{'B', 50, 99}}, {{'B', 1, 49}},                // domain 1
        {{'A', 51, 99}}, {{'A', 60, 70}}, {{'A', 95, 99}, {'B', 1, 5}},  // domain 2
    };
    for (char chain : {'*', 'B'}) {
        std::string path = dir.file(std::string("domains_") + chain + ".spt");
        std::FILE* script = std::fopen(path.c_str(), "w");
        ASSERT_NE(script, nullptr);
        MemStream text;
        vzd_print_domains(dl, bn, text, script, chain);
        std::fputs("quit\n", script);  // RasMol waits for more commands otherwise
        std::fclose(script);
        const std::vector<Exchange> t = run_rasmol(dir.path, path);
        EXPECT_EQ(rasmol_errors(t), std::vector<std::string>{}) << voral::test::read_file(path);
        std::vector<int> got, want;
        for (const Exchange& x : t) {
            // The display is restricted once, to the chain asked for, and never again.
            if (x.command.starts_with("restrict ")) {
                EXPECT_EQ(selected(x.reply), atoms_in(pdb, {{chain, -9999, 9999}})) << x.command;
            }
            if (x.command.starts_with("select ")) got.push_back(selected(x.reply));
        }
        for (const auto& seg : segments) want.push_back(atoms_in(pdb, seg));
        EXPECT_EQ(got, want) << voral::test::read_file(path);
        EXPECT_EQ(std::count(want.begin(), want.end(), 0), 0);
        EXPECT_EQ(voral::test::read_file(path).find("restrict ") == std::string::npos, chain == '*');
    }
    // A script RasMol rejects shows that the check sees its errors.
    std::string broken =
        dir.write("broken.spt", "load pdb1hpv.ent\ncolour notacolour\nselect 1-5:A.CA\nload pdb9zzz.ent\nquit\n");
    EXPECT_EQ(rasmol_errors(run_rasmol(dir.path, broken)).size(), 3u);
}

}  // namespace
