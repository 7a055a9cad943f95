// FENRO alignment data rows: reading them, and flags by cutoff and window.
#include <gtest/gtest.h>

#include <climits>

#include "test_support.h"
#include "voral/align_data.h"

using namespace voral;
using voral::test::File;
using voral::test::stdout_of;

namespace {

struct Read {
    // The counts start at -1, so an expected 0 shows that the reader really set it.
    int status = 0, nrows = -1, nseq = -1, nlines = -1;
    std::vector<align_data> data;
    std::string out;
};

Read read(std::FILE* f) {
    Read r;
    // The reader prints its errors on standard output; a successful read must leave this text
    // empty.
    r.out = stdout_of([&] { r.status = QAV_getfenrodat(r.data, f, r.nrows, r.nseq, r.nlines); });
    return r;
}

Read read_text(const std::string& s) {
    File f(voral::test::text_stream(s));
    return read(f.get());
}

std::vector<float> head(const align_data& d, int n) {
    // The value arrays are longer than the block, so tests compare only the first n entries; n
    // must not exceed the size.
    return std::vector<float>(d.values.begin(), d.values.begin() + n);
}

TEST(Getfenrodat, ReadsTheRealAccessibilityRows) {
    File f(std::fopen(voral::test::data_path("align/1r19_ad.fenro").c_str(), "r"));
    ASSERT_TRUE(f);
    auto r = read(f.get());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.nrows, 2);
    EXPECT_EQ(r.nseq, 2);
    EXPECT_EQ(r.nlines, 36);
    ASSERT_EQ(r.data.size(), 2u);
    EXPECT_EQ(r.data[0].kind, 'A');
    EXPECT_EQ(r.data[0].title, " accessibility of chain A (DSSP ACC)\n");
    EXPECT_EQ(r.data[1].kind, 'D');
    // Residues 337-355: 344 has chain A only (no number for D), 345 and 351-353 carry
    // no numbers, 354 chain A only.
    const std::vector<float> a = {60, 33, 34, 45, 38, 102, 98, 67, -1, 93, 56, 55, 14, 93, -1, -1, -1, 118, 43};
    const std::vector<float> d = {78, 47, 47, 31, 37, 97, 134, -1, -1, 98, 46, 83, 20, 41, -1, -1, -1, -1, 112};
    // Entry i belongs to residue 337 + i: residue 344 is entry 7, with 67 for chain A and -1 for
    // D.
    EXPECT_EQ(head(r.data[0], 19), a);
    EXPECT_EQ(head(r.data[1], 19), d);
    EXPECT_EQ(r.data[1].values[35], 63);
    // One entry more than the 36 block lines.
    EXPECT_EQ(r.data[1].values.size(), 37u);
}

TEST(Getfenrodat, LayoutCases) {
    // No data rows: the block is still counted.
    auto none = read_text(">a\n>b\n *\n AB\n CD\n *\n");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.nrows, 0);
    EXPECT_EQ(none.nlines, 2);

    // Numbers may follow the residues directly; a line with only residues gives -1;
    // a row whose number is missing or not a number gets -1.
    auto r = read_text("#X first\n#Y second\n>a\n*\nA1.5 2\nB\nC7\nD 3 x\nE-2e1   4.25\n*\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.nseq, 1);
    EXPECT_EQ(r.nlines, 5);
    // Entry 4 comes from "E-2e1": the letter E is the residue, and the number starts at the minus
    // sign, giving -20.
    EXPECT_EQ(head(r.data[0], 5), (std::vector<float>{1.5, -1, 7, 3, -20}));
    // Line C has no second number and line D has "x" in its place; both give -1, and the first row
    // keeps its 7 and 3.
    EXPECT_EQ(head(r.data[1], 5), (std::vector<float>{2, -1, -1, -1, 4.25}));
    EXPECT_EQ(r.data[0].title, " first\n");

    // A long line is one block line, its numbers all read.
    const std::string pad(300, ' ');
    auto wide = read_text("#L" + pad + "title\n>a\n*\nA" + pad + "1" + pad + "2\n*\n");
    ASSERT_EQ(wide.status, 0);
    EXPECT_EQ(wide.nrows, 1);
    EXPECT_EQ(wide.nlines, 1);
    EXPECT_EQ(wide.data[0].values[0], 1);
    EXPECT_EQ(wide.data[0].title, pad + "title\n");

    // The block starts at the first "*" of the file, wherever it is.
    auto marker = read_text("#\n>a >b\nxx* rest\n  AB 1\n  *\n");
    EXPECT_EQ(marker.status, 0);
    // Sequences are counted by '>' and not by line, since both stand on one line here.
    EXPECT_EQ(marker.nseq, 2);
    // The kind is whatever character follows '#', here the newline itself, which leaves the title
    // empty.
    EXPECT_EQ(marker.data[0].kind, '\n');
    EXPECT_EQ(marker.data[0].title, "");
    EXPECT_EQ(marker.data[0].values[0], 1);
}

TEST(Getfenrodat, PrematureEnds) {
    const std::string message = "error: premature end of file\n";
    // The texts lack the first star, lack the second, or are empty. The last one has two stars but
    // a 0xFF byte before them, and it too must be reported as ending early.
    for (const std::string& file : std::vector<std::string>{"#", ">a\n>b\n AB\n", ">a\n *", ">a\n *\n A\n", "",
                                                            std::string(">a\n\xff *\n *\n")}) {
        auto r = read_text(file);
        EXPECT_EQ(r.status, -1) << file;
        EXPECT_EQ(r.out, message) << file;
    }
    auto partial = read_text("#A\n>a\n*\nA 5\nB 6\n");
    EXPECT_EQ(partial.nlines, 2);  // what was read before the end stays
    EXPECT_EQ(head(partial.data[0], 2), (std::vector<float>{5, 6}));
}

// The title stays empty because rows are chosen by their kind.
align_data row(char kind, std::vector<float> values) { return {kind, "", std::move(values)}; }

TEST(Getfenrorel, CutoffByKind) {
    const std::vector<float> v = {2.5, 3, 3.5, -1, 0};
    struct Case {
        char kind;
        std::vector<int> expected;
    };
    // Kind A flags values above 0 and up to the cutoff, so 2.5 and 3 pass. Kind H flags values
    // from the cutoff upwards, so 3 and 3.5 pass. The cutoff itself counts in both, and -1, the
    // mark for no number, in neither.
    for (const auto& c : {Case{'A', {1, 1, 0, 0, 0}}, Case{'H', {0, 1, 1, 0, 0}}}) {
        auto flags = QAV_getfenrorel({row(c.kind, v)}, 5, c.kind, 3.0, 0);
        // The result is optional, so it must be checked before it is dereferenced.
        ASSERT_TRUE(flags);
        EXPECT_EQ(*flags, c.expected) << c.kind;
    }
    // A negative cutoff still flags nothing at -1.
    EXPECT_EQ(*QAV_getfenrorel({row('A', {-1, 1})}, 2, 'A', -5.0, 0), (std::vector<int>{0, 0}));
    // The cutoff is compared in single precision.
    EXPECT_EQ(*QAV_getfenrorel({row('H', {0.1f})}, 1, 'H', 0.1, 0), (std::vector<int>{1}));
}

TEST(Getfenrorel, WindowKeepsOnlyLongRuns) {
    const std::vector<float> v = {5, 5, 0, 5, 5, 5, 0, 5};
    struct Case {
        int window;
        std::vector<int> expected;
    };
    // The flagged runs are 2, 3 and 1 long, and a run stays if it is at least as long as the
    // window. Window 2 drops the single one at the end, 3 also drops the pair, and 4 clears
    // everything. Windows of 1 and below, down to INT_MIN, filter nothing.
    const Case cases[] = {
        {INT_MIN, {1, 1, 0, 1, 1, 1, 0, 1}}, {0, {1, 1, 0, 1, 1, 1, 0, 1}}, {1, {1, 1, 0, 1, 1, 1, 0, 1}},
        {2, {1, 1, 0, 1, 1, 1, 0, 0}},       {3, {0, 0, 0, 1, 1, 1, 0, 0}}, {4, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(*QAV_getfenrorel({row('S', v)}, 8, 'S', 1.0, c.window), c.expected) << "window " << c.window;
}

TEST(Getfenrorel, LaterRowOfAKindAndMissingKind) {
    const std::vector<align_data> data = {row('B', {5}), row('C', {0}), row('B', {0})};
    // The first B row alone would give 1, since 5 is over the cutoff; the 0 shows that the last
    // row of a kind decides.
    EXPECT_EQ(*QAV_getfenrorel(data, 1, 'B', 1.0, 0), (std::vector<int>{0}));
    std::optional<std::vector<int>> missing;
    auto out = stdout_of([&] { missing = QAV_getfenrorel(data, 1, 'Z', 1.0, 0); });
    // An unknown kind gives no result at all, which differs from a list of zeros.
    EXPECT_FALSE(missing);
    EXPECT_EQ(out, "error: specified FENRO type not found\n");
}

TEST(Getfenrorel, BuriedResiduesOfTheRealFile) {
    File f(std::fopen(voral::test::data_path("align/1r19_ad.fenro").c_str(), "r"));
    auto r = read(f.get());
    // Chain A residues with 0 < ACC <= 30: 349, 358, 360, 366, 367 and 371 (lines
    // 12, 21, 23, 29, 30, 34); only 366-367 form a run.
    auto ones = [](const std::vector<int>& flags) {
        // Collects the positions of the set flags, counted from 0, so residue 349 is reported as
        // 349 - 337 = 12.
        std::vector<int> at;
        for (std::size_t j = 0; j < flags.size(); ++j)
            if (flags[j]) at.push_back(static_cast<int>(j));
        return at;
    };
    EXPECT_EQ(ones(*QAV_getfenrorel(r.data, r.nlines, 'A', 30, 1)), (std::vector<int>{12, 21, 23, 29, 30, 34}));
    // Positions 29 and 30 are neighbours and form a run of two; the other four stand alone and are
    // dropped.
    EXPECT_EQ(ones(*QAV_getfenrorel(r.data, r.nlines, 'A', 30, 2)), (std::vector<int>{29, 30}));
    EXPECT_EQ(ones(*QAV_getfenrorel(r.data, r.nlines, 'A', 30, 3)), (std::vector<int>{}));
}

}  // namespace
