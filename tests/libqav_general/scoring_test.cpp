// Mutation data matrices, and predicted against observed state strings.
#include <gtest/gtest.h>

#include "test_support.h"
#include "voral/qav_nr.h"
#include "voral/scoring.h"

using namespace voral;
using voral::test::File;
using voral::test::stdout_of;

namespace {

// Each pair is looked up in both orders because the published matrix is symmetric, so a reader
// that swapped or shifted rows would still have to match these scores. The index holds 24 letters
// without J or O, and a letter missing from it scores 0 instead of failing.
TEST(Readmdm, ReadsThePublishedPam250) {
    File f(std::fopen(voral::test::data_path("align/pam250.mdm").c_str(), "r"));
    ASSERT_TRUE(f);
    std::string title, index;
    int n = 0;
    auto m = readmdm(f.get(), title, index, n);
    ASSERT_TRUE(m);
    EXPECT_EQ(title, "PAM 250 substitution matrix, scale = ln(2)/3 = 0.231049");
    EXPECT_EQ(index, "ARNDCQEGHILKMFPSTWYVBZX*");
    EXPECT_EQ(n, 24);
    ASSERT_EQ(m->size(), 24u);
    struct Pair {
        char a, b;
        int score;
    };
    for (auto p : {Pair{'W', 'W', 17}, Pair{'C', 'C', 12}, Pair{'W', 'C', -8}, Pair{'F', 'Y', 7}, Pair{'A', 'R', -2},
                   Pair{'D', 'E', 3}, Pair{'*', '*', 1}, Pair{'X', '*', -8}}) {
        EXPECT_EQ(lookmdm(index, *m, p.a, p.b), p.score) << p.a << p.b;
        EXPECT_EQ(lookmdm(index, *m, p.b, p.a), p.score) << p.b << p.a;
    }
    EXPECT_EQ(lookmdm(index, *m, 'J', 'A'), 0);
    EXPECT_EQ(lookmdm(index, *m, 'A', 'O'), 0);
}

// The index "ABA" holds A at positions 0 and 2, and the later one decides: A against B reads
// m[2][1] = 8, while B against A reads m[1][2] = 6. The first argument picks the row. In "ABCD"
// the letter D has position 3, past the last row of a 3 by 3 matrix, and gives 0.
TEST(Lookmdm, LastPositionOfEachLetterCounts) {
    const int_matrix m = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    EXPECT_EQ(lookmdm("ABA", m, 'A', 'B'), 8);
    EXPECT_EQ(lookmdm("ABA", m, 'B', 'A'), 6);
    EXPECT_EQ(lookmdm("ABCD", m, 'D', 'A'), 0);  // beyond the matrix
}

// The index line fixes how many scores must follow: "AB" needs 2 x 2 = 4. Fewer numbers, or a word
// that is not a number such as x or --4, end the read with the second message, and no partial
// matrix is returned.
TEST(Readmdm, IncompleteFiles) {
    const std::string header = "error: premature end of MDM file\n";
    const std::string values = "error: premature end of matrix file\n";
    struct Case {
        std::string file;
        std::string out;
    };
    const Case cases[] = {
        {"", header},
        {"title only\n", header},
        {"t\nAB\n1 2 3\n", values},
        {"t\nAB\n1 x 3 4\n", values},
        {"t\nAB\n1 2 3 --4\n", values},
    };
    for (const auto& c : cases) {
        File f(voral::test::text_stream(c.file));
        std::string title, index;
        int n = 0;
        std::optional<int_matrix> m;
        EXPECT_EQ(stdout_of([&] { m = QAV_readmdm(f.get(), title, index, n); }), c.out) << c.file;
        EXPECT_FALSE(m) << c.file;
    }

    // Values may span lines freely; a title of any length is read whole.
    const std::string long_title(700, 't');
    // The four numbers fill the matrix row by row, whatever the line breaks. A plus sign is
    // accepted, and a number beyond int is held at 2147483647.
    File f(voral::test::text_stream(long_title + "\nAB\n1\n-2 +3\n99999999999\n"));
    std::string title, index;
    int n = 0;
    auto m = readmdm(f.get(), title, index, n);
    ASSERT_TRUE(m);
    EXPECT_EQ(title, long_title);
    EXPECT_EQ(*m, (int_matrix{{1, -2}, {3, 2147483647}}));
}

TEST(ScoreMatrices, TheCurrentMatrixAndTheAllocatorLiveSideBySide) {
    // Both bounds are inclusive and start at 1, so rows[2][2] is the last element. The same four
    // bounds go back to free_matrix.
    auto rows = nr::matrix(1, 2, 1, 2);
    rows[2][2] = 5;
    EXPECT_EQ(rows[2][2], 5);
    nr::free_matrix(rows, 1, 2, 1, 2);
}

TEST(GetComp, CountsAndPercentages) {
    // Position by position: H/H is both, H/E predicted only, E/H observed only, and E/E with the
    // two C/C pairs make three neither. The shared blank is left out of the total, so the
    // percentages divide by 6, not 7.
    auto c = get_comp("HHEE CC", "HEEH CC", 'H');
    EXPECT_EQ(c.both, 1);
    EXPECT_EQ(c.predicted_only, 1);
    EXPECT_EQ(c.observed_only, 1);
    EXPECT_EQ(c.neither, 3);
    EXPECT_EQ(c.blanks_predicted, 1);
    EXPECT_EQ(c.blanks_observed, 1);
    EXPECT_EQ(c.blanks_either, 1);
    EXPECT_EQ(c.both_pct, static_cast<float>(100.0 / 6));
    EXPECT_EQ(c.neither_pct, 50.0f);

    auto obs_blank = get_comp("HH", "H ", 'H');
    EXPECT_EQ(obs_blank.both, 1);
    EXPECT_EQ(obs_blank.blanks_observed, 1);
    EXPECT_EQ(obs_blank.blanks_either, 1);
    EXPECT_EQ(obs_blank.both_pct, 50.0f);  // only the predicted blanks leave the total

    // The two positions the observed string lacks count as blanks in it. The result is assigned
    // inside the lambda and read afterwards, so stdout_of has to run its callable in this process.
    comp_counts shorter;
    auto out = stdout_of([&] { shorter = get_comp("HHH", "H", 'H'); });
    EXPECT_EQ(out, "error: lengths of predicted and actual sequences disagree\n");
    EXPECT_EQ(shorter.both, 1);
    EXPECT_EQ(shorter.blanks_observed, 2);

    // With every prediction blank the total is 0, and the percentage must come out as 0 rather
    // than as a division by zero.
    EXPECT_EQ(get_comp("   ", "HHH", 'H').both_pct, 0.0f);
}

TEST(Qn, SumsTheAgreementOverStates) {
    EXPECT_FLOAT_EQ(Qn("HHBccHB", "HHBccHB", "HBc"), 100.0f);
    // H agrees at position 0 and B at position 2, which is 2 of 4. Restricting the states to H
    // leaves 1 of 4: the divisor remains the string length, not the number of positions in the
    // listed states.
    EXPECT_FLOAT_EQ(Qn("HHBB", "HBBH", "HBc"), 50.0f);
    EXPECT_FLOAT_EQ(Qn("HHBB", "HBBH", "H"), 25.0f);
}

}  // namespace
