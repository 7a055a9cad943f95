// Secondary-structure summaries from DSSP streams and the older summary-file readers.

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "voral/dssp_sum.h"

namespace voral {
namespace {

using test::MemStream;
using test::text_stream;

// Builds a line in the fixed columns of DSSP, counted from 0: residue number in 5 to 9, insertion
// code in 10, chain in 11, amino acid in 13 and structure letter in 16. The chain comes before the
// insertion code in the arguments but after it in the line.
std::string residue(int k, int n, char cid, char in, char ss) {
    char line[64];
    std::snprintf(line, sizeof line, "%5d%5d%c%c X  %c\n", k, n, in, cid, ss);
    return line;
}

// A chain break has '!' in the amino acid column and no residue number, chain or structure letter.
std::string brk(int k) {
    char line[64];
    std::snprintf(line, sizeof line, "%5d        !\n", k);
    return line;
}

// Chain A residues 3-10 (5-9: H H blank E E, a break after 6), then chain B 1-2.
std::string dssp_text() {
    // The "#" line is the header after which residues begin. Both residues of chain B have number
    // 1, the second with insertion code A, so only that code tells them apart. Read whole, the
    // table gives "T-HH-EESGG": a blank structure letter becomes '-', and a break adds nothing.
    return "  HEADER\n  #  RESIDUE AA STRUCTURE\n" + residue(1, 3, 'A', ' ', 'T') + residue(2, 4, 'A', ' ', ' ') +
           residue(3, 5, 'A', ' ', 'H') + residue(4, 6, 'A', ' ', 'H') + brk(5) + residue(6, 7, 'A', ' ', ' ') +
           residue(7, 8, 'A', ' ', 'E') + residue(8, 9, 'A', ' ', 'E') + residue(9, 10, 'A', ' ', 'S') + brk(10) +
           residue(11, 1, 'B', ' ', 'G') + residue(12, 1, 'B', 'A', 'G');
}

struct Summary {
    int status;
    std::string sum;
    std::string out;
};

// Each call gets a fresh stream, because reading starts wherever the stream stands and an earlier
// call would have moved it.
Summary old_sum(brookn first, brookn last, int type, int capacity) {
    std::FILE* f = text_stream(dssp_text());
    MemStream out;
    Summary s;
    s.status = get_dssp_sum(f, first, last, type, s.sum, capacity, out);
    s.out = out.str();
    std::fclose(f);
    return s;
}

TEST(GetDsspSum, Segments) {
    struct Case {
        const char* what;
        brookn first, last;
        int type;
        const char* sum;
    };
    // Type 1 takes the whole file, type 2 the chain of the first residue, and type 3 the stretch
    // from first to last, both included. An unknown type gives an empty summary with status 0. A
    // range whose end matches no residue runs on across the chains to the end of the file, as {99,
    // 'A'} shows with "ESGG".
    const Case cases[] = {
        {"range 5-9 across a break", {5, 'A', ' '}, {9, 'A', ' '}, 3, "HH-EE"},
        {"range of one residue", {8, 'A', ' '}, {8, 'A', ' '}, 3, "E"},
        {"range with an insertion code", {1, 'B', ' '}, {1, 'B', 'A'}, 3, "GG"},
        {"a '_' chain is a blank chain: no such end", {5, 'A', '_'}, {6, '_', ' '}, 3, "HH-EESGG"},
        {"'_' insertion codes", {5, 'A', '_'}, {6, 'A', '_'}, 3, "HH"},
        {"range whose end is missing runs on", {9, 'A', ' '}, {99, 'A', ' '}, 3, "ESGG"},
        {"range that never begins", {50, 'A', ' '}, {60, 'A', ' '}, 3, ""},
        {"chain A", {0, 'A', ' '}, {0, 'A', ' '}, 2, "T-HH-EES"},
        {"chain B", {0, 'B', ' '}, {0, 'B', ' '}, 2, "GG"},
        {"whole file", {}, {}, 1, "T-HH-EESGG"},
        {"unknown type", {5, 'A', ' '}, {9, 'A', ' '}, 7, ""},
    };
    for (const Case& c : cases) {
        Summary s = old_sum(c.first, c.last, c.type, 100);
        EXPECT_EQ(s.status, 0) << c.what;
        EXPECT_EQ(s.sum, c.sum) << c.what;
        EXPECT_EQ(s.out, "") << c.what;
    }
}

TEST(GetDsspSum, CapacityCountsLetters) {
    Summary s = old_sum({5, 'A', ' '}, {9, 'A', ' '}, 3, 5);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.sum, "HH-EE");
    // Four letters fit, and the fifth is refused with an error. The four already taken stay in the
    // summary.
    s = old_sum({5, 'A', ' '}, {9, 'A', ' '}, 3, 4);
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.sum, "HH-E");
    EXPECT_EQ(s.out, "error: maximum sequence length surpassed when attempting to get DSSP summary\n");
    // With no room at all the first letter already fails, so the summary stays empty.
    s = old_sum({}, {}, 1, 0);
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.sum, "");
}

TEST(GetDsspSum, LongLinesAreOneResidue) {
    // Read in pieces, the 2000-character tail would come back as lines of its own.
    std::string line = residue(1, 5, 'A', ' ', 'H');
    // The filler goes in before the line feed, so it lengthens the residue line and does not start
    // a new one.
    line.insert(line.size() - 1, std::string(2000, 'x'));
    std::FILE* f = text_stream("  #\n" + line + residue(2, 6, 'A', ' ', 'E'));
    MemStream out;
    std::string sum;
    EXPECT_EQ(get_dssp_sum(f, {}, {}, 1, sum, 100, out), 0);
    EXPECT_EQ(sum, "HE");
    std::fclose(f);
}

TEST(GetDsspSum, ReadsFromTheCurrentPosition) {
    // A stream already past the header line holds no residue table for the reader.
    std::FILE* f = text_stream(dssp_text());
    std::string skip;
    char buf[256];
    // The two lines read here include the "#" header. The reader then never finds where the table
    // starts, which counts as an empty result and not as an error.
    for (int i = 0; i < 2; ++i) ASSERT_NE(std::fgets(buf, sizeof buf, f), nullptr);
    MemStream out;
    // The old text shows that the reader clears the summary even when it finds no residues.
    std::string sum = "old";
    EXPECT_EQ(get_dssp_sum(f, {}, {}, 1, sum, 100, out), 0);
    EXPECT_EQ(sum, "");
    std::fclose(f);
}

TEST(SumGetBrk, OlderLayout) {
    // The chain stands in column 5, with the number after it and an optional insertion code behind
    // that. The line "12" is too short to hold a number there, but it still gets an entry with
    // number 0, so that entries and lines keep the same numbering.
    std::FILE* f = text_stream(
        "xxxxxA   12 A\n"
        "xxxxxA  -13  \n"
        "xxxxx   14\n"
        "12\n"
        "xxxxxB 7 X 8");  // no newline: still a line
    // The first call is there for its warning, in which lines count from 1. The second call finds
    // all five entries again only because the reader rewinds the stream.
    const test::Run run_lines = test::run_captured([&] { sum_get_brk(f); });
    EXPECT_EQ(run_lines.err, "warning: sum file lines that hold no residue number: 1, the first line 4\n");
    std::vector<brookn> b = sum_get_brk(f);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0], (brookn{12, 'A', 'A'}));
    EXPECT_EQ(b[1], (brookn{-13, 'A', ' '}));
    EXPECT_EQ(b[2], (brookn{14, ' ', ' '}));
    EXPECT_EQ(b[3], (brookn{0, ' ', ' '}));
    EXPECT_EQ(b[4], (brookn{7, 'B', 'X'}));
    EXPECT_EQ(std::ftell(f), 0L);  // rewound
    std::fclose(f);

    f = text_stream("");
    auto run = test::run_captured([&] { std::printf("%zu", sum_get_brk(f).size()); });
    EXPECT_EQ(run.out, "error: sum file is empty\n0");
    std::fclose(f);
}

TEST(SumGetBrange, Types) {
    const std::string text = "....-A 1\n....-A 2\n....-A 2 B\n....-B 1\n....-B 2\n....-A 9\n";
    struct Case {
        int type;
        brookn first, last;
        int s, e;
        const char* out;
    };
    const char* missing = "error: end of sum file before range found\n";
    // For type 3 the two ends are looked up separately, so a last residue that comes before the
    // first gives a start of 4 and an end of 1. If either end is missing, both numbers are -1.
    const Case cases[] = {
        {1, {}, {}, 1, 6, ""},
        {2, {0, 'A', ' '}, {}, 1, 3, ""},  // A comes back later: the first run only
        {2, {0, 'B', ' '}, {}, 4, 5, ""},
        {2, {0, 'C', ' '}, {}, -1, -1, missing},
        {3, {2, 'A', ' '}, {1, 'B', ' '}, 2, 4, ""},
        {3, {2, 'A', 'B'}, {9, 'A', ' '}, 3, 6, ""},
        {3, {1, 'B', ' '}, {1, 'A', ' '}, 4, 1, ""},
        {3, {1, 'A', ' '}, {3, 'A', ' '}, -1, -1, missing},
    };
    for (const Case& c : cases) {
        std::FILE* f = text_stream(text);
        auto run = test::run_captured([&] {
            range r = sum_get_brange(f, c.type, c.first, c.last);
            std::printf("%d %d", r.s, r.e);
        });
        EXPECT_EQ(run.out, c.out + std::to_string(c.s) + " " + std::to_string(c.e)) << c.type;
        std::fclose(f);
    }
}

// An empty summary file has no range: both twins say so, and for a chain or a residue
// range also that the range was not found, as for any range that is not there.
TEST(SumGetBrange, EmptyFileInBothLayouts) {
    const char* empty = "error: sum file is empty\n";
    const char* missing = "error: end of sum file before range found\n";
    // Both functions have the same signature, so one loop can hold them to the same output.
    for (auto* reader : {&sum_get_brange, &QAV_sum_get_brange}) {
        // Type 0 is not one of the known types, and it must report the missing range just as types
        // 2 and 3 do.
        for (int type : {1, 2, 3, 0}) {
            std::FILE* f = text_stream("");
            auto run = test::run_captured([&] {
                range r = reader(f, type, {1, 'A', ' '}, {2, 'A', ' '});
                std::printf("%d %d", r.s, r.e);
            });
            EXPECT_EQ(run.out, std::string(empty) + (type == 1 ? "" : missing) + "-1 -1") << type;
            std::fclose(f);
        }
    }
}

TEST(DsspSum, UnopenedFiles) {
    // The folder does not exist, so the open fails and gives the null stream that every call below
    // receives.
    std::FILE* none = std::fopen("/nonexistent/voral.dssp", "r");
    ASSERT_EQ(none, nullptr);
    auto run = test::run_captured([&] {
        std::string sum = "old";
        // The message goes to standard error and not to the stream passed in, which is why the
        // expected output holds only the printed results. The old summary is cleared as well.
        const int status = get_dssp_sum(none, {}, {}, 1, sum, 10, stdout);
        std::printf("%d [%s] ", status, sum.c_str());
        sum = "old";
        const int qav_status = QAV_get_dssp_sum(none, {}, {}, 1, sum, 0, 10, stdout);
        std::printf("%d [%s] ", qav_status, sum.c_str());
        const std::size_t count = sum_get_brk(none).size();
        const range r = sum_get_brange(none, 1, {}, {});
        std::printf("%zu %d %d", count, r.s, r.e);
    });
    EXPECT_EQ(run.out, "-1 [] -1 [] 0 -1 -1");
    EXPECT_EQ(run.err,
              "error: DSSP file is not open\n"
              "error: DSSP file is not open\n"
              "error: sum file is not open\n"
              "error: sum file is not open\n");
}

}  // namespace
}  // namespace voral
