// CATH's domain boundary file (CathDomall): the published lines and malformed ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voral/cath_domall.h"

namespace voral {
namespace {

// A domain as "id: chain start insertion - chain end insertion, ..." ('_' for a blank),
// so that a whole chain compares in one line.
std::string describe(const domain_loc& d) {
    // A blank chain or insertion code prints as '_' so that it stays visible in the expected
    // strings. The cast keeps both branches of the conditional char; without it the result would
    // be promoted to int and could not be appended as a character.
    auto ch = [](unsigned char c) { return c == ' ' ? '_' : static_cast<char>(c); };
    std::string s = d.id + ":";
    // nobj alone bounds the loop, so start and end must each hold at least nobj entries.
    for (int k = 0; k < d.nobj; ++k) {
        const brookn& a = d.start[static_cast<std::size_t>(k)];
        const brookn& b = d.end[static_cast<std::size_t>(k)];
        // Every segment brings its own leading space, the first one included, which gives the "id:
        // " form. A negative number keeps its sign beside the range dash: -5 with insertion code A
        // up to 10, chain B, prints as "B-5A-B10_".
        s += std::string(" ") + ch(a.cid) + std::to_string(a.n) + ch(a.in) + "-" + ch(b.cid) + std::to_string(b.n) +
             ch(b.in);
    }
    return s;
}

// A chain with an error and a valid chain without domains both give an empty vector, so tests look
// at the error field separately.
std::vector<std::string> describe(const cath_chain& c) {
    std::vector<std::string> v;
    for (const domain_loc& d : c.domains) v.push_back(describe(d));
    return v;
}

TEST(CathDomall, PublishedLines) {
    // The four lines CATH gives as examples of the format; the domains were worked out
    // by hand from the format's description.
    const std::string text =
        "# CathDomall example\n"
        "1chmA D02 F00  1  A    2 - A  156 -  1  A  157 - A  402 -\n"
        "1cnsA D02 F00  2  A    1 - A   87 -  A  146 - A  243 -  1  A   88 - A  145 -\n"
        "\n"
        "1amg0 D02 F01  1  0    1 - 0  360 -  1  0  362 - 0  417 -  0  361 - 0  361 - (1)\n"
        "1bcmA D02 F02  1  A  257 - A  487 -  1  A  492 - A  559 -  A  488 - A  491 - (4)  A  560 - A  560 - (1)\n";
    const std::vector<cath_chain> chains = read_cath_domall(text);
    // Fatal on a mismatch, because the checks below index all four chains.
    ASSERT_EQ(chains.size(), 4u);
    using V = std::vector<std::string>;
    EXPECT_EQ(describe(chains[0]), (V{"1chmA01: A2_-A156_", "1chmA02: A157_-A402_"}));
    // The field before each domain is its segment count: the 2 makes A 1-87 and A 146-243 one
    // domain, and the following 1 starts the second, numbered in line order.
    EXPECT_EQ(describe(chains[1]), (V{"1cnsA01: A1_-A87_ A146_-A243_", "1cnsA02: A88_-A145_"}));
    // Chain character 0 comes out as a blank chain in the boundaries, while the chain name and the
    // domain ids built from it keep the 0.
    EXPECT_EQ(describe(chains[2]), (V{"1amg001: _1_-_360_", "1amg002: _362_-_417_"}));  // fragment 361 in none
    EXPECT_EQ(describe(chains[3]), (V{"1bcmA01: A257_-A487_", "1bcmA02: A492_-A559_"}));
    const int lines[] = {2, 3, 5, 6};
    const char* names[] = {"1chmA", "1cnsA", "1amg0", "1bcmA"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chains[i].line, lines[i]);
        EXPECT_EQ(chains[i].name, names[i]);
        EXPECT_EQ(chains[i].error, "");
    }
    // Records as the domain parser gives them: ranges, none reversed, per-segment
    // arrays of nobj entries, no structure file, no transformation.
    const domain_loc& d = chains[1].domains[0];
    EXPECT_EQ(d.nobj, 2);
    EXPECT_EQ(d.type, (std::vector<int>{SEG_RANGE, SEG_RANGE}));
    EXPECT_EQ(d.reverse, (std::vector<int>{0, 0}));
    EXPECT_EQ(d.length.size(), 2u);
    EXPECT_EQ(d.filename, "");
    EXPECT_EQ(d.R, identity3);
}

TEST(CathDomall, SeparatorsLineEndsAndOddButValidLines) {
    const std::string text =
        "  # an indented comment\r\n"
        "1abcB\tD01\tF00\t1\tB\t-5\tA\tB\t10\t-\r\n"  // tabs, CRLF, negative number, insertion code A
        "2xyzA D00 F01  A 1 - A 9 - (9)\n"            // fragments only: no domain
        "3big0 D10 F00" +
        [] {
            std::string s;
            // One single-residue domain per pass: segment count 1, then chain 0 with residue k as
            // both start and end. The ten passes must match the D10 written before them.
            for (int k = 1; k <= 10; ++k) s += " 1 0 " + std::to_string(k) + " - 0 " + std::to_string(k) + " -";
            return s;
        }() +
        "\n"
        "4lowA D01 F00 1 A 2147483647 - A -2147483648 z";  // int limits; no final newline
    const std::vector<cath_chain> chains = read_cath_domall(text);
    ASSERT_EQ(chains.size(), 4u);
    for (const cath_chain& c : chains) EXPECT_EQ(c.error, "") << c.line;
    // The carriage return before the newline must neither become an extra field nor stick to the
    // last insertion code.
    EXPECT_EQ(describe(chains[0]), (std::vector<std::string>{"1abcB01: B-5A-B10_"}));
    // D00 still yields a chain record, with no error and no domains, unlike a comment line, which
    // yields no record.
    EXPECT_TRUE(chains[1].domains.empty());
    ASSERT_EQ(chains[2].domains.size(), 10u);
    EXPECT_EQ(chains[2].domains[9].id, "3big010");  // two digits at least
    // The end lies far below the start here and is still accepted: the reader checks that each
    // number fits an int, not that a segment runs upwards.
    EXPECT_EQ(describe(chains[3]), (std::vector<std::string>{"4lowA01: A2147483647_-A-2147483648z"}));
}

TEST(CathDomall, MalformedLinesAreErrorsAndReadingGoesOn) {
    const std::string good = "1chmA D02 F00  1  A    2 - A  156 -  1  A  157 - A  402 -";
    const struct {
        std::string line;
        std::string name;
        std::string error;
    } cases[] = {
        {"1chmA D02 F00  1  A    2 - A  156 -", "1chmA", "the line ends before the number of segments of domain 2"},
        {"1chmA D01 F00  1  A    2 - A  156", "1chmA", "domain 1 has 1 segments but the line holds fewer"},
        {"1chmA D01 F00  2  A    2 - A  156 -  A 160 - A", "1chmA", "domain 1 has 2 segments but the line holds fewer"},
        {"1chmA D01 F00  1  A    2 - A  156 -  extra", "1chmA",
         "extra field \"extra\" after the 1 domains and 0 fragments counted"},
        {"1chmA D01 F01  1  A    2 - A  156 -  A 157 - A 160 -", "1chmA",
         "the line ends before the residue count of fragment 1"},
        {"1chmA D01 F01  1  A    2 - A  156 -  A 157 - A 160 - 4", "1chmA",
         "the residue count of fragment 1 \"4\" is not (number)"},
        {"1chmA D01 F00  1  A 99999999999 - A  156 -", "1chmA",
         "the number of the start of segment 1 of domain 1 \"99999999999\" is out of range"},
        {"1chmA D01 F00  1  A    2 - A  15x -", "1chmA",
         "the number of the end of segment 1 of domain 1 \"15x\" is not a number"},
        {"1chmA D01 F00  1  A    - - A  1-2 -", "1chmA",
         "the number of the start of segment 1 of domain 1 \"-\" is not a number"},
        {"1chmA D01 F00  1  A    2 AB A  156 -", "1chmA",
         "the insertion code of the start of segment 1 of domain 1 \"AB\" is not one character"},
        {"1chmA D01 F00  1  AB   2 - A  156 -", "1chmA",
         "the chain of the start of segment 1 of domain 1 \"AB\" is not one character"},
        {"1chmA D01 F00  0", "1chmA", "domain 1 has 0 segments"},
        {"1chm D01 F00  1  A 2 - A 156 -", "1chm",
         "the chain name \"1chm\" is not 5 characters (PDB code and chain character)"},
        {"1chmA 01 F00  1  A 2 - A 156 -", "1chmA", "the number of domains \"01\" is not D followed by a number"},
        {"1chmA D01 Fxx  1  A 2 - A 156 -", "1chmA", "the number of fragments \"Fxx\" is not F followed by a number"},
        {"1chmA D-1 F00", "1chmA", "the number of domains \"D-1\" is not D followed by a number"},
        {"1chmA", "1chmA", "the line ends before the number of domains"},
        {std::string("\x01\xff\x7f", 3), std::string("\x01\xff\x7f", 3),
         "the chain name \"\\x01\\xff\\x7f\" is not 5 characters (PDB code and chain character)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<cath_chain> chains = read_cath_domall("# header\n" + c.line + "\n" + good + "\n");
        ASSERT_EQ(chains.size(), 2u);
        EXPECT_EQ(chains[0].line, 2);
        // The name keeps the raw bytes even where the error message shows them escaped, as in the
        // last case.
        EXPECT_EQ(chains[0].name, c.name);
        EXPECT_EQ(chains[0].error, "line 2: " + c.error);
        // A bad line gives no partial result: in the first case domain 1 is complete, yet it is
        // dropped along with the missing domain 2.
        EXPECT_TRUE(chains[0].domains.empty());
        EXPECT_EQ(chains[1].error, "");
        EXPECT_EQ(chains[1].domains.size(), 2u);
    }
    EXPECT_TRUE(read_cath_domall("").empty());
    EXPECT_TRUE(read_cath_domall("#\n\n   \n").empty());
    // One line at a time, numbered by the caller.
    EXPECT_FALSE(read_cath_line("# comment", 3));
    EXPECT_FALSE(read_cath_line("  \r", 4));
    // An empty optional means a line to skip, while a malformed line comes back as a chain with
    // its error set, so a caller has to check both.
    const std::optional<cath_chain> bad = read_cath_line("1chmA", 7);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->line, 7);
    EXPECT_EQ(bad->error, "line 7: the line ends before the number of domains");
}

}  // namespace
}  // namespace voral
