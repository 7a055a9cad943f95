#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "test_support.h"
#include "voral/getdomain.h"

namespace voral {
namespace {

using test::MemStream;
using test::TempDir;
using test::text_stream;

const std::string domain_file_error = "error in domain specification file\n";
const std::string descriptor_error = "error in domain descriptors\n";

struct Parsed {
    int result = 0;
    int count = -7;  // sentinel: not written
    int transformed = -7;
    std::vector<domain_loc> domains;
    std::string messages;
};

Parsed parse(const std::string& text, int max = 100, const std::string& base = "/nonexistent", int selector = 0) {
    Parsed p;
    std::FILE* in = text_stream(text);
    MemStream msg;
    p.result = QAV_getdomain(in, p.domains, p.count, max, p.transformed, base, selector, msg);
    p.messages = msg.str();
    std::fclose(in);
    return p;
}

// A real structure file for domain lines to name.
std::string pdb() { return test::data_path("1hpv.pdb"); }

char shown(unsigned char c) { return c == ' ' ? '.' : static_cast<char>(c); }

// Segments as text: "~" for reverse, the type, then start|end as chain, number,
// insertion code, a blank shown as '.'.
std::string segments(const domain_loc& d) {
    std::string out;
    EXPECT_EQ(d.type.size(), static_cast<std::size_t>(d.nobj));
    EXPECT_EQ(d.start.size(), d.type.size());
    EXPECT_EQ(d.end.size(), d.type.size());
    EXPECT_EQ(d.reverse.size(), d.type.size());
    EXPECT_EQ(d.length.size(), d.type.size());
    for (int k = 0; k < d.nobj; ++k) {
        const brookn &s = d.start[k], &e = d.end[k];
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s%s%d:%c%d%c|%c%d%c", out.empty() ? "" : " ", d.reverse[k] ? "~" : "",
                      d.type[k], shown(s.cid), s.n, shown(s.in), shown(e.cid), e.n, shown(e.in));
        out += buf;
    }
    return out;
}

TEST(Getdomain, ParsesDescriptors) {
    struct Case {
        std::string descriptors;  // between the braces
        std::string expect;
        std::string messages;
    } cases[] = {
        {"ALL ", "1:?0?|?0?", ""},
        {"ALL", "1:?0?|?0?", descriptor_error},  // no blank after the last keyword
        {"all", "1:?0?|?0?", descriptor_error},
        {"ALLOW ", "1:?0?|?0?", ""},  // keywords count by prefix
        {"chain b ", "2:B0?|B0?", ""},
        {"CHAIN _ ", "2:_0?|_0?", ""},  // '_' after CHAIN stays
        {"CHAINS A", "2:A0?|A0?", descriptor_error},
        {"A 1 _ to A 99 _", "3:A1.|A99.", ""},
        {"  a 1 a to b 20 c  ", "3:A1A|B20C", ""},
        {"A -3 _ xyz A +7 _", "3:A-3.|A7.", ""},   // any separator word, signed numbers
        {"A 12abc _ to A 7 _", "3:A12.|A7.", ""},  // a number is read as far as it goes
        {"reverse A 5 _ - A 1 _ ALL ", "~3:A5.|A1. 1:?0?|?0?", ""},
        {"A 1 _ to A 10 _ B 1 _ to B 10 _ REVERSE CHAIN C ALL ", "3:A1.|A10. 3:B1.|B10. ~2:C0?|C0? 1:?0?|?0?", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        Parsed p = parse(pdb() + " 1hpvA {" + c.descriptors + "}\n");
        EXPECT_EQ(p.result, 0) << c.descriptors;
        ASSERT_EQ(p.count, 1) << c.descriptors;
        EXPECT_EQ(segments(p.domains[0]), c.expect) << c.descriptors;
        EXPECT_EQ(p.messages, c.messages) << c.descriptors;
        EXPECT_EQ(p.transformed, 0);
    }
}

TEST(Getdomain, RejectsDescriptorsThatRunOut) {
    for (std::string descriptors :
         {"   ", "CHAIN", "A 1 _ to A", "A 1 _ to A 9", "A", "REVERSE", "A x _ to A 9 _", "A 1 _ to A 99999999999 _"}) {
        Parsed p = parse(pdb() + " 1hpvA {" + descriptors + "}\n");
        EXPECT_EQ(p.result, -1) << descriptors;
        EXPECT_EQ(p.count, -7) << descriptors;
        EXPECT_EQ(p.messages, descriptor_error + domain_file_error) << descriptors;
    }
}

TEST(Getdomain, KeepsFileNameAndIdentifierAsWrittenAtAnyLength) {
    TempDir dir;
    std::string longfile = dir.write(std::string(150, 'F') + ".pdb", "");
    std::string longid = "1hpvA" + std::string(60, 'x');
    Parsed p = parse(longfile + "   " + longid + " text before {ALL }\n" + pdb() + "\tMixedCase {ALL }\n");
    ASSERT_EQ(p.result, 0) << p.messages;
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(p.domains[0].filename, longfile);
    EXPECT_EQ(p.domains[0].id, longid);
    // The identifier is the first word after the first blank, whatever precedes it.
    EXPECT_EQ(p.domains[1].filename, pdb());
    EXPECT_EQ(p.domains[1].id, "{ALL");
}

TEST(Getdomain, ReadsTransformationBlocks) {
    Parsed p = parse(pdb() +
                     " 1hpvA {A 1 _ to A 99 _\n"
                     " 0 1 0 10.5\n-1 0 0\n -2\n0 0 1 3e1 } trailing words\n" +
                     pdb() + " 1hpvB {CHAIN B }\n");
    ASSERT_EQ(p.result, 0) << p.messages;
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(p.transformed, 1);
    EXPECT_EQ(p.domains[0].R, (mat3{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}));
    EXPECT_EQ(p.domains[0].V, (vec3{10.5f, -2, 30}));
    EXPECT_EQ(p.domains[0].r, identity3);
    EXPECT_EQ(p.domains[0].v, vec3{});
    EXPECT_EQ(segments(p.domains[0]), "3:A1.|A99.");
    EXPECT_EQ(p.domains[1].R, identity3);
    EXPECT_EQ(p.domains[1].V, vec3{});
    EXPECT_EQ(segments(p.domains[1]), "2:B0?|B0?");
}

TEST(Getdomain, ANonNumberEndsTheBlockAndItsLine) {
    Parsed p = parse(pdb() + " 1hpvA {ALL \n2 0 0 5 0 x 0 6 0 0 1 7\n" + pdb() + " 1hpvB {ALL }\n");
    ASSERT_EQ(p.result, 0) << p.messages;
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(p.domains[0].R, (mat3{{{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
    EXPECT_EQ(p.domains[0].V, (vec3{5, 0, 0}));
    EXPECT_EQ(p.messages, "");
}

// The rest of the line where the block ends is dropped whatever its length: the line
// limit is for lines read as lines. Line numbers go on counting through the block.
TEST(Getdomain, DropsTheRestOfTheBlocksLastLineAtAnyLength) {
    const std::string rule = "#" + std::string(2500, '=') + "\n";
    struct Case {
        const char* name;
        std::string block;
        mat3 R;
        vec3 V;
    } cases[] = {
        {"a comment rule stops the block", rule, identity3, vec3{}},
        {"twelve numbers, then a long tail",
         "0 1 0 1\n-1 0 0 2\n0 0 1 3" + std::string(3000, ' ') + "x" + std::string(3000, 'y') + "\n",
         mat3{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, vec3{1, 2, 3}},
        // One number may end where the next begins, as strtof reads them.
        {"numbers run together", "2-1+3 4\n0 1 0 5 0 0 1 6e0x" + rule, mat3{{{2, -1, 3}, {0, 1, 0}, {0, 0, 1}}},
         vec3{4, 5, 6}},
        // A run of digits far longer than any number is read in bounded pieces; as a
        // whole it would overflow all the same.
        {"an endless run of digits", "0 1 0 1\n-1 0 0 2\n0 0 1 " + std::string(10000, '3') + "\n",
         mat3{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, vec3{1, 2, HUGE_VALF}},
    };
    for (const auto& c : cases) {
        Parsed p = parse(pdb() + " 1hpvA {ALL \n" + c.block + pdb() + " 1hpvB {ALL }\n" + pdb() + " bad\n");
        EXPECT_EQ(p.result, -1) << c.name;
        const int bad_line = 3 + static_cast<int>(std::count(c.block.begin(), c.block.end(), '\n'));
        EXPECT_EQ(p.messages, "error: line " + std::to_string(bad_line) +
                                  " of domain file has no \"{\" before its descriptors\n" + domain_file_error)
            << c.name;
        ASSERT_GE(p.domains.size(), 2u) << c.name;
        EXPECT_EQ(p.domains[0].R, c.R) << c.name;
        EXPECT_EQ(p.domains[0].V, c.V) << c.name;
        EXPECT_EQ(p.domains[1].id, "1hpvB") << c.name;
    }
}

TEST(Getdomain, TransformationErrors) {
    struct Case {
        std::string after;  // what follows a domain line without "}"
        std::string messages;
    } cases[] = {
        {"1 0 0 0\n0 1 0\n", "error: transformation missing in domain file\n"},
        {"", "error: transformation missing in domain file\n"},
        // A closing brace on a line of its own is read as the next domain line.
        {"1 0 0 0\n0 1 0 0\n0 0 1 0\n}\n",
         "error: line 5 of domain file has no blank between file name and identifier\n"},
    };
    for (const auto& c : cases) {
        Parsed p = parse(pdb() + " 1hpvA {ALL \n" + c.after);
        EXPECT_EQ(p.result, -1) << c.after;
        EXPECT_EQ(p.messages, c.messages + domain_file_error) << c.after;
        EXPECT_EQ(p.transformed, 1) << c.after;
        EXPECT_EQ(p.count, -7) << c.after;
    }
}

TEST(Getdomain, SkipsCommentsAndBlankLinesAndNamesBadLines) {
    const std::string good = pdb() + " 1hpvA {ALL }\n";
    struct Case {
        std::string text;
        int result, count;
        std::string messages;
    } cases[] = {
        {"", 0, 0, ""},
        {"# {ALL}\n% x {y}\n\n  \t \r\n", 0, 0, ""},
        {"# c\n\n   \n" + good + "%x\n" + pdb() + " 1hpvB ALL\n", -1, -7,
         "error: line 6 of domain file has no \"{\" before its descriptors\n" + domain_file_error},
        {pdb() + "{ALL}\n", -1, -7,
         "error: line 1 of domain file has no blank between file name and identifier\n" + domain_file_error},
        {good + pdb() + " 1hpvB {ALL }", 0, 1, ""},  // an unfinished last line is not read
        // A byte of value 255 is an ordinary byte: ignored in a comment, part of the text
        // elsewhere (here it spoils the keyword, so the range's tokens run out).
        {good + "# \xfc \xff\n" + pdb() + " 1hpvB {ALL }\n", 0, 2, ""},
        {pdb() + " 1hpvA {AL\xffL }\n", -1, -7, "error in domain descriptors\n" + domain_file_error},
        {good + "#" + std::string(1998, 'c') + "\n" + pdb() + " 1hpvB {ALL }\n", 0, 2, ""},
        {good + "#" + std::string(1999, 'c') + "\n", -1, -7,
         "error: line length in domain file exceeds memory limit\n" + domain_file_error},
        {pdb() + " 1hpvA {ALL }" + std::string(3000, ' ') + "\n", -1, -7,
         "error: line length in domain file exceeds memory limit\n" + domain_file_error},
        // A NUL would cut the line for every later step: an error of its line.
        {good + pdb() + " 1hpvB {A 1 _ to A 5 _" + std::string(1, '\0') + " A 9 _ to A 12 _}\n", -1, -7,
         "error: line 2 of domain file holds a NUL byte\n" + domain_file_error},
        {"%" + std::string(1, '\0') + "\n" + good, 0, 1, ""},
    };
    for (const auto& c : cases) {
        Parsed p = parse(c.text);
        EXPECT_EQ(p.result, c.result) << c.text.substr(0, 200);
        EXPECT_EQ(p.count, c.count) << c.text.substr(0, 200);
        EXPECT_EQ(p.messages, c.messages) << c.text.substr(0, 200);
    }
}

TEST(Getdomain, StopsAtTheMaximumAndChecksIdentifiers) {
    auto line = [](const std::string& id) { return pdb() + " " + id + " {ALL }\n"; };
    Parsed p = parse(line("a") + line("b") + line("c"), 2);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.messages, "");

    p = parse(line("a"), 0);
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.count, -7);
    EXPECT_EQ(p.messages, "error have exceeded maximum domain limit\n");

    p = parse("", 0);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.count, 0);

    p = parse(line("1hpvA") + line("1hpvB") + line("1hpvA") + line("1hpvB"));
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.count, 4);
    EXPECT_EQ(p.messages,
              "error: domain identifiers must not be the same\n"
              "       found two copies of 1hpvA, domains 1 & 3\n");

    // The earliest domain with a later copy is reported, with that copy: b (1 & 4),
    // not the pair a (2 & 3) that is found first in reading order.
    p = parse(line("b") + line("a") + line("a") + line("b"));
    EXPECT_EQ(p.messages,
              "error: domain identifiers must not be the same\n"
              "       found two copies of b, domains 1 & 4\n");

    p = parse(line("x") + line("1hpvA") + line("1hpva"));  // identifiers are case-exact
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.count, 3);
}

TEST(Getdomain, FindsMissingStructureFilesThroughTheDirectoriesFile) {
    TempDir dir;
    std::string base = dir.path.string();
    std::string found = dir.write("pdb/pdb1abc.ent", "");
    dir.write("pdb.directories", dir.file("pdb") + " pdb .ent\n");
    const std::string not_found =
        "% file for 1abcA not found, nor was any corrsponding file\n"
        "%   found in $FENRODIR\n";
    struct Case {
        int selector;
        std::string base;
        int result;
        std::string messages;
    } cases[] = {
        {0, base, 0, ""},
        {1, base, -1, "error: no directories file found\n" + not_found + domain_file_error},
        {0, base + "/pdb", -1, "error: no directories file found\n" + not_found + domain_file_error},
    };
    for (const auto& c : cases) {
        Parsed p = parse("no-such-file.pdb 1abcA {ALL }\n", 10, c.base, c.selector);
        EXPECT_EQ(p.result, c.result) << c.selector;
        EXPECT_EQ(p.messages, c.messages) << c.selector;
        if (c.result == 0) {
            EXPECT_EQ(p.domains[0].filename, found);
        }
    }
    // Any selector other than 0 means the DSSP directories file.
    dir.write("dssp.directories", dir.file("pdb") + " pdb .ent\n");
    for (int selector : {1, 5, -1}) {
        Parsed p = parse("no-such-file.pdb 1abcA {ALL }\n", 10, base, selector);
        EXPECT_EQ(p.result, 0) << selector;
        EXPECT_EQ(p.domains[0].filename, found) << selector;
    }
}

TEST(Getdomain, ReadsARealAssignmentOfTheProteaseDimer) {
    // Both chains of 1hpv (numbered 1-99 each), as two domains and a transformed copy.
    Parsed p = parse("% HIV protease, one domain per chain\n" + pdb() + " 1hpvA { A 1 _ to A 99 _ }\n" + pdb() +
                     " 1hpvB { B 1 _ to B 99 _ }\n");
    ASSERT_EQ(p.result, 0) << p.messages;
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(segments(p.domains[0]), "3:A1.|A99.");
    EXPECT_EQ(segments(p.domains[1]), "3:B1.|B99.");
}

TEST(Define, CountsLinesAcrossCallsAndSignalsTheEnd) {
    std::FILE* in = text_stream("# head\n" + pdb() + " a {ALL }\n\n" + pdb() +
                                " b {ALL \n1 0 0 0\n"
                                "0 1 0 0 0 0 1 0 }\n");
    MemStream msg;
    domain_loc dom;
    int transformed = -1, line = 0;
    EXPECT_EQ(QAV_define(dom, transformed, "/x", 0, in, msg, line), 0);
    EXPECT_EQ(dom.id, "a");
    EXPECT_EQ(transformed, 0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(QAV_define(dom, transformed, "/x", 0, in, msg, line), 0);
    EXPECT_EQ(dom.id, "b");
    EXPECT_EQ(transformed, 1);
    EXPECT_EQ(line, 6);
    EXPECT_EQ(QAV_define(dom, transformed, "/x", 0, in, msg, line), 1);
    EXPECT_EQ(msg.str(), "");
    std::fclose(in);
}

TEST(Skiptononspace, NewerFormStepsAlike) {
    MemStream msg;
    const char* text = "CHAIN   A";
    EXPECT_EQ(QAV_skiptononspace(text, msg), text + 8);
    EXPECT_EQ(QAV_skiptononspace(text + 8, msg), nullptr);
    EXPECT_EQ(msg.str(), descriptor_error);
}

}  // namespace
}  // namespace voral
