// Readers of summary files of the newer layout: records, segment ranges, index and
// accessibility stretches.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"
#include "voral/dssp_sum.h"
#include "voral/rdssp.h"

namespace voral {
namespace {

using test::data_path;
using test::run_captured;
using test::text_stream;

// Opens a fixture of tests/data/dssp_sum, closed by the caller.
std::FILE* fixture(const char* name) {
    std::FILE* f = std::fopen(data_path(std::string("dssp_sum/") + name).c_str(), "r");
    EXPECT_NE(f, nullptr) << name;
    return f;
}

// Summary records keep '_' for a blank chain or insertion code, while the DSSP readers give a
// blank, so both must be brought to one form before they are compared.
unsigned char blank_for_underscore(unsigned char c) { return c == '_' ? ' ' : c; }

// Each fixture line was typed from a DSSP line; the records must give back that line's
// residue number, amino acid, accessibility and structure letter, as the DSSP readers
// read them from the DSSP file itself.
TEST(QavSumGetInfo, FixturesAgreeWithTheirDsspFiles) {
    struct Case {
        const char* sum;
        const char* dssp;
    };
    for (const Case c : {Case{"2n0n.sum", "2n0n.dssp"}, Case{"1hpv_A94-B5.sum", "1hpv.dssp"}}) {
        std::FILE* f = fixture(c.sum);
        const std::vector<sum_info> info = QAV_sum_get_info(f);
        EXPECT_EQ(std::ftell(f), 0L) << c.sum;  // rewound
        std::fclose(f);
        const std::string dssp = data_path(c.dssp);
        // These four results run parallel: entry i of each describes the DSSP line with index i +
        // 1.
        const std::vector<brookn> bn = get_bn(dssp);
        const std::vector<int> acc = get_acc(dssp);
        const std::string aa = get_aa(dssp);
        const std::string ss = get_ss(dssp);
        ASSERT_FALSE(info.empty()) << c.sum;
        // Every residue line from the first record's to the last record's, breaks excepted.
        std::size_t k = 0;
        // Walks the DSSP indexes while k walks the records. In 2n0n index 1 takes record 0, index
        // 2 is a break and takes none, and index 3 takes record 1. Starting from the first
        // record's index lets an excerpt that begins at 94 be checked as well.
        for (int seqno = info.front().seqno; seqno <= info.back().seqno; ++seqno) {
            const std::size_t i = static_cast<std::size_t>(seqno - 1);
            ASSERT_LT(i, bn.size());
            // A chain break has an index in the DSSP file but no record in the summary, so k must
            // not advance here.
            if (bn[i].cid == '!') continue;
            ASSERT_LT(k, info.size()) << c.sum;
            const sum_info& r = info[k++];
            SCOPED_TRACE(std::string(c.sum) + " index " + std::to_string(seqno));
            EXPECT_EQ(r.seqno, seqno);
            EXPECT_EQ((brookn{r.n, blank_for_underscore(r.cid), blank_for_underscore(r.in)}), bn[i]);
            EXPECT_EQ(r.aa, aa[i]);
            EXPECT_EQ(r.acc, acc[i]);
            // The summary writes '-' where DSSP leaves the structure letter blank.
            EXPECT_EQ(r.colmark, ss[i] == ' ' ? '-' : ss[i]);
        }
        // No record may be left over once the last index has been matched.
        EXPECT_EQ(k, info.size()) << c.sum;
    }
}

TEST(QavSumGetInfo, OddLines) {
    // The residue name fills columns 15 to 17, so 33 blanks put the accessibility in columns 51 to
    // 54 and the mark in column 55.
    const std::string gap(33, ' ');
    std::FILE* f = text_stream("   7 _   -3 _ HET" + gap + "1234*" + std::string(5000, 'x') + "\n" +  // one record
                               "8 B 12 C cys\n" +                     // short: columns 15 on read as blanks
                               "9\tC\t4\tD\n" +                       // tabs are white space
                               "  10 D    x A ALA\n" +                // no residue number
                               "\n" +                                 // a blank line
                               "  11 A    5 _ GLY" + gap + " -12 ");  // no newline, a blank mark
    std::vector<sum_info> info;
    const test::Run run = run_captured([&] {
        info = QAV_sum_get_info(f);
        std::printf("%zu", info.size());
    });
    EXPECT_EQ(run.out, "6");
    EXPECT_EQ(run.err,
              "warning: sum file lines whose index, chain, residue number and insertion code cannot be read: 2, the "
              "first line 4\n");
    // Reads the same stream a second time without repositioning it, which works only because the
    // reader rewinds when it is done.
    info = QAV_sum_get_info(f);
    ASSERT_EQ(info.size(), 6u);
    struct Want {
        int seqno;
        unsigned char cid;
        int n;
        unsigned char in;
        char aa;
        int acc;
        char colmark;
    };
    // A field that cannot be read gets 0 or a blank, and those before it are kept: the fourth line
    // keeps index 10 and chain D. Its residue name is still found because it is taken by column.
    // An unreadable name gives 'X', and HET gives 'h'.
    const Want want[] = {
        {7, '_', -3, '_', 'h', 1234, '*'}, {8, 'B', 12, 'C', 'X', 0, ' '}, {9, 'C', 4, 'D', 'X', 0, ' '},
        {10, 'D', 0, ' ', 'A', 0, ' '},    {0, ' ', 0, ' ', 'X', 0, ' '},  {11, 'A', 5, '_', 'G', -12, ' '},
    };
    for (std::size_t i = 0; i < info.size(); ++i) {
        // Records and input lines match one to one, so i + 1 is also the line number in the text
        // above.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(info[i].seqno, want[i].seqno);
        EXPECT_EQ(info[i].cid, want[i].cid);
        EXPECT_EQ(info[i].n, want[i].n);
        EXPECT_EQ(info[i].in, want[i].in);
        EXPECT_EQ(info[i].aa, want[i].aa);
        EXPECT_EQ(info[i].acc, want[i].acc);
        EXPECT_EQ(info[i].colmark, want[i].colmark);
    }
    std::fclose(f);
}

TEST(QavSumGetInfo, EmptyAndUnopenedFiles) {
    std::FILE* f = text_stream("");
    test::Run run = run_captured([&] { std::printf("%zu", QAV_sum_get_info(f).size()); });
    // An empty file is reported on standard output, while an unopened one is reported on standard
    // error.
    EXPECT_EQ(run.out, "error: sum file is empty\n0");
    std::fclose(f);

    std::FILE* none = std::fopen("/nonexistent/voral.sum", "r");
    ASSERT_EQ(none, nullptr);
    run = run_captured([&] {
        // A value other than 0, so that the 0 printed below shows that the call resets the count
        // even when it fails.
        int count = 5;
        const std::size_t info = QAV_sum_get_info(none).size();
        const std::size_t index = QAV_sum_get_index(none, 1, 3, count).size();
        const std::size_t acc = QAV_sum_get_acc(none, 1, 3).size();
        std::printf("%zu %zu %zu %d ", info, index, acc, count);
        const range r = QAV_sum_get_brange(none, 1, {}, {});
        std::printf("%d %d", r.s, r.e);
    });
    // Three empty results, the reset count, and the range -1 -1 that stands for failure. Each of
    // the four readers prints its own message.
    EXPECT_EQ(run.out, "0 0 0 0 -1 -1");
    EXPECT_EQ(run.err,
              "error: sum file is not open\n"
              "error: sum file is not open\n"
              "error: sum file is not open\n"
              "error: sum file is not open\n");
}

std::string brange_run(std::FILE* f, int type, brookn first, brookn last) {
    // Captures standard output around both the call and the print, so a message from the reader
    // comes before the two numbers in the returned text.
    return run_captured([&] {
               const range r = QAV_sum_get_brange(f, type, first, last);
               std::printf("%d %d", r.s, r.e);
           })
        .out;
}

TEST(QavSumGetBrange, OnTheFixtures) {
    const std::string missing = "error: end of sum file before range found\n";
    struct Case {
        const char* what;
        const char* file;
        int type;
        brookn first, last;
        std::string out;
    };
    // Type 1 takes the whole file and ignores both residues, type 2 takes the chain named in the
    // first residue, and type 3 looks up both residues. The results are indexes, not residue
    // numbers: residue 2 of chain B in the excerpt is index 102. In type 3 each end is found on
    // its own, so residues given in reverse order come back as 10 3 and are not swapped.
    const Case cases[] = {
        {"whole file from the first index", "2n0n.sum", 1, {}, {}, "1 10"},
        {"whole excerpt", "1hpv_A94-B5.sum", 1, {}, {}, "94 105"},
        {"chain A up to the next chain", "1hpv_A94-B5.sum", 2, {0, 'A', ' '}, {}, "94 99"},
        // The chain runs to the file's end: its last index, not the number of records (5).
        {"chain B to the end", "1hpv_A94-B5.sum", 2, {0, 'B', ' '}, {}, "101 105"},
        {"chain A to the end, index 2 missing", "2n0n.sum", 2, {0, 'A', ' '}, {}, "1 10"},
        {"chain not in the file", "1hpv_A94-B5.sum", 2, {0, 'C', ' '}, {}, missing + "-1 -1"},
        {"blank insertion codes written '_'", "1hpv_A94-B5.sum", 3, {96, 'A', ' '}, {2, 'B', ' '}, "96 102"},
        {"'_' given as it is written", "1hpv_A94-B5.sum", 3, {96, 'A', '_'}, {2, 'B', '_'}, "96 102"},
        {"an insertion code", "2n0n.sum", 3, {9, 'A', ' '}, {9, 'A', 'A'}, "9 10"},
        {"first after last", "2n0n.sum", 3, {9, 'A', 'A'}, {3, 'A', ' '}, "10 3"},
        {"one residue", "2n0n.sum", 3, {5, 'A', ' '}, {5, 'A', ' '}, "5 5"},
        {"residue 2 has no line", "2n0n.sum", 3, {2, 'A', ' '}, {5, 'A', ' '}, missing + "-1 -1"},
        {"other types walk as type 3", "2n0n.sum", 0, {3, 'A', ' '}, {4, 'A', ' '}, "3 4"},
    };
    for (const Case& c : cases) {
        // Opened anew for each case, so no case depends on where the one before left the stream.
        std::FILE* f = fixture(c.file);
        EXPECT_EQ(brange_run(f, c.type, c.first, c.last), c.out) << c.what;
        std::fclose(f);
    }
}

TEST(QavSumGetBrange, BlankChainsAndEmptyFiles) {
    std::FILE* f = text_stream("1 _ 1 _ ALA\n2 _ 2 _ GLY\n3 _ 2 A SER\n4 B 1 _ ALA\n");
    // A blank chain or insertion code in the request matches '_' in the file, and the insertion
    // code tells residue 2 (index 2) from 2A (index 3).
    EXPECT_EQ(brange_run(f, 3, {1, ' ', ' '}, {2, ' ', 'A'}), "1 3");
    // Residue 7 does not exist, yet the range is found, because type 2 looks only at the chain. It
    // ends at index 3, before chain B begins.
    EXPECT_EQ(brange_run(f, 2, {7, ' ', ' '}, {}), "1 3");
    std::fclose(f);
    f = text_stream("");
    EXPECT_EQ(brange_run(f, 1, {}, {}), "error: sum file is empty\n-1 -1");
    std::fclose(f);
}

std::string numbered(std::initializer_list<int> indexes) {
    std::string text;
    for (int i : indexes) {
        char line[80];
        // The accessibility is ten times the index, so an expected value shows which line it came
        // from. The widths reproduce the column layout of a summary line, with the accessibility
        // in columns 51 to 54.
        std::snprintf(line, sizeof line, "%4d A%5d _ ALA%33s%4d-\n", i, i, "", 10 * i);
        text += line;
    }
    return text;
}

TEST(QavSumGetIndexAcc, Stretches) {
    std::string one_to_twenty;
    for (int i = 1; i <= 20; ++i) one_to_twenty += numbered({i});
    const std::string twice = numbered({1, 2, 3, 2, 3});
    // The index result has one entry for each index from first to last: the running number of its
    // record among those in the stretch, or -1 if it has none. The accessibilities are stored by
    // that running number and filled up with zeros. With index 12 missing from 10 to 14, index 14
    // has number 3, and acc[3] is 140.
    struct Case {
        const char* what;
        std::string text;
        int first, last;
        std::vector<int> index;
        int count;
        std::vector<int> acc;
        std::string err;
    };
    const Case cases[] = {
        {"inside the file", one_to_twenty, 10, 14, {0, 1, 2, 3, 4}, 5, {100, 110, 120, 130, 140}, ""},
        {"index 12 missing",
         numbered({9, 10, 11, 13, 14, 15}),
         10,
         14,
         {0, 1, -1, 2, 3},
         4,
         {100, 110, 130, 140, 0},
         ""},
        {"beyond the file", numbered({1, 2, 3}), 2, 5, {0, 1, -1, -1}, 2, {20, 30, 0, 0}, ""},
        {"one index", one_to_twenty, 20, 20, {0}, 1, {200}, ""},
        {"first after last", one_to_twenty, 5, 4, {}, 0, {}, ""},
        {"file order, not index order", numbered({3, 1, 2}), 1, 3, {1, 2, 0}, 3, {30, 10, 20}, ""},
        {"indexes written twice",
         twice,
         2,
         3,
         {2, 3},
         4,
         {20, 30},
         "warning: sum file repeats 2 indexes, the first 2; the last line of each is kept\n"
         "error: sum file holds 2 more records with indexes 2 to 3 than there are indexes; their accessibility is not "
         "stored\n"},
        {"too many to hold",
         one_to_twenty,
         -2147483647,
         2147483647,
         {},
         0,
         {},
         "error: sum file indexes -2147483647 to 2147483647 are too many to hold\n"
         "error: sum file indexes -2147483647 to 2147483647 are too many to hold\n"},
    };
    for (const Case& c : cases) {
        std::FILE* f = text_stream(c.text);
        const test::Run run = run_captured([&] {
            // A value that no call returns, so a case expecting 0 fails if count is left unset.
            int count = -7;
            const std::vector<int> index = QAV_sum_get_index(f, c.first, c.last, count);
            // Reads the same stream as the call before it, so it relies on that call having
            // rewound.
            const std::vector<int> acc = QAV_sum_get_acc(f, c.first, c.last);
            std::printf("%d|", count);
            for (int v : index) std::printf("%d,", v);
            std::printf("|");
            for (int v : acc) std::printf("%d,", v);
        });
        // Built in the same form as the captured output: count, then the index list, then the
        // accessibilities, with a bar between them.
        std::string want = std::to_string(c.count) + "|";
        for (int v : c.index) want += std::to_string(v) + ",";
        want += "|";
        for (int v : c.acc) want += std::to_string(v) + ",";
        EXPECT_EQ(run.out, want) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        std::fclose(f);
    }
}

TEST(QavSumGetIndexAcc, OnAFixture) {
    // 2n0n has no index 2 (a break) and puts residue A 9A at index 10.
    std::FILE* f = fixture("2n0n.sum");
    int count = 0;
    // Index 2 has no record and gets -1 without using up a number, so indexes 3 and 4 become 1 and
    // 2 and the count is 3.
    EXPECT_EQ(QAV_sum_get_index(f, 1, 4, count), (std::vector<int>{0, -1, 1, 2}));
    EXPECT_EQ(count, 3);
    // The file ends at index 10, so the place for 11 stays 0.
    EXPECT_EQ(QAV_sum_get_acc(f, 8, 11), (std::vector<int>{103, 119, 185, 0}));
    EXPECT_EQ(std::ftell(f), 0L);
    std::fclose(f);
}

}  // namespace
}  // namespace voral
