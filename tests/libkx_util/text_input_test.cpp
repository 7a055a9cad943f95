// The whole-line reader every line-based reader of outside text shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "voral/detail/text_input.h"

using voral::detail::next_line;

namespace {

// The line starts as "stale" so that an empty file is checked too: there the loop body never runs,
// and the failing first call must itself clear the string.
std::vector<std::string> all_lines(const std::string& text) {
    voral::test::File f(voral::test::text_stream(text));
    std::vector<std::string> lines;
    std::string line = "stale";
    while (next_line(f.get(), line)) lines.push_back(line);
    EXPECT_EQ(line, "");  // the end of the file leaves nothing behind
    return lines;
}

TEST(NextLine, SplitsAtLineFeedsAndKeepsAnUnfinishedLastLine) {
    using V = std::vector<std::string>;
    // Far longer than a typical read buffer, so a reader that worked in pieces without joining
    // them would return several lines here.
    const std::string longline(100000, 'x');
    const struct {
        std::string text;
        V lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\nb\n", {"a\r", "", "b"}},
        {"\xff\n", {"\xff"}},  // byte 255 is text here, not an end
        {std::string("n\0ul\n", 5), {std::string("n\0ul", 4)}},
        {longline + "\nz", {longline, "z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(all_lines(c.text), c.lines) << c.text.substr(0, 20);
}

// The next character must be the 't' of "two". A reader that took more than its own line from the
// stream would lose text for whoever reads on.
TEST(NextLine, LeavesTheStreamJustAfterTheLineTaken) {
    voral::test::File f(voral::test::text_stream("one\ntwo\n"));
    std::string line;
    ASSERT_TRUE(next_line(f.get(), line));
    EXPECT_EQ(std::getc(f.get()), 't');
}

}  // namespace
