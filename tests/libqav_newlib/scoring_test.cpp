// Scoring aligned pairs on real data, property and solvation matrices, alignment
// printing and conserved columns.
#include <gtest/gtest.h>

#include <array>

#include "test_support.h"
#include "voral/array.h"
#include "voral/scoring.h"

using namespace voral;
using voral::test::File;
using voral::test::MemStream;
using voral::test::stdout_of;

namespace {

TEST(SeqIdentity, CountsOverTheAlignedLength) {
    int same = -1, aligned = -1;
    MemStream out;
    // The ends are trimmed to the part where both strings have letters, positions 2 to 6. Four of
    // the five pairs there are equal: 100 * 4 / 5 = 80.
    EXPECT_FLOAT_EQ(QAV_seq_identity("  ACDEF ", " GACDEY ", same, aligned, out), 80.0f);
    EXPECT_EQ(same, 4);
    EXPECT_EQ(aligned, 5);
    EXPECT_FLOAT_EQ(QAV_seq_identity("ab", "aB", same, aligned, out), 50.0f);  // case matters

    // The two trims are independent: a pair that never shares a residue position.
    EXPECT_EQ(QAV_seq_identity("A ", " B", same, aligned, out), 0.0f);
    EXPECT_EQ(aligned, -2);
    EXPECT_EQ(out.str(), "");

    EXPECT_EQ(QAV_seq_identity("AB", "ABC", same, aligned, out), -1.0f);
    EXPECT_EQ(out.str(), "error: sequences are of different lengths (2 and 3)\n");
}

TEST(DayhoffScore, GapsPerPositionOrPerRun) {
    // The one-by-one matrix gives a letter pair 1, so the two pairs score 2 and the rest of the
    // result is gap cost.
    const int_matrix one = {{1}};
    std::array<int, 26> index{};  // every letter is row 0
    int aligned = 0;
    MemStream out;
    //                     leading gap, pair, run of 3 (one position blank in both), pair, trailing gap
    const std::string s1 = " A   A ";
    const std::string s2 = "AA  AAA";
    // Flag 0 charges 10 for each of the blank positions 0, 2, 3, 4 and 6, counting the ends and
    // those blank in both strings. Flag 1 charges once per run, which makes three. The aligned
    // length leaves out the end gaps, though they are charged.
    EXPECT_FLOAT_EQ(QAV_dayhoff_score(s1, s2, aligned, one, index, 10, 0, out), 2 - 50);
    EXPECT_EQ(aligned, 5);
    EXPECT_FLOAT_EQ(QAV_dayhoff_score(s1, s2, aligned, one, index, 10, 1, out), 2 - 30);
    EXPECT_EQ(QAV_dayhoff_score("A", "", aligned, one, index, 10, 1, out), -1.0f);
    EXPECT_EQ(out.str(), "error: sequences are of different lengths (1 and 0)\n");
}

TEST(DayhoffScore, LettersOutsideTheTablesScoreZero) {
    const int_matrix m = {{3, 1}, {1, 4}};
    std::array<int, 26> index;
    index.fill(0);
    index['B' - 'A'] = 1;
    index['Z' - 'A'] = 7;  // a row the matrix does not have
    int aligned = 0;
    MemStream out;
    EXPECT_FLOAT_EQ(QAV_dayhoff_score("AB", "BB", aligned, m, index, 1, 0, out), 5);
    // '[' and '@' stand right after Z and right before A in ASCII, and Z points to row 7 of a
    // two-row matrix. The gap cost of 1 would show as a negative score, so none of these counts as
    // a gap.
    EXPECT_FLOAT_EQ(QAV_dayhoff_score("a[-Z@", "AAAAA", aligned, m, index, 1, 0, out), 0);
    EXPECT_FLOAT_EQ(QAV_dayhoff_score("AB", "AB", aligned, m, std::span<const int>(index.data(), 1), 1, 0, out),
                    3);  // B lies beyond a one-letter index
}

// Chains A and C of 1r19, residues 366-385 of the real block file, scored with the
// published PAM250 matrix; the expected values are worked by hand in
// tests/data/align/README.md.
TEST(DayhoffScore, RealChainsWithPam250) {
    File mf(std::fopen(voral::test::data_path("align/pam250.mdm").c_str(), "r"));
    ASSERT_TRUE(mf);
    std::string title, letters;
    int n = 0;
    auto pam = QAV_readmdm(mf.get(), title, letters, n);
    ASSERT_TRUE(pam);
    std::array<int, 26> index;
    // A letter without a row of its own is scored as X.
    index.fill(letters.find('X'));
    for (int i = 0; i < n; ++i)
        if (letters[i] >= 'A' && letters[i] <= 'Z') index[letters[i] - 'A'] = i;

    File bf(std::fopen(voral::test::data_path("align/1r19_abcd.blk").c_str(), "r"));
    ASSERT_TRUE(bf);
    std::vector<seqdat> block;
    int nseq = 0;
    ASSERT_EQ(QAV_Agetbloc(bf.get(), block, nseq), 0);
    // Sequences in the block and columns in a sequence count from 1. Column 1 is residue 320, so
    // residue 366 is at 47.
    const std::string a = block[1].seq.substr(366 - 320 + 1, 20);
    const std::string c = block[3].seq.substr(366 - 320 + 1, 20);
    ASSERT_EQ(a, "NKQITYT TDYVD   NIKA");
    ASSERT_EQ(c, "NKQITYTF    DKYENIKA");

    int aligned = 0;
    MemStream out;
    // The letter pairs sum to 50. Eight blank positions cost 64, giving -14; as two runs they cost
    // 16, giving 34. Positions 7 to 11 form one run although the blank passes from a to c.
    EXPECT_FLOAT_EQ(QAV_dayhoff_score(a, c, aligned, *pam, index, 8, 0, out), -14.0f);
    EXPECT_FLOAT_EQ(QAV_dayhoff_score(a, c, aligned, *pam, index, 8, 1, out), 34.0f);
    EXPECT_EQ(aligned, 20);
    int same = 0;
    // Seven pairs at the start, the lone D and four pairs at the end are equal, 12 of 20.
    EXPECT_FLOAT_EQ(QAV_seq_identity(a, c, same, aligned, out), 60.0f);
    EXPECT_EQ(same, 12);
}

TEST(Readpm, UnderscoreRowsAndColumnsAreNotRead) {
    File f(voral::test::text_stream("charge\nA_C\n1 2\n-3.5 4\n"));
    std::string title, index;
    float high = 0, low = 0;
    MemStream out;
    auto m = QAV_readpm(f.get(), title, index, high, low, 1, out);
    ASSERT_TRUE(m);
    // The file holds values for A and C only. The underscore's row and column stay 0 but keep
    // their place, so matrix indices match positions in the index string.
    EXPECT_EQ(*m, (float_matrix{{1, 0, 2}, {0, 0, 0}, {-3.5, 0, 4}}));
    EXPECT_EQ(title, "charge");
    EXPECT_EQ(high, 4.0f);
    EXPECT_EQ(low, -3.5f);
    EXPECT_EQ(out.str(),
              "A_C\n"
              "    A     C   \n"
              "A  1.00  2.00 \n"
              "C -3.50  4.00 \n"
              "highest:   4.000; lowest:  -3.500\n");

    // The last number may end the file without a line end, and a print flag of 0 writes nothing.
    File quiet(voral::test::text_stream("t\nAB\n1 2 3 4"));
    MemStream none;
    ASSERT_TRUE(QAV_readpm(quiet.get(), title, index, high, low, 0, none));
    EXPECT_EQ(none.str(), "");
}

TEST(Readpm, IncompleteFiles) {
    // A missing index, too few values, a word and a bare point all give the same message and no
    // matrix.
    for (const std::string file : {"", "t\n", "t\nAB\n1 2 3", "t\nAB\n1 2 three 4", "t\nAB\n1 . 3 4"}) {
        File f(voral::test::text_stream(file));
        std::string title, index;
        float high = 0, low = 0;
        MemStream out;
        EXPECT_FALSE(QAV_readpm(f.get(), title, index, high, low, 0, out)) << file;
        EXPECT_EQ(out.str(), "error: premature end of matrix file\n") << file;
    }
}

// The index is at most 998 letters; a carriage return ending a line is no letter.
TEST(Readpm, IndexLengthAndLineEnds) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t n;  // 0: refused
    };
    // An index of underscores needs no values, so in the first four cases the length alone
    // decides.
    const Case cases[] = {
        {"998 letters", "t\n" + std::string(998, '_') + "\n", 998},
        {"999 letters", "t\n" + std::string(999, '_') + "\n", 0},
        {"30 000 letters", "t\n" + std::string(30000, '_'), 0},
        {"998 letters and a carriage return", "t\r\n" + std::string(998, '_') + "\r\n", 998},
        {"lines ended by CR LF", "charge\r\nAB\r\n1 2\r\n3 4\r\n", 2},
    };
    for (const Case& c : cases) {
        File f(voral::test::text_stream(c.text));
        std::string title, index;
        float high = 0, low = 0;
        MemStream out;
        const auto m = QAV_readpm(f.get(), title, index, high, low, 0, out);
        if (c.n == 0) {
            EXPECT_FALSE(m) << c.what;
            EXPECT_EQ(out.str(), "error: premature end of matrix file\n") << c.what;
            continue;
        }
        ASSERT_TRUE(m) << c.what << out.str();
        EXPECT_EQ(m->size(), c.n) << c.what;
        EXPECT_EQ(index.size(), c.n) << c.what;
        // A carriage return kept in the title would show up here as its last character.
        EXPECT_EQ(title.back(), c.n == 2 ? 'e' : 't') << c.what;
    }
    File crlf(voral::test::text_stream("charge\r\nAB\r\n1 2\r\n3 4\r\n"));
    std::string title, index;
    float high = 0, low = 0;
    MemStream out;
    EXPECT_EQ(QAV_readpm(crlf.get(), title, index, high, low, 0, out), (float_matrix{{1, 2}, {3, 4}}));
}

TEST(Readsolv, RowsOfMValues) {
    File f(voral::test::text_stream("solvation\nAB\n3\n1 2 3\n4 5 -6\n"));
    std::string title, index;
    int n = 0, m = 0;
    auto s = QAV_readsolv(f.get(), title, index, n, m);
    ASSERT_TRUE(s);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(*s, (int_matrix{{1, 2, 3}, {4, 5, -6}}));

    const std::string header = "error: premature end of solvation file\n";
    const std::string values = "error: premature end of solvation matrix file\n";
    struct Case {
        std::string file, out;
    };
    // Header faults, such as an absent, unreadable or negative row length, have a different
    // message from faults among the values.
    for (const auto& c :
         {Case{"", header}, Case{"t\nAB\n", header}, Case{"t\nAB\nx\n", header}, Case{"t\nAB\n-1\n", header},
          Case{"t\nAB\n2\n1 2 3\n", values}, Case{"t\nAB\n2\n1 2 x 4\n", values}}) {
        File bad(voral::test::text_stream(c.file));
        std::optional<int_matrix> r;
        EXPECT_EQ(stdout_of([&] { r = QAV_readsolv(bad.get(), title, index, n, m); }), c.out) << c.file;
        EXPECT_FALSE(r) << c.file;
    }
}

TEST(DisplayAlign, BlocksUnderARuler) {
    std::string a1, a2, b1;
    for (int i = 0; i < 130; ++i) {
        a1 += static_cast<char>('A' + i % 26);
        a2 += static_cast<char>('a' + i % 26);
        b1 += i % 2 ? ' ' : 'X';
    }
    MemStream out;
    EXPECT_EQ(QAV_display_align({a1, a2}, {b1}, 60, out), 0);
    // Each label takes ten columns and names a tenth position: 10 to 60 in the first block, 70 to
    // 120 in the second. The 130 letters leave a third block of ten with the single label 130.
    auto ruler = [](int from) {
        std::string r = "Position ";
        for (int label = from; label < from + 60; label += 10) {
            char num[8];
            std::snprintf(num, sizeof num, "%3d", label);
            r += "       " + std::string(num);
        }
        return r + "\n";
    };
    std::string expected;
    for (int b = 0; b < 120; b += 60)
        expected += ruler(b + 10) + "A(aa  1): " + a1.substr(b, 60) + "\n" + "A(aa  2): " + a2.substr(b, 60) + "\n" +
                    "B(aa  1): " + b1.substr(b, 60) + "\n\n";
    expected += "Position        130\nA(aa  1): " + a1.substr(120) + "\nA(aa  2): " + a2.substr(120) +
                "\nB(aa  1): " + b1.substr(120) + "\n\n";
    EXPECT_EQ(out.str(), expected);
}

TEST(Dispone, PrintsTheWindowBelowTheLimit) {
    MemStream out;
    // The numbers are the width, the start counted from 0, and the limit. The second call is cut
    // short by the end of the string, the third by the limit 4, which leaves positions 2 and 3.
    QAV_dispone("ABCDEFG", 3, 2, 10, out);
    QAV_dispone("ABCDEFG", 3, 5, 10, out);
    QAV_dispone("ABCDEFG", 3, 2, 4, out);
    EXPECT_EQ(out.str(), "CDE\nFG\nCD\n");
}

// Rows become entries 1 onwards, each with a blank in front, so that columns count from 1 as well.
// Entry 0 stays empty.
std::vector<seqdat> block_of(const std::vector<std::string>& rows) {
    std::vector<seqdat> b(rows.size() + 1);
    for (std::size_t k = 0; k < rows.size(); ++k) b[k + 1].seq = " " + rows[k];
    return b;
}

TEST(ConsTest, ConservedColumnsByClass) {
    const std::string letters = "ACDEFGHIKLMNPQRSTVWY";
    // Marks the letters of set with 1, in the order of letters. They must all occur in letters,
    // since the result of find is used as the index.
    auto member_of = [&](const std::string& set) {
        std::vector<int> m(letters.size());
        for (char c : set) m[letters.find(c)] = 1;
        return m;
    };
    const std::vector<cons_class> classes = {{"hydrophobic", member_of("AILMFVW")}, {"charged", member_of("DEKR")}};
    // Columns: all hydrophobic, all charged, mixed, one gap, V, empty, K R K, S S S.
    const auto block = block_of({"LDA V KS", "LEDLV RS", "IKLLV KS"});
    struct Case {
        int window, max_gaps;
        std::vector<int> flags;
        int sum, conserved, examined;
    };
    // A column scores one point per class that holds all of its residues or none. Columns 0, 1, 4,
    // 6 and 7 score 2 and the mixed one 0, giving 10 over six examined columns. The window keeps
    // only conserved runs at least that long: 2 drops the lone V, 3 drops everything.
    const Case cases[] = {
        {1, 0, {1, 1, 0, 0, 1, 0, 1, 1}, 10, 5, 6},
        {2, 0, {1, 1, 0, 0, 0, 0, 1, 1}, 10, 5, 6},
        {3, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 10, 5, 6},
        // With one gap allowed, the gap column is examined: the blank belongs to no
        // class, so only "none charged" scores.
        {1, 1, {1, 1, 0, 0, 1, 0, 1, 1}, 11, 5, 7},
    };
    for (const auto& c : cases) {
        int sum = -1, conserved = -1, examined = -1, with_residue = -1;
        auto flags =
            QAV_cons_test(letters, classes, block, 3, 2, c.window, c.max_gaps, sum, conserved, examined, with_residue);
        ASSERT_EQ(flags.size(), 108u);
        EXPECT_EQ(std::vector<int>(flags.begin(), flags.begin() + 8), c.flags) << c.window;
        EXPECT_EQ(std::count(flags.begin() + 8, flags.end(), 0), 100);
        EXPECT_EQ(sum, c.sum) << c.window;
        EXPECT_EQ(conserved, c.conserved) << c.window;
        EXPECT_EQ(examined, c.examined) << c.window;
        EXPECT_EQ(with_residue, 7) << c.window;
    }

    // Characters the tables do not know (lower case, J, B absent from the letters, a
    // dash) count as blanks.
    const auto odd = block_of({"LLLLL", "LjJB-", "LLLLL"});
    int sum, conserved, examined, with_residue;
    auto flags = QAV_cons_test(letters, classes, odd, 3, 2, 1, 0, sum, conserved, examined, with_residue);
    // With no gaps allowed, one unknown character takes its column out, so the first column alone
    // is examined.
    EXPECT_EQ(std::vector<int>(flags.begin(), flags.begin() + 5), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(examined, 1);
}

}  // namespace
