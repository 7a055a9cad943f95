// The domain string reader: one domain line held in a string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "voral/qavg_getdomain.h"

namespace voral {
namespace {

using test::MemStream;

// Holds everything one call of qavg_getdomain hands back, so that a test can check the result, the
// counters and the messages side by side. A count still at -7 shows that the reader gave up before
// storing one.
struct Parsed {
    int result = 0;
    int count = -7;  // sentinel: not written
    int transformed = -7;
    std::vector<domain_loc> domains;
    std::string messages;
};

// Reads text with a fresh vector and a fresh message stream, so messages holds what this call
// alone wrote. With the default max of 1 a second domain line is not looked at.
Parsed parse(const std::string& text, int max = 1) {
    Parsed p;
    MemStream msg;
    p.result = qavg_getdomain(text, p.domains, p.count, max, p.transformed, msg);
    p.messages = msg.str();
    return p;
}

TEST(DomainString, ReadsKeywordsAndKeepsCaseAsWritten) {
    // The structure file is not checked: it need not exist.
    Parsed p = parse("# made by hand\nno/such.pdb 1abcA1 {ALL CHAIN b a 5 x to B -3 _ }\nignored line\n");
    ASSERT_EQ(p.result, 0) << p.messages;
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(p.transformed, 0);
    const domain_loc& d = p.domains[0];
    EXPECT_EQ(d.filename, "no/such.pdb");
    EXPECT_EQ(d.id, "1abcA1");
    EXPECT_EQ(d.nobj, 3);
    // One code per object in reading order: ALL is 1, CHAIN b is 2, and the range from a 5 x to B
    // -3 _ is 3.
    EXPECT_EQ(d.type, (std::vector<int>{1, 2, 3}));
    // Parts an object does not give are filled with 0 and '?', so ALL sets neither chain nor
    // number while CHAIN b sets the chain alone. In a range the insertion code "_" is stored as a
    // blank, and the number may be negative.
    EXPECT_EQ(d.start, (std::vector<brookn>{{0, '?', '?'}, {0, 'b', '?'}, {5, 'a', 'x'}}));
    EXPECT_EQ(d.end, (std::vector<brookn>{{0, '?', '?'}, {0, 'b', '?'}, {-3, 'B', ' '}}));
    // The string form has no reverse marks and no per-segment lengths.
    EXPECT_TRUE(d.reverse.empty());
    EXPECT_TRUE(d.length.empty());
    // A line with no transformation after it leaves both rotations at identity and both
    // translations at zero.
    EXPECT_EQ(d.R, identity3);
    EXPECT_EQ(d.V, vec3{});
    EXPECT_EQ(d.r, identity3);
    EXPECT_EQ(d.v, vec3{});
    EXPECT_EQ(p.messages, "");
}

// Keywords match by prefix and in upper case: "ALLES " reads as ALL, whereas "all " is taken for a
// chain. A chain keeps just the first letter of its token, so REVERSE becomes 'R'.
TEST(DomainString, OnlyUpperCaseKeywordsAndNoReverse) {
    struct Case {
        std::string descriptors;
        int result;
        std::vector<brookn> start;
        std::string messages;
    } cases[] = {
        // "all" starts a residue range whose tokens run out.
        {"all ", -1, {}, "error in domain descriptors\n"},
        {"ALLES ", 0, {{0, '?', '?'}}, ""},
        // "REVERSE" is the chain of a residue range.
        {"REVERSE 3 _ to A 5 _", 0, {{3, 'R', ' '}}, ""},
        {"REVERSE ALL ", -1, {}, "error in domain descriptors\n"},
        {"", 0, {}, ""},
        {"ALL", 0, {{0, '?', '?'}}, "error in domain descriptors\n"},
        {"   ", -1, {}, "error in domain descriptors\n"},
    };
    for (const auto& c : cases) {
        // The brace is joined on without a blank, so each row decides by its own trailing blank
        // whether "}" touches the last token. "ALL" therefore becomes "{ALL}", which is read with
        // result 0 yet leaves a message.
        Parsed p = parse("f.pdb d {" + c.descriptors + "}\n");
        EXPECT_EQ(p.result, c.result) << c.descriptors;
        EXPECT_EQ(p.messages, c.messages) << c.descriptors;
        if (c.result == 0)
            EXPECT_EQ(p.domains[0].start, c.start) << c.descriptors;
        else
            EXPECT_EQ(p.count, -7) << c.descriptors;
    }
}

// The descriptors are read where they stand on the line: the token stepper looks past
// a "}" that follows a token directly, and parsing goes on until it stands on a "}".
TEST(DomainString, TokensAfterAClosingBraceAreWithinReach) {
    // In "{ALL} x" the stepper passes the brace, x starts a range and the tokens run out, hence
    // -1. The blank in "{ALL } x" lets parsing stop on the brace, and x is not read.
    struct Case {
        std::string line;
        int result, nobj;
        std::string messages;
    } cases[] = {
        {"f.pdb d {A 1 _ to A 9 _} B 2 _ to B 5 _\n", 0, 2, ""},
        {"f.pdb d {ALL} x\n", -1, 0, "error in domain descriptors\n"},
        {"f.pdb d {ALL } x\n", 0, 1, ""},
        {"f.pdb d {CHAIN A} \n", 0, 1, ""},
        {"f.pdb d {CHAIN A}\n", 0, 1, "error in domain descriptors\n"},
    };
    for (const auto& c : cases) {
        Parsed p = parse(c.line);
        EXPECT_EQ(p.result, c.result) << c.line;
        EXPECT_EQ(p.messages, c.messages) << c.line;
        // A failed parse has no object count to compare, so nobj in such a row is a mere filler.
        // The at() call turns an empty vector into an exception instead of an invalid access.
        if (c.result == 0) {
            EXPECT_EQ(p.domains.at(0).nobj, c.nobj) << c.line;
        }
    }
}

// Covers what ends or limits reading. The long row has 14 + 1990 = 2004 characters before its
// newline, which is over the reader's line limit. A count of -7 marks rows where the reader failed
// before writing it, while 0 is a successful read of no domain.
TEST(DomainString, LinesLimitsAndTheMaximum) {
    struct Case {
        std::string text;
        int max, result, count;
        std::string messages;
    } cases[] = {
        {"f.pdb d {ALL }", 1, 0, 0, ""},  // not ended by a newline: no domain
        {"", 1, 0, 0, ""},
        {"# only a comment\n", 1, 0, 0, ""},
        {"f.pdb d ALL }\n", 1, -1, -7, ""},  // no "{": a silent failure
        {"f.pdb d {ALL }\n", 0, -1, -7, "error in domain specification file\n"},
        {"f.pdb d {ALL }\n", 3, -1, 3,
         "error: domain identifiers must not be the same\n"
         "       found two copies of d, domains 1 & 2\n"},
        {"f.pdb d {ALL }" + std::string(1990, ' ') + "\n", 1, -1, -7,
         "error: line length in domain file exceeds memory limit\n"},
        {"f.pdb d {ALL }\xff\n", 1, 0, 1, ""},  // a byte of value 255 is an ordinary byte
    };
    for (const auto& c : cases) {
        Parsed p = parse(c.text, c.max);
        // Cutting the label to 100 characters keeps the padded row from flooding the test log. An
        // empty text is fine, as substr accepts a start equal to the size.
        EXPECT_EQ(p.result, c.result) << c.text.substr(0, 100);
        EXPECT_EQ(p.count, c.count) << c.text.substr(0, 100);
        EXPECT_EQ(p.messages, c.messages) << c.text.substr(0, 100);
    }
}

// The second text has a further line after the unclosed one, showing that the search for "}" does
// not carry on into it.
TEST(DomainString, ALineWithoutClosingBraceThrows) {
    for (std::string text : {"f.pdb d {ALL \n", "f.pdb d {A 1 _ to A 5 _\n1 0 0 0\n"}) {
        auto run = test::catch_fatal([&] {
            std::vector<domain_loc> d;
            int count = 0, transformed = 0;
            qavg_getdomain(text, d, count, 1, transformed, stdout);
        });
        // The two lines on standard error and the one-line exception text carry the same function
        // name and reason, in different layouts; both are fixed here.
        EXPECT_EQ(run.err, "FATAL ERROR : qavg_getdomain\nFATAL ERROR : error in format\n") << text;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.what, "qavg_getdomain: error in format");
        EXPECT_EQ(run.status, -1);
    }
}

// The reader keeps no position between calls: if it did, the second pass would return "second".
// Starting transformed at 5 proves that it is written even when no transformation is read.
TEST(DomainString, EachCallStartsAtTheBeginning) {
    const std::string text = "a.pdb first {ALL }\nb.pdb second {ALL }\n";
    MemStream msg;
    domain_loc d;
    int transformed = 5;
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(qavg_define(d, transformed, text, msg), 0);
        EXPECT_EQ(d.id, "first");
        EXPECT_EQ(transformed, 0);
    }
    MemStream steps;
    const char* t = "CHAIN A";
    // In "CHAIN A" the blank is at offset 5 and the next token at 6. From that last token there is
    // nothing to step to, which gives null and the message; finding it once in steps shows that
    // the first call wrote none.
    EXPECT_EQ(qavg_skiptononspace(t, steps), t + 6);
    EXPECT_EQ(qavg_skiptononspace(t + 6, steps), nullptr);
    EXPECT_EQ(steps.str(), "error in domain descriptors\n");
}

}  // namespace
}  // namespace voral
