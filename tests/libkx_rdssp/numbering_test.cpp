// The residue numbering reader, the column primitives and the chain helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "voral/rdssp.h"

namespace voral {

// GoogleTest finds this printer by argument-dependent lookup, so it stands in namespace voral
// itself; inside the unnamed namespace below it would not be found. A failed comparison then
// shows, say, {52,'B','A'}: number, chain, insertion code.
void PrintTo(const brookn& b, std::ostream* os) { *os << '{' << b.n << ",'" << b.cid << "','" << b.in << "'}"; }

namespace {

using test::data_path;
using test::TempDir;

// The entry expected for a chain break: number 0 and '!' as the chain. A line whose number field
// holds no number is expected to give the same entry, so the two cannot be told apart in the
// table.
const brookn kBreak{0, '!', ' '};

// The shortest usable header: the '#' in column 3 of its second line is what starts the residue
// lines. It ends in a newline, so rows can be appended directly.
std::string header() {
    return "==== Secondary Structure Definition by the program DSSP\n"
           "  #  RESIDUE AA STRUCTURE BP1 BP2  ACC\n";
}

TEST(CheckDssp, HeaderLineDecides) {
    TempDir dir;
    EXPECT_EQ(check_dssp(data_path("1ubi.dssp")), 1);
    EXPECT_EQ(check_dssp(data_path("rdssp/classic.dssp")), 1);
    // Here the '#' stands in column 2, which must not count as a header line.
    EXPECT_EQ(check_dssp(dir.write("none.dssp", "HEADER\n #  not in column 3\n")), 0);
    EXPECT_EQ(check_dssp(dir.write("empty.dssp", "")), 0);
    // A header line that ends the file without a newline still counts.
    EXPECT_EQ(check_dssp(dir.write("last.dssp", "x\n  #")), 1);
    // A missing file gives 0 without a word on standard error, whereas get_bn reports one.
    auto run = test::run_captured([&] { std::printf("%d", check_dssp(dir.file("missing"))); });
    EXPECT_EQ(run.out, "0");
    EXPECT_EQ(run.err, "");
}

TEST(GetBn, RealFilesOfTodaysLayout) {
    // 2n0n: residue 2 missing (a '!' line at position 2), residue 9A last.
    std::vector<brookn> bn = get_bn(data_path("2n0n.dssp"));
    // Index i holds position i + 1: residue 1, the break, residues 3 to 9, then 9A, so 1 + 1 + 7 +
    // 1 = 10 entries.
    ASSERT_EQ(bn.size(), 10u);
    EXPECT_EQ(bn[0], (brookn{1, 'A', ' '}));
    EXPECT_EQ(bn[1], kBreak);
    EXPECT_EQ(bn[2], (brookn{3, 'A', ' '}));
    EXPECT_EQ(bn[8], (brookn{9, 'A', ' '}));
    EXPECT_EQ(bn[9], (brookn{9, 'A', 'A'}));

    // 1hpv: chains A and B both numbered 1-99, a "!*" line between them at position 100.
    bn = get_bn(data_path("1hpv.dssp"));
    // 99 residues, one break and 99 residues make 199. Residue r of chain B is at index 99 + r, so
    // residue 1 is at 100 and residue 99 at 198.
    ASSERT_EQ(bn.size(), 199u);
    EXPECT_EQ(bn[98], (brookn{99, 'A', ' '}));
    EXPECT_EQ(bn[99], kBreak);
    EXPECT_EQ(bn[100], (brookn{1, 'B', ' '}));
    EXPECT_EQ(bn[198], (brookn{99, 'B', ' '}));

    EXPECT_EQ(get_bn(data_path("1r19.dssp")).size(), 1199u);
    EXPECT_EQ(get_bn(data_path("1ubi.dssp")).size(), 76u);
}

TEST(GetBn, ClassicLayoutWithInsertionCode) {
    std::vector<brookn> bn = get_bn(data_path("rdssp/classic.dssp"));
    // Ten residues of chain A, the break, then 52, 52A and 53 of chain B.
    ASSERT_EQ(bn.size(), 14u);
    EXPECT_EQ(bn[9], (brookn{10, 'A', ' '}));
    EXPECT_EQ(bn[10], kBreak);
    EXPECT_EQ(bn[11], (brookn{52, 'B', ' '}));
    EXPECT_EQ(bn[12], (brookn{52, 'B', 'A'}));
    EXPECT_EQ(bn[13], (brookn{53, 'B', ' '}));
}

TEST(GetBn, OddFiles) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        std::vector<brookn> want;
    };
    // Columns 1-5 hold the line number, 6-10 the residue number, 11 the insertion code and 12 the
    // chain. With 1 in the first field and -3 in the second, a reader that took the wrong field
    // would be noticed.
    const std::string row1 = "    1   -3 A M\n";
    // The columns explain the results. In "    2   13A" the A falls in column 11, so it is an
    // insertion code and the chain is blank. In the carriage return case the \r falls in column 12
    // and has to come out as a blank chain.
    const std::vector<Case> cases = {
        {"no header line", "    1    1 A M\n    2    2 A Q\n", {}},
        {"header line only", header(), {}},
        {"lines before the header are ignored", "    7    7 A M\n" + header() + row1, {{-3, 'A', ' '}}},
        // Every line after the header is a residue line, even one with '#' in column 3.
        {"a later # line is a residue line", header() + "  #  RESIDUE AA\n" + row1, {kBreak, {-3, 'A', ' '}}},
        {"blank chain stays blank", header() + "    1  100   X\n", {{100, ' ', ' '}}},
        {"text in the number field is a break", header() + "    1  ABC A M\n", {kBreak}},
        {"short line: missing columns are blanks",
         header() + "    1   12\n    2   13A\n",
         {{12, ' ', ' '}, {13, ' ', 'A'}}},
        {"empty residue line", header() + "\n", {kBreak}},
        {"last line without newline", header() + "    1    5 C M", {{5, 'C', ' '}}},
        {"carriage returns", header() + "    1    5 \r\n", {{5, ' ', ' '}}},
        {"line far longer than any buffer",
         header() + "    1   77 D " + std::string(70000, 'x') + "\n" + row1,
         {{77, 'D', ' '}, {-3, 'A', ' '}}},
    };
    for (const Case& c : cases) {
        // All cases use one file name, so a table remembered by path instead of read afresh would
        // fail here.
        EXPECT_EQ(get_bn(dir.write("f.dssp", c.text)), c.want) << c.name;
    }
}

TEST(GetBn, UnreadableFileGivesMessageAndEmptyTable) {
    TempDir dir;
    const std::string path = dir.file("absent.dssp");
    auto run = test::run_captured([&] { std::printf("%zu", get_bn(path).size()); });
    EXPECT_EQ(run.out, "0");
    EXPECT_EQ(run.err, "Cannot Open File: " + path + ": No such file or directory\n");
    run = test::run_captured([&] { std::printf("%zu", get_bn("").size()); });
    EXPECT_EQ(run.out, "0");
    EXPECT_NE(run.err.find("Cannot Open File: "), std::string::npos);
    // A directory opens for reading but gives no bytes: said so, not taken for an empty file.
    const std::string folder = dir.path.string();
    run = test::run_captured([&] { std::printf("%zu %zu", get_bn(folder).size(), get_aa(folder).size()); });
    EXPECT_EQ(run.out, "0 0");
    const std::string msg = "Cannot Read File: " + folder + ": Is a directory\n";
    // The two readers are arguments of one printf, and C++ leaves their order open. Both must give
    // the same message, so the expected text holds either way.
    EXPECT_EQ(run.err, msg + msg);
}

// Positions count from 0 and both ends are included: 5 to 9 gives the five characters "   12". A
// range past the end keeps its full width in blanks, while one whose end lies before its start
// gives nothing.
TEST(Strbit, CopiesColumnsAndPadsPastTheEnd) {
    const std::string line = "    1   12 A";  // 12 characters
    EXPECT_EQ(strbit(5, 9, line), "   12");
    EXPECT_EQ(strbit(5, 4, line), "");
    EXPECT_EQ(strbit(11, 11, line), "A");
    EXPECT_EQ(strbit(10, 14, line), " A   ");
    EXPECT_EQ(strbit(20, 22, line), "   ");
    EXPECT_EQ(strbit(3, 1, line), "");
    // The explicit length keeps the NUL in the string; strbit has to copy by count, not stop at
    // the zero.
    const std::string with_zero("ab\0cd", 5);
    EXPECT_EQ(strbit(1, 3, with_zero), std::string("b\0c", 3));
}

// Returns the line after the header with its newline kept, because i_fields goes by the length
// including it. The search pattern begins with a newline, so the header must not be the file's
// first line.
std::string first_residue_line(const std::string& path) {
    std::string text = test::read_file(path);
    std::size_t h = text.find("\n  #");
    std::size_t start = text.find('\n', h + 1) + 1;
    return text.substr(start, text.find('\n', start) + 1 - start);
}

TEST(IFields, ClassicLineGivesTheFixedTable) {
    const std::string classic = first_residue_line(data_path("rdssp/classic.dssp"));
    ASSERT_EQ(classic.size(), 129u);
    // Comparing addresses shows that the fixed table itself is returned, not a scanned table with
    // equal columns.
    EXPECT_EQ(&i_fields(classic), &rcol);
    // Without its newline the line is scanned, and the scan finds the same columns.
    const std::string bare = classic.substr(0, 128);
    const std::array<range, 16>& t = i_fields(bare);
    EXPECT_NE(&t, &rcol);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(t[i].s, rcol[i].s) << i;
        EXPECT_EQ(t[i].e, rcol[i].e) << i;
    }
    // A 129-character line is taken as classic without looking at it.
    auto run = test::run_captured([] { i_fields(std::string(128, 'x') + "\n"); });
    // A scan of these x's would have reported missing commas and dots, so silence shows that the
    // length alone decided.
    EXPECT_EQ(run.err, "");
}

TEST(IFields, TodaysLayoutIsScanned) {
    const std::string wide = first_residue_line(data_path("1ubi.dssp"));
    ASSERT_EQ(wide.size(), 137u);
    const std::array<range, 16>& t = i_fields(wide);
    // The order of the sixteen ranges: four pairs of partner and energy (NHO1, ONH1, NHO2, ONH2),
    // then tco, kappa, alpha, phi, psi and the x, y, z coordinates.
    const char* want[16] = {"      0",  " 0.0",   "    16", "-3.5",   "     0", " 0.0",    "     2",  "-0.4",
                            "   0.000", " 360.0", " 360.0", " 360.0", " 153.6", "   26.4", "   25.4", "    2.9"};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(strbit(t[i].s, t[i].e, wide), want[i]) << i;
    // The line has 137 characters with the newline at index 136, so the last field ends at 135.
    EXPECT_EQ(t[15].e, 135);
}

TEST(IFields, EveryAlignmentOfTheFields) {
    // The same fields moved right by k blanks: every range moves with them.
    const std::string wide = first_residue_line(data_path("1ubi.dssp"));
    // A copy, not a reference, so the unmoved ranges stay as they are whatever later calls do with
    // the table they return.
    const std::array<range, 16> base = i_fields(wide);
    for (int k = 1; k <= 9; ++k) {
        const std::string moved = wide.substr(0, 38) + std::string(static_cast<std::size_t>(k), ' ') + wide.substr(38);
        const std::array<range, 16>& t = i_fields(moved);
        // The first field starts at the fixed position 38, where the blanks are put in, so it
        // grows by k while the other fifteen keep their width and shift.
        EXPECT_EQ(t[0].s, 38) << k;
        EXPECT_EQ(t[0].e, base[0].e + k) << k;
        for (int i = 1; i < 16; ++i) {
            EXPECT_EQ(t[i].s, base[i].s + k) << k << " " << i;
            EXPECT_EQ(t[i].e, base[i].e + k) << k << " " << i;
        }
    }
}

TEST(IFields, WrongCountsAreReportedAndReadAsBlanks) {
    std::string wide = first_residue_line(data_path("1ubi.dssp"));
    std::string three = wide;
    // Position 45 is the comma right after the first field, which spans 38 to 44.
    three[45] = ' ';  // one comma fewer
    auto run = test::run_captured([&] {
        const std::array<range, 16>& t = i_fields(three);
        for (const range& r : t) std::printf("[%s]", strbit(r.s, r.e, three).c_str());
    });
    EXPECT_EQ(run.err, "ERROR: incorrect number of commas in DSSP file\n" + three);
    // strbit pads a range beyond the line with blanks, so empty strings mean that the ranges
    // themselves are empty.
    EXPECT_EQ(run.out, "[][][][][][][][][][][][][][][][]");

    // Adds 11 dots to the 12 the fields hold, and many commas. Too many is reported like too few,
    // commas first.
    std::string many = wide.substr(0, wide.size() - 1) + " 1.2.3.4.5.6.7.8.9.0.1.2,,,,,,,,,,,,,,,,,,\n";
    run = test::run_captured([&] { i_fields(many); });
    EXPECT_EQ(run.err, "ERROR: incorrect number of commas in DSSP file\n" + many +
                           "ERROR: incorrect number of dots in DSSP file\n" + many);
    // A line without its newline gets one in the report, so reports stay one per line.
    run = test::run_captured([] { i_fields("    1    1 A M"); });
    EXPECT_EQ(run.err,
              "ERROR: incorrect number of commas in DSSP file\n    1    1 A M\n"
              "ERROR: incorrect number of dots in DSSP file\n    1    1 A M\n");
}

TEST(Chains, RangesAndLists) {
    // Starts at a value no file can give, so a call that leaves count unset is noticed.
    int count = -1;
    // 1hpv: A at 1-99, the "!*" line at 100, B at 101-199.
    range a = chain_range(data_path("1hpv.dssp"), count, 'A');
    EXPECT_EQ(count, 199);
    EXPECT_EQ(a.s, 1);
    EXPECT_EQ(a.e, 100);  // the break line before the next chain lies inside
    range b = chain_range(data_path("1hpv.dssp"), count, 'B');
    EXPECT_EQ(b.s, 101);
    EXPECT_EQ(b.e, 199);
    EXPECT_EQ(chain_list(data_path("1hpv.dssp"), count), "AB");
    EXPECT_EQ(count, 199);

    // 2n0n: one chain with a break line inside it.
    range r = chain_range(data_path("2n0n.dssp"), count, 'A');
    EXPECT_EQ(r.s, 1);
    // The break at position 2 does not end the range, since chain A goes on after it.
    EXPECT_EQ(r.e, 10);
    EXPECT_EQ(chain_list(data_path("2n0n.dssp"), count), "A");

    // classic.dssp: A at 1-10, break at 11, B at 12-14.
    r = chain_range(data_path("rdssp/classic.dssp"), count, 'B');
    EXPECT_EQ(count, 14);
    EXPECT_EQ(r.s, 12);
    EXPECT_EQ(r.e, 14);

    r = chain_range(data_path("1hpv.dssp"), count, 'Z');
    // Positions count from 1, so 0 to 0 marks a chain that is not there; count is still set.
    EXPECT_EQ(r.s, 0);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(count, 199);
}

TEST(Chains, HandMadeOrders) {
    TempDir dir;
    // Makes one residue line per character: '!' becomes a break line, anything else a residue of
    // that chain, a blank included. Line and residue numbers both equal the position.
    auto file = [&](const std::string& chains) {
        std::string t = header();
        int k = 1;
        for (char c : chains) {
            char line[64];
            if (c == '!')
                std::snprintf(line, sizeof line, "%5d        !\n", k);
            else
                std::snprintf(line, sizeof line, "%5d%5d %c X\n", k, k, c);
            t += line;
            ++k;
        }
        return dir.write("c.dssp", t);
    };
    int count = 0;
    EXPECT_EQ(chain_list(file("AAB!BAA"), count), "ABA");  // A comes back: listed again
    EXPECT_EQ(count, 7);
    // A break alone does not start a new entry; only a change of chain does.
    EXPECT_EQ(chain_list(file("AA!AA"), count), "A");
    EXPECT_EQ(chain_list(file("   "), count), " ");
    EXPECT_EQ(chain_list(file(""), count), "");
    EXPECT_EQ(count, 0);

    struct Case {
        const char* chains;
        char cid;
        int s, e;
    };
    // A range takes the chain's first run only (AABAA gives 1 to 2). A break after the run counts
    // as part of it, one before it does not: !A! gives 2 to 3.
    for (const Case& c : {Case{"AAAB", 'A', 1, 3}, Case{"AAA!B", 'A', 1, 4}, Case{"BAAA", 'A', 2, 4},
                          Case{"AABAA", 'A', 1, 2}, Case{"!A!", 'A', 2, 3}, Case{"AB", 'B', 2, 2}}) {
        range r = chain_range(file(c.chains), count, c.cid);
        EXPECT_EQ(r.s, c.s) << c.chains;
        EXPECT_EQ(r.e, c.e) << c.chains;
    }
}

}  // namespace
}  // namespace voral
