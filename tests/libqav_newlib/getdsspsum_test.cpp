// The newer secondary-structure summary: terminator-counted size, no '_' reading, reverse.

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "voral/dssp_sum.h"

namespace voral {
namespace {

// The fields land at fixed indexes: serial number 0-4, residue number 5-9, insertion code 10,
// chain 11, the letter X at 13 and the structure code at 16. Changing one width moves everything
// behind it.
std::string residue(int k, int n, char cid, char in, char ss) {
    char line[64];
    std::snprintf(line, sizeof line, "%5d%5d%c%c X  %c\n", k, n, in, cid, ss);
    return line;
}

struct Summary {
    int status;
    std::string sum;
    std::string out;
};

// Runs the reader on an in-memory stream and collects what it hands back. Six lines follow the #
// line but five of them are residues, so a full read gives HH-EE: the blank code becomes '-' and
// the break line adds no letter.
Summary qav_sum(brookn first, brookn last, int type, int reverse, int size) {
    // Chain A residues 5-9 with H H blank E E and a break line between 6 and 7.
    const std::string text = "  #  RESIDUE\n" + residue(1, 5, 'A', ' ', 'H') + residue(2, 6, 'A', ' ', 'H') +
                             "    3        !\n" + residue(4, 7, 'A', ' ', ' ') + residue(5, 8, 'A', ' ', 'E') +
                             residue(6, 9, 'A', ' ', 'E');
    std::FILE* f = test::text_stream(text);
    test::MemStream out;
    Summary s;
    s.status = QAV_get_dssp_sum(f, first, last, type, s.sum, reverse, size, out);
    s.out = out.str();
    std::fclose(f);
    return s;
}

TEST(QavGetDsspSum, SegmentReverseAndSize) {
    const char* overflow = "error: maximum sequence length surpassed when attempting to get DSSP summary\n";
    struct Case {
        const char* what;
        brookn first, last;
        int reverse, size, status;
        const char* sum;
        std::string out;
    };
    const Case cases[] = {
        {"range 5-9", {5, 'A', ' '}, {9, 'A', ' '}, 0, 100, 0, "HH-EE", ""},
        {"reversed", {5, 'A', ' '}, {9, 'A', ' '}, 1, 100, 0, "EE-HH", ""},
        {"size 6 holds five letters", {5, 'A', ' '}, {9, 'A', ' '}, 0, 6, 0, "HH-EE", ""},
        {"size 5 holds four", {5, 'A', ' '}, {9, 'A', ' '}, 0, 5, -1, "HH-E", overflow},
        {"size 0 holds none", {5, 'A', ' '}, {9, 'A', ' '}, 0, 0, -1, "", overflow},
        {"'_' is not a blank here", {5, 'A', '_'}, {9, 'A', ' '}, 0, 100, 0, "", ""},
    };
    for (const Case& c : cases) {
        // Type 3 takes the residues from first to last. After an overflow the letters that fitted
        // stay in the sum: size 5 leaves HH-E with status -1.
        Summary s = qav_sum(c.first, c.last, 3, c.reverse, c.size);
        EXPECT_EQ(s.status, c.status) << c.what;
        EXPECT_EQ(s.sum, c.sum) << c.what;
        EXPECT_EQ(s.out, c.out) << c.what;
    }
}

}  // namespace
}  // namespace voral
