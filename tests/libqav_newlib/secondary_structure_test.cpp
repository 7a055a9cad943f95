// Three-state reduction, smoothing and bridge widening of secondary-structure strings,
// on hand-made strings and on the secondary-structure column of real mkdssp files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "test_support.h"
#include "voral/pdb_readers.h"
#include "voral/secondary_structure.h"

using namespace voral;
using voral::test::data_path;
using voral::test::run_captured;

namespace {

// The DSSP sets the package uses: helices H G I, strands E B, coil blank S T.
constexpr std::string_view kHelix = "HGI";
constexpr std::string_view kStrand = "EB";
constexpr std::string_view kCoil = " ST";

// Column 17 of every residue line (break lines included) of a DSSP file.
std::string dssp_state_column(const std::string& name) {
    std::ifstream in(data_path(name));
    std::string line, column;
    bool table = false;
    while (std::getline(in, line)) {
        if (table)
            column += line.size() > 16 ? line[16] : ' ';
        else if (line.size() > 2 && line[2] == '#')
            table = true;
    }
    return column;
}

int runs_at_least(const std::string& s, char state, std::size_t minimum) {
    int n = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i;
        while (j < s.size() && s[j] == s[i]) ++j;
        if (s[i] == state && j - i >= minimum) ++n;
        i = j;
    }
    return n;
}

TEST(Threestate, MapsTheSetsInCoilHelixStrandOrder) {
    struct Case {
        std::string in, helix, strand, coil, out;
    } cases[] = {
        {"HGIEB STx", "HGI", "EB", " ST", "HHHBBcccx"},  // x is in no set and stays
        {"HEc", "", "", "", "HEc"},                      // empty sets change nothing
        {"ST", "c", "", "ST", "HH"},                     // a c made from coil letters becomes H
        // Each test sees what the one before left: the coil test makes E a c, which
        // neither later set holds, and H made from G is then a strand when B holds H.
        {"E", "E", "E", "E", "c"},
        {"G", "G", "H", "", "B"},
        {"", "H", "E", " ", ""},
    };
    for (auto& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(QAV_threestate(s, c.helix, c.strand, c.coil), 0);
        EXPECT_EQ(s, c.out) << "input '" << c.in << "'";
    }
}

TEST(Smoothsec, RemovesShortRunsAndKeepsLongOnes) {
    struct Case {
        std::string in;
        int minh, mins;
        std::string out;
    } cases[] = {
        {"cHHHcBBcHHHHc", 4, 3, "ccccccccHHHHc"},
        {"HHHHBBB", 4, 3, "HHHHBBB"},  // runs touching the ends and each other
        {"HBHB", 2, 2, "cccc"},
        {"HHH", 0, 0, "HHH"},
        {"", 4, 3, ""},
    };
    for (auto& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(QAV_smoothsec(s, c.minh, c.mins), 0);
        EXPECT_EQ(s, c.out) << "input " << c.in;
    }
}

TEST(Smoothsec, StopsAtAForeignCharacterKeepingWhatItChanged) {
    std::string s = "cHHcEHH";
    auto run = run_captured([&] {
        std::string t = s;
        int rc = QAV_smoothsec(t, 4, 3);
        std::printf("%d %s", rc, t.c_str());
    });
    EXPECT_EQ(run.out, "error: unrecognised secondary structure character found: E\n-1 ccccEHH");
}

TEST(ExtendBridge, WidensIsolatedBridgesButNeverPositionZero) {
    struct Case {
        std::string in;
        char state;
        int max;
        std::string over, out;
    } cases[] = {
        {"cccBccc", 'B', 2, "c", "cBBBBBc"},    {"cBcc", 'B', 5, "c", "cBBB"},
        {"cccBBccc", 'B', 2, "c", "cBBBBccc"},   // forward walk meets the run itself
        {"cccBBccc", 'B', 2, "cB", "cBBBBBcc"},  // unless the state is overwritable
        {"HcBcH", 'B', 3, "c", "HBBBH"},         // a foreign character stops the walk
        {"ccBccBcc", 'B', 1, "c", "cBBBBBBc"},   // each bridge widened once
        {"cccBccc", 'B', 0, "c", "cccBccc"},    {"B", 'B', 4, "c", "B"},
    };
    for (auto& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(QAV_extend_bridge(s, c.state, c.max, c.over), 0);
        EXPECT_EQ(s, c.out) << "input " << c.in << " max " << c.max << " over " << c.over;
    }
}

// Residue counts of each class as Biopython's DSSP reader reads the same files (see
// tests/data/analysis/README.md).
TEST(ThreestateReal, ClassCountsMatchAnIndependentReaderOfTheSameFiles) {
    struct Case {
        const char* file;
        std::size_t lines;
        long helix, strand;
    } cases[] = {
        {"1ubi.dssp", 76, 19, 26},
        {"1hpv.dssp", 199, 8, 107},
        {"1r19.dssp", 1199, 42, 603},
        {"2n0n.dssp", 10, 5, 0},
    };
    for (auto& c : cases) {
        std::string s = dssp_state_column(c.file);
        ASSERT_EQ(s.size(), c.lines) << c.file;
        // PPII letters count as coil here, so the string holds only the three states.
        QAV_threestate(s, kHelix, kStrand, " STP");
        EXPECT_EQ(std::count(s.begin(), s.end(), 'H'), c.helix) << c.file;
        EXPECT_EQ(std::count(s.begin(), s.end(), 'B'), c.strand) << c.file;
        EXPECT_EQ(s.find_first_not_of("HBc"), std::string::npos) << c.file;
    }
}

TEST(ThreestateReal, UbiquitinStringIsTheColumnReducedLetterByLetter) {
    std::string s = dssp_state_column("1ubi.dssp");
    QAV_threestate(s, kHelix, kStrand, " STP");
    // The column mapped with tr 'HGIEB STP' 'HHHBBcccc' in the shell.
    EXPECT_EQ(s, "cBBBBBBccccBBBBBcccccBHHHHHHHHHHHHcccHHHBBBBBccBBcccccBHHHHccccccBBBBBBccccc");
}

TEST(SmoothsecReal, LeavesOnlyRunsAtTheMinimaOnRealFiles) {
    // Runs left after smoothing, counted with a regular expression over Biopython's
    // reading of the same files (tests/data/analysis/README.md).
    struct Case {
        const char* file;
        int helices, strands;
        long helix_res, strand_res;
    } cases[] = {
        {"1ubi.dssp", 2, 4, 16, 22},
        {"1hpv.dssp", 2, 15, 8, 101},
        {"2n0n.dssp", 1, 0, 5, 0},
    };
    for (auto& c : cases) {
        std::string s = dssp_state_column(c.file);
        QAV_threestate(s, kHelix, kStrand, " STP");
        const std::string before = s;
        ASSERT_EQ(QAV_smoothsec(s, 4, 3), 0) << c.file;
        EXPECT_EQ(runs_at_least(s, 'H', 1), c.helices) << c.file;
        EXPECT_EQ(runs_at_least(s, 'B', 1), c.strands) << c.file;
        EXPECT_EQ(std::count(s.begin(), s.end(), 'H'), c.helix_res) << c.file;
        EXPECT_EQ(std::count(s.begin(), s.end(), 'B'), c.strand_res) << c.file;
        // Smoothing only ever turns a state into coil.
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_TRUE(s[i] == before[i] || s[i] == 'c') << c.file << " position " << i;
        }
    }
}

TEST(SmoothsecReal, APolyprolineLetterLeftOutOfTheSetsStopsSmoothing) {
    // mkdssp 4 writes P for polyproline stretches; with the classic coil set it survives
    // the reduction and smoothing refuses it.
    auto run = run_captured([] {
        std::string s = dssp_state_column("1ubi.dssp");
        QAV_threestate(s, kHelix, kStrand, kCoil);
        std::printf("%d", QAV_smoothsec(s, 4, 3));
    });
    EXPECT_EQ(run.out, "error: unrecognised secondary structure character found: P\n-1");
}

}  // namespace

namespace {

// A domain of residues 1.. of chain A with the given letters, states and coordinates.
domain_loc made_domain(const std::string& aa, const std::string& sec, const std::vector<icoord>& coords) {
    domain_loc d;
    d.aa = aa;
    d.sec = sec;
    d.coords = coords;
    for (std::size_t i = 0; i < aa.size(); ++i) d.numb.push_back(brookn{static_cast<int>(i) + 1, 'A', '_'});
    d.ncoords = static_cast<int>(aa.size());
    return d;
}

std::pair<std::vector<sec_element>, std::string> secdef(const domain_loc& d, int mode) {
    voral::test::MemStream out;
    auto elements = QAV_secdef(d, mode, out);
    return {elements, out.str()};
}

TEST(Secdef, ElementsFromTheStateString) {
    // Helix GWGW at (1000, 2000, -1000): each residue's share of the centre is truncated
    // on its own, 57/486 and 186/486 of 1000 giving 117 and 382, so x = 998 and not 1000.
    // Strand XAX at (1000, 0, 0): its mass uses 92 for X, its centre the geometry
    // table's 110 (110/291 and 71/291 of 1000: 378 + 243 + 378).
    std::vector<icoord> c(13, icoord{0, 0, 0});
    for (int i = 2; i < 6; ++i) c[static_cast<std::size_t>(i)] = {1000, 2000, -1000};
    for (int i = 8; i < 11; ++i) c[static_cast<std::size_t>(i)] = {1000, 0, 0};
    auto [el, out] = secdef(made_domain("AAGWGWAAXAXAA", "ccHHHHccBBBcc", c), 0);
    ASSERT_EQ(el.size(), 2u);
    EXPECT_EQ(el[0].type, 'H');
    EXPECT_EQ(el[0].len, 4);
    EXPECT_EQ(el[0].next_gap, 2);
    EXPECT_EQ(el[0].aa, "GWGW");
    EXPECT_EQ(el[0].mass, 486);
    EXPECT_EQ(el[0].cofm, (icoord{998, 1998, -998}));
    EXPECT_EQ(el[1].type, 'B');
    EXPECT_EQ(el[1].len, 3);
    EXPECT_EQ(el[1].next_gap, 0);  // the last element has no next one
    EXPECT_EQ(el[1].mass, 255);
    EXPECT_EQ(el[1].cofm, (icoord{999, 0, 0}));
    EXPECT_EQ(el[1].numb.front(), (brookn{9, 'A', '_'}));
    EXPECT_EQ(out,
              "Sec struc    1, from A    3 _ to A    6 _,    4 residues, H, M=      486, "
              "AA = GWGW, COFM:      998     1998     -998\n"
              "Sec struc    2, from A    9 _ to A   11 _,    3 residues, B, M=      255, "
              "AA = XAX, COFM:      999        0        0\n");
}

TEST(Secdef, AdjacentRunsAreSeparateElementsAndOnlyHAndBCount) {
    std::string sec = "HHBBxGEHc";
    auto [el, out] = secdef(made_domain(std::string(sec.size(), 'A'), sec, std::vector<icoord>(sec.size())), 0);
    ASSERT_EQ(el.size(), 3u);
    EXPECT_EQ(el[0].next_gap, 0);
    EXPECT_EQ(el[1].next_gap, 3);  // x, G and E are gap positions
    EXPECT_EQ(el[2].len, 1);
    auto [none, quiet] = secdef(made_domain("AAA", "ccc", std::vector<icoord>(3)), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(quiet, "");
}

TEST(Secdef, SegmentsAreTypedByTheStateAtTheirMiddle) {
    // Segments of 7 and 6 residues: their middles are offsets 3 and 3.
    domain_loc d = made_domain("GGGGGGGAAAAAA", "cccHcccccBHcc", std::vector<icoord>(13));
    d.nobj = 2;
    d.length = {7, 6};
    auto [el, out] = secdef(d, 1);
    ASSERT_EQ(el.size(), 2u);
    EXPECT_EQ(el[0].type, 'H');
    EXPECT_EQ(el[0].len, 7);
    EXPECT_EQ(el[0].mass, 7 * 57);
    EXPECT_EQ(el[1].type, 'H');
    EXPECT_EQ(el[1].len, 6);
    EXPECT_EQ(el[1].aa, "AAAAAA");
    EXPECT_EQ(el[1].numb.front().n, 8);
    EXPECT_EQ(out.substr(0, out.find('\n')),
              "Sec struc    1, from A    1 _ to A    7 _,    7 residues, H, M=      399, "
              "AA = GGGGGGG, COFM:        0        0        0");
}

TEST(Secdef, SegmentsLongerThanTheRecordKeepWhatItHolds) {
    domain_loc d = made_domain("AAAA", "cHcc", std::vector<icoord>(4));
    d.nobj = 3;
    d.length = {3, 5, 0};
    auto [el, out] = secdef(d, 1);
    ASSERT_EQ(el.size(), 3u);
    EXPECT_EQ(el[0].type, 'H');
    EXPECT_EQ(el[1].len, 1);     // only residue 4 is held
    EXPECT_EQ(el[1].type, ' ');  // its middle lies beyond the state string
    EXPECT_EQ(el[2].len, 0);
    EXPECT_NE(out.find("Sec struc    3, from \x20    0 \x20 to \x20    0 \x20,    0 residues"), std::string::npos)
        << out;
}

}  // namespace

namespace {

// Ubiquitin chain A as a domain: its Cα atoms from the PDB file and its states from the
// mkdssp file, reduced (P as coil) and smoothed with minima 4 and 3.
domain_loc ubiquitin() {
    domain_loc d;
    std::FILE* pdb = std::fopen(data_path("1ubi.pdb").c_str(), "r");
    EXPECT_NE(pdb, nullptr);
    int count = 0;
    brookn chain{0, 'A', ' '};
    EXPECT_EQ(QAV_igetca(pdb, d.coords, d.aa, d.numb, count, chain, chain, SEG_CHAIN, 1000, 0, 1000, stdout), 0);
    std::fclose(pdb);
    d.ncoords = count;
    d.sec = dssp_state_column("1ubi.dssp");
    QAV_threestate(d.sec, kHelix, kStrand, " STP");
    QAV_smoothsec(d.sec, 4, 3);
    return d;
}

// Elements worked out with Biopython from the same files (tests/data/analysis/
// secdef_reference.py): centres in thousandths of an ångström from the unrounded
// coordinates.
struct RefElement {
    char type;
    int first, last, len, mass;
    const char* aa;
    double x, y, z;
};

void expect_element(const sec_element& el, const RefElement& ref) {
    SCOPED_TRACE(ref.aa);
    EXPECT_EQ(el.type, ref.type);
    EXPECT_EQ(el.numb.front().n, ref.first);
    EXPECT_EQ(el.numb.back().n, ref.last);
    EXPECT_EQ(el.len, ref.len);
    EXPECT_EQ(el.mass, ref.mass);
    EXPECT_EQ(el.aa, ref.aa);
    // Each residue's share of the centre is truncated toward zero on its own, and the
    // coordinates are truncated to thousandths: the centre lies at most len + 1 units
    // below the true one (all coordinates here are positive) and never above it by more
    // than one.
    const double exact[3] = {ref.x, ref.y, ref.z};
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(el.cofm[static_cast<std::size_t>(k)], exact[k] + 1) << "axis " << k;
        EXPECT_GE(el.cofm[static_cast<std::size_t>(k)], exact[k] - ref.len - 1) << "axis " << k;
    }
}

TEST(SecdefReal, UbiquitinElements) {
    const domain_loc d = ubiquitin();
    ASSERT_EQ(d.ncoords, 76);
    auto [el, out] = secdef(d, 0);
    const RefElement ref[] = {
        {'B', 2, 7, 6, 716, "QIFVKT", 27630.0, 33570.1, 10389.1},
        {'B', 12, 16, 5, 557, "TITLE", 30981.4, 33076.9, 7348.0},
        {'H', 23, 34, 12, 1395, "IENVKAKIQDKE", 37154.9, 27694.9, 13237.0},
        {'B', 41, 45, 5, 657, "QRLIF", 28402.8, 29965.3, 20592.7},
        {'H', 56, 59, 4, 478, "LSDY", 22802.2, 19824.3, 14594.3},
        {'B', 66, 71, 6, 676, "TLHLVL", 28136.6, 33894.5, 18200.5},
    };
    ASSERT_EQ(el.size(), std::size(ref));
    for (std::size_t i = 0; i < el.size(); ++i) expect_element(el[i], ref[i]);
    const int gaps[] = {4, 6, 6, 10, 6, 0};
    for (std::size_t i = 0; i < el.size(); ++i) EXPECT_EQ(el[i].next_gap, gaps[i]) << i;
    // One report line per element, numbered from 1, residue numbers as the reader
    // stored them (a blank insertion code is _).
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
    EXPECT_TRUE(
        out.starts_with("Sec struc    1, from A    2 _ to A    7 _,    6 residues, B, "
                        "M=      716, AA = QIFVKT, COFM: "))
        << out;
    EXPECT_NE(out.find("Sec struc    6, from A   66 _ to A   71 _"), std::string::npos);
}

TEST(SecdefReal, UbiquitinInThreeSegments) {
    domain_loc d = ubiquitin();
    d.nobj = 3;
    d.length = {25, 25, 26};
    auto [el, out] = secdef(d, 1);
    const RefElement ref[] = {
        {'B', 1, 25, 25, 2787, "MQIFVKTLTGKTITLEVEPSDTIEN", 29815.3, 29839.4, 10602.4},
        {'c', 26, 50, 25, 2800, "VKAKIQDKEGIPPDQQRLIFAGKQL", 33524.4, 29528.0, 17778.5},
        {'c', 51, 76, 26, 2950, "EDGRTLSDYNIQKESTLHLVLRLRGG", 27752.2, 27262.0, 17593.8},
    };
    ASSERT_EQ(el.size(), std::size(ref));
    for (std::size_t i = 0; i < el.size(); ++i) expect_element(el[i], ref[i]);
    EXPECT_NE(out.find("Sec struc    3, from A   51 _ to A   76 _,   26 residues, c, M=     2950"), std::string::npos)
        << out;
}

}  // namespace
