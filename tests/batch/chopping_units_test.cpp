// A chopping table streamed as the command reads it (lines gathered on the reading
// thread by their ids, parsed and screened by the workers) gives the rows of the chains
// the library's own reader makes of the whole text.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chopping_units.h"
#include "test_support.h"
#include "voral/chopping.h"
#include "voral/screen_chopping.h"

namespace voral::batch {
namespace {

std::string shown(const screen_row& r) {
    return r.input + " " + std::string(verdict_name(r.kesto)) + " " + std::string(verdict_name(r.mirel)) + " " +
           r.reason;
}

TEST(ChoppingUnits, StreamedTedTableGivesTheChainsOfTheWholeText) {
    // Chains over several lines before, across and after the first 20 lines, which are
    // read ahead to tell the format; faults of a merged chain; a chain that comes back
    // after others; a chain ending the file without a line feed.
    const std::string m = "\tab63df12971e6813b64e4508d3163b9f\t300\t";
    std::string text = "chain_id\tsequence_md5\tnres\tndom\tchopping\tconfidence\n";
    for (int k = 2; k <= 16; ++k) text += "s" + std::to_string(k) + m + "1\t1-50\t0.1\n";
    text += "w" + m + "2\t1-50\t0.1\nw" + m + "2\t60-90\t0.1\n";                             // lines 17-18
    text += "x" + m + "3\t1-50\t0.1\nx" + m + "3\t60-90\t0.1\r\nx" + m + "3\t95-99\t0.1\n";  // 19-21
    text += "# a comment\n\ny" + m + "2\t1-50_120-150\t0.1\ny" + m + "2\t51-90\t0.1\n";
    text += "d" + m + "2\t1-50,60-90\t0.1\nd" + m + "2\t1-50,60-90\t0.1\n";
    text += "n" + m + "1\t1-50\t0.1\nn" + m + "1\tNULL\t0.1\n";
    text += "s3" + m + "1\t1-50\t0.1\n";
    for (int k = 0; k < 10; ++k)
        text += "t" + std::to_string(k) + m + "2\t1-50\t0.1\nt" + std::to_string(k) + m + "2\t60-90\t0.1\n";
    text += "z" + m + "2\t1-50\t0.1\nz" + m + "2\t60-90\t0.1";

    screen_options options;
    options.numbering.kind = numbering_kind::sequential;
    const dssp_numbering none;
    const numbering_lookup lookup = [&none](const std::string&) -> const dssp_numbering& { return none; };

    std::vector<std::string> expected;
    for (chopping_chain& c : read_choppings(text, chopping_options{}))
        expected.push_back(shown(screen_chopping(std::move(c), lookup, options)));
    ASSERT_EQ(expected.size(), 15u + 1 + 1 + 1 + 1 + 1 + 1 + 10 + 1);

    const test::TempDir dir;
    const std::string path = dir.write("t.tsv", text);
    // In blocks of one chain or of several, and of the whole table; the rows of the
    // blocks a shard of the run skips are dropped unread, which the later blocks' places
    // and chains that come back take into account.
    std::vector<std::string> streamed;
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{200}, table_block_bytes}) {
        for (const std::size_t skipped : {std::size_t{0}, std::size_t{3}}) {
            std::unique_ptr<unit_reader> units = open_choppings(path, options, bytes);
            std::vector<std::string> rows;
            std::vector<std::size_t> places;
            std::size_t k = 0;
            while (std::optional<input_unit> u = units->next()) {
                if (k++ < skipped) continue;
                std::vector<screen_row> out;
                screen_chopping_unit(std::move(*u), 0, lookup, options, out);
                for (const screen_row& r : out) {
                    places.push_back(r.place);
                    rows.push_back(shown(r));
                }
            }
            const std::size_t first = expected.size() - rows.size();
            EXPECT_EQ(rows, std::vector(expected.begin() + static_cast<std::ptrdiff_t>(first), expected.end()))
                << bytes << " bytes a block, " << skipped << " skipped";
            for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], first + i) << rows[i];
            if (bytes == 0 && !skipped) streamed = rows;
        }
    }
    // Some of them by hand: y's domain 1 hosts domain 2 in its gap, kesto FAILs.
    EXPECT_EQ(streamed[16], "x PASS PASS ");
    EXPECT_EQ(streamed[17].substr(0, 12), "y FAIL PASS ");
    EXPECT_EQ(streamed[18],
              "d ERROR ERROR line 26: the domain count 2 disagrees with the 4 domains of chain d's lines 26 to 27");
    EXPECT_EQ(streamed[19].substr(0, 22), "n ERROR ERROR line 29:");
    EXPECT_EQ(streamed[20],
              "s3 ERROR ERROR line 30: chain s3 comes back after other chains (its first line is line 3): "
              "a chain's lines stand together");
    EXPECT_EQ(streamed.back(), "z PASS PASS ");
}

TEST(ChoppingUnits, RowsThatComeBackAcrossACutAreOneErrorAtTheirFirstPlace) {
    // A one-domain-a-row chain whose rows come back within 64 chains is one ERROR row at
    // its first place, however small the blocks the table is cut into: no cut falls
    // between rows of a chain that come back, so no PASS row of part of it is made.
    const std::string text = "1abcA01 v 1.1 1-50:A\n2abcA01 v 1.1 1-50:A\n1abcA02 v 1.1 60-90:A\n";
    screen_options options;
    options.numbering.kind = numbering_kind::sequential;
    const dssp_numbering none;
    const numbering_lookup lookup = [&none](const std::string&) -> const dssp_numbering& { return none; };
    const test::TempDir dir;
    const std::string path = dir.write("cath-b.txt", text);
    const std::string back =
        " ERROR ERROR line 3: chain 1abcA comes back after other chains (its first line is line "
        "1): a chain's lines stand together";
    for (const std::size_t bytes : {table_block_bytes, std::size_t{0}}) {
        std::unique_ptr<unit_reader> units = open_choppings(path, options, bytes);
        std::vector<std::string> got;
        while (std::optional<input_unit> u = units->next()) {
            std::vector<screen_row> out;
            screen_chopping_unit(std::move(*u), 0, lookup, options, out);
            for (const screen_row& r : out) got.push_back(shown(r));
        }
        EXPECT_EQ(got, (std::vector<std::string>{"1abcA" + back, "2abcA PASS PASS "})) << bytes;
    }
}

}  // namespace
}  // namespace voral::batch

namespace voral::batch {
namespace {

// The chains of the table at path as the engine's reader gives them, block by block.
std::vector<std::string> streamed_chains(const std::string& path, const screen_options& options, std::size_t bytes) {
    std::vector<std::string> out;
    std::unique_ptr<unit_reader> units = open_choppings(path, options, bytes);
    while (std::optional<input_unit> u = units->next())
        for (const chopping_chain& c : read_chopping_unit(*u))
            out.push_back(c.id + " " + std::to_string(c.line) + " " + std::to_string(c.domains.size()) + " " + c.error);
    return out;
}

// Past its first lines a table is cut by the block, its blank and comment lines kept in
// the blocks' text: wherever the cuts fall (before, on or after a blank line, amid a
// chain's lines, a run of comments longer than a block), its chains and the numbers of
// their lines are those of the whole text, named or recognised, in two formats.
TEST(ChoppingUnits, TablesCutByTheBlockGiveTheChainsOfTheWholeText) {
    const std::string m = "\tab63df12971e6813b64e4508d3163b9f\t300\t";
    std::string ted, generic;
    for (int k = 0; k < 60; ++k) {
        const std::string id = "c" + std::to_string(k);
        ted += id + m + "1\t1-50\t0.1\n";
        generic += "x;" + id + ";1-50|60-90\n";
        if (k % 7 == 3) {  // a chain over three lines, one of them after a blank line
            ted += id + m + "3\t60-90\t0.1\r\n\n" + id + m + "3\t95-99\t0.1\n";
            generic += "\n";
        }
        if (k % 11 == 5) {
            ted += std::string(300, '\n') + "# comment\n";
            generic += "# comment\n\n";
        }
    }
    ted += "c3" + m + "1\t1-50\t0.1\n" + "z" + m + "1\t1-50\t0.1";  // back after others; no last line feed
    const test::TempDir dir;
    struct table {
        std::string path;
        std::optional<chopping_format> format;  // named, else recognised
    };
    const table tables[] = {{dir.write("t.tsv", ted), chopping_format::ted},
                            {dir.file("t.tsv"), std::nullopt},
                            {dir.write("g.txt", generic), chopping_format::generic}};
    for (const table& t : tables) {
        screen_options options;
        if (t.format) options.table.give_format(*t.format);
        if (t.format == chopping_format::generic) {
            options.table.reading.field_separator = ';';
            options.table.reading.id_column = 2;
            options.table.reading.chopping_column = 3;
            options.table.reading.domain_separator = '|';
        }
        chopping_options whole = options.table.reading;
        whole.check_overlaps = false;
        std::vector<std::string> read_whole;
        for (const chopping_chain& c : read_choppings(test::read_file(t.path), whole, !t.format))
            read_whole.push_back(c.id + " " + std::to_string(c.line) + " " + std::to_string(c.domains.size()) + " " +
                                 c.error);
        ASSERT_EQ(read_whole.size(), t.format == chopping_format::generic ? 60u : 62u);
        for (const std::size_t bytes : {0, 1, 37, 90, 200, 1000, 5000, 1 << 20})
            EXPECT_EQ(streamed_chains(t.path, options, bytes), read_whole) << t.path << " " << bytes << " bytes";
    }
}

}  // namespace
}  // namespace voral::batch
