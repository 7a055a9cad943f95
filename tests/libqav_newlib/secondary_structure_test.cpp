// Three-state reduction, smoothing and bridge widening of secondary-structure strings,
// on hand-made strings and on the secondary-structure column of real mkdssp files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "test_support.h"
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
        if (table) column += line.size() > 16 ? line[16] : ' ';
        else if (line.size() > 2 && line[2] == '#') table = true;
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
        {"ST", "c", "", "ST", "HH"},   // a c made from coil letters becomes H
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
        {"cccBccc", 'B', 2, "c", "cBBBBBc"},
        {"cBcc", 'B', 5, "c", "cBBB"},
        {"cccBBccc", 'B', 2, "c", "cBBBBccc"},     // forward walk meets the run itself
        {"cccBBccc", 'B', 2, "cB", "cBBBBBcc"},    // unless the state is overwritable
        {"HcBcH", 'B', 3, "c", "HBBBH"},           // a foreign character stops the walk
        {"ccBccBcc", 'B', 1, "c", "cBBBBBBc"},     // each bridge widened once
        {"cccBccc", 'B', 0, "c", "cccBccc"},
        {"B", 'B', 4, "c", "B"},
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
