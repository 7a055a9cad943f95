// The per-residue property readers, their stretches and the string filters.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "voral/rdssp.h"

namespace voral {
namespace {

using test::data_path;
using test::TempDir;

// One residue as Biopython's DSSP parser read it (tests/data/rdssp/*.biopython.tsv).
struct Expected {
    // The members are grouped by type, not in the order of the file's columns; biopython_table
    // reads them in column order.
    int index, resseq, acc;
    char chain, icode, aa, ss;
    double phi, psi;
    int hb_pos[4];
    double hb_energy[4];
};

// Fields are separated by white space, which >> skips, so a blank chain or insertion code is
// written as "_" and turned back into a blank here. A file that cannot be opened gives no rows,
// which the caller has to check.
std::vector<Expected> biopython_table(const std::string& code) {
    std::ifstream in(data_path("rdssp/" + code + ".biopython.tsv"));
    std::vector<Expected> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Expected e{};
        std::string chain, icode;
        f >> e.index >> chain >> e.resseq >> icode >> e.aa >> e.ss >> e.acc >> e.phi >> e.psi;
        for (int k = 0; k < 4; ++k) f >> e.hb_pos[k] >> e.hb_energy[k];
        e.chain = chain == "_" ? ' ' : chain[0];
        e.icode = icode == "_" ? ' ' : icode[0];
        // Checked after the last field: a missing or malformed one leaves the stream failed, and
        // the row's text is shown.
        EXPECT_TRUE(f) << line;
        rows.push_back(e);
    }
    return rows;
}

// The parameter is a file code that names both the DSSP file and the Biopython table to compare it
// with.
class AgainstBiopython : public testing::TestWithParam<const char*> {};

TEST_P(AgainstBiopython, ResidueByResidue) {
    const std::string path = data_path(std::string(GetParam()) + ".dssp");
    const std::vector<Expected> rows = biopython_table(GetParam());
    // Without rows the loop below would compare nothing and the test would pass.
    ASSERT_FALSE(rows.empty());

    const std::vector<brookn> bn = get_bn(path);
    const std::vector<int> n = get_n(path);
    std::string aa = get_aa(path);
    std::string ss = get_ss(path);
    // The table writes a residue without structure as '-', since >> could not read a blank; the
    // string is changed in place to match.
    dblank_ss(ss);
    const std::vector<int> acc = get_acc(path);
    const std::vector<ps> angles = get_phipsi(path);
    // Same order as the four pairs in a table row, so index k means the same bond in both.
    std::vector<hbond> hb[4] = {get_hb(path, "NHO1"), get_hb(path, "ONH1"), get_hb(path, "NHO2"), get_hb(path, "ONH2")};
    const std::size_t lines = bn.size();
    // Equal sizes let one position index all the tables; a reader that dropped break lines would
    // be shifted against the others from the first break on.
    for (const auto* size : {&n, &acc}) EXPECT_EQ(size->size(), lines);
    EXPECT_EQ(aa.size(), lines);
    EXPECT_EQ(ss.size(), lines);
    EXPECT_EQ(angles.size(), lines);
    for (const auto& h : hb) EXPECT_EQ(h.size(), lines);

    // Biopython skips the break lines; every other line is one of its rows.
    std::size_t residues = 0;
    for (const brookn& b : bn) residues += b.cid != '!';
    EXPECT_EQ(residues, rows.size());

    for (const Expected& e : rows) {
        const std::size_t p = static_cast<std::size_t>(e.index) - 1;  // DSSP numbers count every line
        // Stops before a row with too large a number is used to index the tables.
        ASSERT_LT(p, lines);
        SCOPED_TRACE("DSSP number " + std::to_string(e.index));
        EXPECT_EQ(n[p], e.index);
        EXPECT_EQ(bn[p].n, e.resseq);
        EXPECT_EQ(bn[p].cid, e.chain);
        EXPECT_EQ(bn[p].in, e.icode);
        EXPECT_EQ(aa[p], e.aa);
        EXPECT_EQ(ss[p], e.ss);
        EXPECT_EQ(acc[p], e.acc);
        // The table's values were read as double, the reader gives float; narrowing first compares
        // both at the same precision.
        EXPECT_FLOAT_EQ(angles[p].phi, static_cast<float>(e.phi));
        EXPECT_FLOAT_EQ(angles[p].psi, static_cast<float>(e.psi));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(hb[k][p].pos, e.hb_pos[k]) << k;
            EXPECT_FLOAT_EQ(hb[k][p].energy, static_cast<float>(e.hb_energy[k])) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, AgainstBiopython, testing::Values("1ubi", "1hpv", "2n0n", "1r19"));

TEST(FullReaders, OneEntryPerLineBreaksInPlace) {
    // 1hpv: 199 residue lines, the "!*" line at position 100.
    const std::string path = data_path("1hpv.dssp");
    EXPECT_EQ(get_aa(path).size(), 199u);
    EXPECT_EQ(get_aa(path)[99], '!');
    EXPECT_EQ(get_ss(path).size(), 199u);
    EXPECT_EQ(get_sheet(path).size(), 199u);
    // A break line keeps its own line number, here 100, although its residue number in get_bn is
    // 0.
    EXPECT_EQ(get_n(path)[99], 100);
    EXPECT_EQ(get_acc(path)[99], 0);
    EXPECT_EQ(get_bridge(path).size(), 199u);
    EXPECT_EQ(get_tco(path).size(), 199u);
    EXPECT_EQ(get_kappa(path).size(), 199u);
    EXPECT_EQ(get_alpha(path).size(), 199u);
    EXPECT_EQ(get_ca(path).size(), 199u);
    EXPECT_EQ(get_ca(path)[99].x, 0.0f);
    // The break's angle reads as 360, not 0 as its accessibility and coordinates do, so a test for
    // zero does not find breaks in every table.
    EXPECT_EQ(get_phipsi(path)[99].phi, 360.0f);
    EXPECT_EQ(get_n(path)[100], 101);
}

TEST(FullReaders, TodaysLayoutReadByHand) {
    // 1ubi residue 3, read off the file: "-0.907  22.3-128.1-129.9 159.8   26.3   30.1    7.5",
    // bridge partner 15, sheet A; residue 4 has partners 14 and 66.
    const std::string path = data_path("1ubi.dssp");
    EXPECT_FLOAT_EQ(get_tco(path)[2], -0.907f);
    EXPECT_FLOAT_EQ(get_kappa(path)[2], 22.3f);
    EXPECT_FLOAT_EQ(get_alpha(path)[2], -128.1f);
    const threed ca = get_ca(path)[2];
    EXPECT_FLOAT_EQ(ca.x, 26.3f);
    EXPECT_FLOAT_EQ(ca.y, 30.1f);
    EXPECT_FLOAT_EQ(ca.z, 7.5f);
    EXPECT_EQ(get_bridge(path)[2].one, 15);
    // 0 stands for no second partner.
    EXPECT_EQ(get_bridge(path)[2].two, 0);
    EXPECT_EQ(get_bridge(path)[3].one, 14);
    EXPECT_EQ(get_bridge(path)[3].two, 66);
    EXPECT_EQ(get_sheet(path)[2], 'A');
    EXPECT_EQ(get_sheet(path)[0], ' ');
}

TEST(FullReaders, ClassicLayoutAgreesWithTodays) {
    // The first ten lines of classic.dssp are 1ubi residues 1-10 in the classic columns.
    const std::string classic = data_path("rdssp/classic.dssp");
    const std::string wide = data_path("1ubi.dssp");
    const auto ca_c = get_ca(classic), ca_w = get_ca(wide);
    const auto pp_c = get_phipsi(classic), pp_w = get_phipsi(wide);
    const auto tco_c = get_tco(classic), tco_w = get_tco(wide);
    const auto kap_c = get_kappa(classic), kap_w = get_kappa(wide);
    const auto alp_c = get_alpha(classic), alp_w = get_alpha(wide);
    ASSERT_EQ(ca_c.size(), 14u);
    // Only these ten lines are shared; the other four, the break and chain B, have no counterpart
    // at the same place in 1ubi.
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Exact comparison is right here: the same digits read from different columns must give
        // the same float.
        EXPECT_EQ(ca_c[i].x, ca_w[i].x);
        EXPECT_EQ(ca_c[i].y, ca_w[i].y);
        EXPECT_EQ(ca_c[i].z, ca_w[i].z);
        EXPECT_EQ(pp_c[i].phi, pp_w[i].phi);
        EXPECT_EQ(pp_c[i].psi, pp_w[i].psi);
        EXPECT_EQ(tco_c[i], tco_w[i]);
        EXPECT_EQ(kap_c[i], kap_w[i]);
        EXPECT_EQ(alp_c[i], alp_w[i]);
    }
    for (const char* type : {"NHO1", "ONH1", "NHO2", "ONH2"}) {
        const auto c = get_hb(classic, type), w = get_hb(wide, type);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(c[i].pos, w[i].pos) << type << i;
            EXPECT_EQ(c[i].energy, w[i].energy) << type << i;
        }
    }
    // Agreement alone would also hold if both layouts were misread alike, so one bond is pinned to
    // its known value.
    EXPECT_EQ(get_hb(classic, "ONH1")[0].pos, 16);
    EXPECT_FLOAT_EQ(get_hb(classic, "ONH1")[0].energy, -3.5f);
}

TEST(FullReaders, ClassicFixtureColumns) {
    const std::string path = data_path("rdssp/classic.dssp");
    std::string aa = get_aa(path);
    EXPECT_EQ(aa, "MQIFVKTLTG!cbK");
    // Lowercase letters become C, so "cb" turns into "CC", while the '!' of the break stays. The
    // string itself is changed.
    EXPECT_EQ(disul_s(aa), "MQIFVKTLTG!CCK");
    std::string ss = get_ss(path);
    EXPECT_EQ(ss, " EEEEEETTS  TS");
    // Index 10 is the break and index 11 a residue without structure; both become '-', so breaks
    // can be told only from the amino acid string.
    EXPECT_EQ(dblank_ss(ss), "-EEEEEETTS--TS");
    EXPECT_EQ(get_sheet(path), " AAAAAA      B");
    EXPECT_EQ(get_acc(path)[11], 1234);  // four digits, read whole
    EXPECT_EQ(get_acc(path)[13], 7);
    // The partners are line numbers of the file, not residue numbers: 14 is the last line, which
    // holds residue 53.
    EXPECT_EQ(get_bridge(path)[11].one, 14);
    EXPECT_EQ(get_bridge(path)[11].two, 13);
    EXPECT_EQ(get_n(path)[13], 14);
    const threed ca = get_ca(path)[10];  // the break line
    EXPECT_EQ(ca.x, 0.0f);
    EXPECT_EQ(ca.y, 0.0f);
    EXPECT_EQ(ca.z, 0.0f);
}

TEST(FullReaders, ShortAndOddLines) {
    TempDir dir;
    const std::string path = dir.write("short.dssp",
                                       "  #  RESIDUE\n"
                                       "    1    1 A M\n"     // ends before the structure column
                                       "   xx    2 A K  H\n"  // no number in columns 1-5
                                       "    3\n");
    auto run = test::run_captured([&] {
        std::printf("[%s][%s][%s]", get_aa(path).c_str(), get_ss(path).c_str(), get_sheet(path).c_str());
        for (int v : get_n(path)) std::printf(" %d", v);
        for (int v : get_acc(path)) std::printf(" %d", v);
        for (const threed& c : get_ca(path)) std::printf(" %g", c.x + c.y + c.z);
    });
    // Missing columns read as blanks and missing numbers as 0. The amino acid is in column 14 and
    // the structure in column 17, so M is found without a structure and K with H, while the third
    // line has neither. The numbers are three from get_n (1, 0 for "xx", 3), three accessibilities
    // and three coordinate sums.
    EXPECT_EQ(run.out, "[MK ][ H ][   ] 1 0 3 0 0 0 0 0 0");
    // The lines' fields cannot be located: each line is named twice on standard error.
    EXPECT_NE(run.err.find("ERROR: incorrect number of commas in DSSP file\n    1    1 A M\n"), std::string::npos);
    // Lines whose fields cannot be located are reported, but the reading goes on and the program
    // does not fail.
    EXPECT_EQ(run.status, 0);
}

TEST(GetHb, TypeNames) {
    TempDir dir;
    const std::string path = data_path("1ubi.dssp");
    // 1ubi residue 1: "0, 0.0    16,-3.5     0, 0.0     2,-0.4".
    struct Case {
        const char* type;
        int pos;
        float energy;
    };
    // Each name picks one of the line's four pairs, in the order they stand in the file.
    for (const Case& c :
         {Case{"NHO1", 0, 0.0f}, Case{"ONH1", 16, -3.5f}, Case{"NHO2", 0, 0.0f}, Case{"ONH2", 2, -0.4f}}) {
        const hbond h = get_hb(path, c.type)[0];
        EXPECT_EQ(h.pos, c.pos) << c.type;
        EXPECT_FLOAT_EQ(h.energy, c.energy) << c.type;
    }
    // Names must match exactly: other case or a trailing blank is refused.
    for (const char* bad : {"onh2", "ONH3", "", "ONH2 "}) {
        // A wrong name is fatal, unlike a bad line: the text goes to standard error with the
        // "ERROR: " prefix, and the caught error carries it without.
        auto run = test::catch_fatal([&] { get_hb(path, bad); });
        EXPECT_EQ(run.status, 1) << bad;
        EXPECT_EQ(run.err, std::string("ERROR: Unrecognised hbond type: ") + bad + "\n");
        EXPECT_EQ(run.what, std::string("Unrecognised hbond type: ") + bad);
    }
    // Without residue lines the name is never looked at.
    auto run = test::run_captured([&] { std::printf("%zu", get_hb(dir.write("h.dssp", "  #\n"), "bad").size()); });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0");
}

template <class Full, class Part>
void expect_slice(const Full& full, const Part& part, int first, int last, const char* name) {
    // ASSERT_EQ leaves the function on a mismatch, so the loop cannot run past the end of a
    // stretch that came out short. Position i is at index i - 1 of the full table and i - first of
    // the stretch: for 5 to 9, part[0] is compared with full[4].
    ASSERT_EQ(part.size(), static_cast<std::size_t>(last - first + 1)) << name;
    for (int i = first; i <= last; ++i)
        EXPECT_TRUE(std::memcmp(&part[static_cast<std::size_t>(i - first)], &full[static_cast<std::size_t>(i - 1)],
                                sizeof(part[0])) == 0)
            << name << " position " << i;
}

TEST(Stretch, EveryMemberCopiesItsPositions) {
    const std::string p = data_path("1hpv.dssp");
    // A stretch inside chain A, one across the break at 100, the last position alone and the whole
    // file.
    for (auto [first, last] : {std::pair{5, 9}, std::pair{98, 102}, std::pair{199, 199}, std::pair{1, 199}}) {
        expect_slice(get_aa(p), nget_aa(p, first, last), first, last, "aa");
        expect_slice(get_ss(p), nget_ss(p, first, last), first, last, "ss");
        expect_slice(get_sheet(p), nget_sheet(p, first, last), first, last, "sheet");
        expect_slice(get_n(p), nget_n(p, first, last), first, last, "n");
        expect_slice(get_bn(p), nget_bn(p, first, last), first, last, "bn");
        expect_slice(get_acc(p), nget_acc(p, first, last), first, last, "acc");
        expect_slice(get_bridge(p), nget_bridge(p, first, last), first, last, "bridge");
        expect_slice(get_hb(p, "NHO2"), nget_hb(p, "NHO2", first, last), first, last, "hb");
        expect_slice(get_tco(p), nget_tco(p, first, last), first, last, "tco");
        expect_slice(get_kappa(p), nget_kappa(p, first, last), first, last, "kappa");
        expect_slice(get_alpha(p), nget_alpha(p, first, last), first, last, "alpha");
        expect_slice(get_phipsi(p), nget_phipsi(p, first, last), first, last, "phipsi");
        expect_slice(get_ca(p), nget_ca(p, first, last), first, last, "ca");
    }
    EXPECT_EQ(nget_aa(p, 5, 9), "LWQRP");
    // A chain's stretch, as chain_range gives it.
    int count = 0;
    range b = chain_range(p, count, 'B');
    EXPECT_EQ(nget_bn(p, b.s, b.e).front(), (brookn{1, 'B', ' '}));
}

TEST(Stretch, EmptyAndOutsidePositions) {
    const std::string p = data_path("1hpv.dssp");
    // An end one before the start is a valid empty stretch and gives no message.
    auto run = test::run_captured([&] { std::printf("[%s]", nget_aa(p, 10, 9).c_str()); });
    EXPECT_EQ(run.out, "[]");
    EXPECT_EQ(run.err, "");
    struct Case {
        int first, last;
    };
    // An end one before the start is accepted only inside the file: 300 to 299 and -4 to -5 are
    // refused, as is 7 to 5, which ends too early. 198 to 200 gives nothing, not the two positions
    // that exist.
    for (const Case& c : {Case{0, 3}, Case{-4, -5}, Case{198, 200}, Case{7, 5}, Case{300, 299}}) {
        run = test::run_captured(
            [&] { std::printf("%zu %zu", nget_aa(p, c.first, c.last).size(), nget_ca(p, c.first, c.last).size()); });
        EXPECT_EQ(run.out, "0 0") << c.first << " " << c.last;
        const std::string msg = "ERROR: residue positions " + std::to_string(c.first) + " to " +
                                std::to_string(c.last) + " lie outside the 199 residue lines of " + p + "\n";
        // Both readers give the same text, so the order in which printf's arguments are evaluated
        // does not matter.
        EXPECT_EQ(run.err, msg + msg);
    }
    run = test::run_captured([] { std::printf("%zu", nget_phipsi("/nonexistent/x.dssp", 1, 2).size()); });
    EXPECT_EQ(run.out, "0");
    EXPECT_NE(run.err.find("Cannot Open File: /nonexistent/x.dssp"), std::string::npos);
}

TEST(Filters, InPlace) {
    struct Case {
        std::string in, disul, dblank;
    };
    for (const Case& c :
         {Case{"abC X!", "CCC X!", "abC-X!"}, Case{"", "", ""}, Case{"  ", "  ", "--"}, Case{"zH-", "CH-", "zH-"}}) {
        // Each filter gets its own copy, since both change their argument; dblank_ss must see the
        // lowercase letters that disul_s would replace.
        std::string a = c.in, s = c.in;
        // The returned reference is the argument itself, which lets a call stand inside an
        // expression without copying the string.
        EXPECT_EQ(&disul_s(a), &a);
        EXPECT_EQ(a, c.disul);
        EXPECT_EQ(dblank_ss(s), c.dblank);
    }
}

}  // namespace
}  // namespace voral
