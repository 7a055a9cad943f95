// Counting the sequences of a block file and reading line lists.
#include <gtest/gtest.h>

#include "test_support.h"
#include "voral/sequences.h"

using namespace voral;
using voral::test::File;

namespace {

// The first part uses an alignment file with four identifiers. After the count the stream stands
// at offset 0, so a caller can go on to read the same file from its start.
TEST(Numseq, CountsHeaderIdentifiersAndRewinds) {
    File real(std::fopen(voral::test::data_path("align/1r19_abcd.blk").c_str(), "r"));
    ASSERT_TRUE(real);
    EXPECT_EQ(numseq(real.get()), 4);
    EXPECT_EQ(std::ftell(real.get()), 0);
    EXPECT_EQ(std::fgetc(real.get()), 'C');

    // Two identifiers on one line both count. The one after the line with the star does not, so
    // the result is 3 and not 4.
    File after(voral::test::text_stream(">a >b\n>c\n *\n>d\n"));
    EXPECT_EQ(numseq(after.get()), 3);
    File none(voral::test::text_stream("no identifiers"));
    EXPECT_EQ(numseq(none.get()), 0);
}

TEST(Readlist, LinesWithTheirLineEnds) {
    struct Case {
        std::string file;
        std::vector<std::string> lines;
    };
    // An empty line is kept as an empty string, but a last line without a newline is dropped:
    // "a\nlast" gives only "a".
    const Case cases[] = {
        {"a\n\nbc\n", {"a", "", "bc"}},
        {"a\nlast", {"a"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        File f(voral::test::text_stream(c.file));
        EXPECT_EQ(readlist(f.get()), c.lines) << c.file;
    }
}

}  // namespace
