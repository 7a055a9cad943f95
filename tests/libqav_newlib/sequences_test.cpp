// Sequence files and two versions of one sequence related to each other.
#include <gtest/gtest.h>

#include "test_support.h"
#include "voral/sequences.h"

using namespace voral;
using voral::test::File;
using voral::test::MemStream;
using voral::test::stdout_of;

namespace {

// Each call reads from a new stream, so no case depends on where another stopped; note that
// QAV_readseq takes its two arguments the other way round.
seqdat readseq(const std::string& content, int letters_only) {
    File f(voral::test::text_stream(content));
    return QAV_readseq(letters_only, f.get());
}

TEST(Readseq, IdentifierTitleAndResidues) {
    struct Case {
        const char* name;
        std::string file;
        int letters_only;
        std::string id, title, seq;
    };
    // The residues hold a blank and a line break before the star: with letters_only 0 the blank
    // stays but the line break is still dropped.
    const std::string four_lines = ">P1;1ABC\nSome protein\nMKV LLS\nT*\n";
    // Every expected seq starts with a blank that is not in the file, so the first residue sits at
    // index 1. Residues count only once a star closes them: "MKV" without one leaves just that
    // blank.
    const Case cases[] = {
        {"letters only", four_lines, 1, "P1;1ABC", "Some protein", " MKVLLST"},
        {"blanks kept", four_lines, 0, "P1;1ABC", "Some protein", " MKV LLST"},
        // An identifier ended by a blank takes the rest of its line and the next one.
        {"title on both lines", "junk\n>id first\nsecond\nAC-d*rest", 0, "id", "firstsecond", " AC-d"},
        {"lower case letters", ">x\nt\na1c*", 1, "x", "t", " ac"},
        {"no star", ">x\nt\nMKV\n", 1, "x", "t", " "},
        {"no title line end", ">x\nt", 1, "x", "t", " "},
        {"ends in identifier", ">xyz", 1, "xyz", "", " "},
        {"no identifier", "MKV*", 1, "", "", " "},
    };
    for (const auto& c : cases) {
        const seqdat s = readseq(c.file, c.letters_only);
        EXPECT_EQ(s.id, c.id) << c.name;
        EXPECT_EQ(s.title, c.title) << c.name;
        EXPECT_EQ(s.seq, c.seq) << c.name;
        EXPECT_EQ(s.ilen, static_cast<int>(c.id.size())) << c.name;
        EXPECT_EQ(s.tlen, static_cast<int>(c.title.size())) << c.name;
        // slen counts the leading blank too: " MKVLLST" gives 8 for seven residues.
        EXPECT_EQ(s.slen, static_cast<int>(c.seq.size())) << c.name;
    }
}

TEST(Readseq, ReadsOneSequenceAfterAnother) {
    File f(voral::test::text_stream(">a\nx\nMK*\n>b\ny\nLV*\n"));
    EXPECT_EQ(QAV_readseq(1, f.get()).seq, " MK");
    // The same stream goes on after the first star, so this call must pass over the line break
    // left there to find ">b".
    const seqdat second = QAV_readseq(1, f.get());
    EXPECT_EQ(second.id, "b");
    EXPECT_EQ(second.seq, " LV");
}

TEST(Compseq, EqualApartFromBlanks) {
    EXPECT_EQ(QAV_compseq(" MK V ", "MKV"), 0);
    int result = 0;
    auto out = stdout_of([&] { result = QAV_compseq("MK V", "MKL"); });
    EXPECT_EQ(result, -1);
    // The report shows the sequences as compared, with blanks removed: "MK V" is printed as MKV.
    EXPECT_EQ(out, "sequences are different:\n1:MKV\n2:MKL\n");
}

TEST(CompCorrectSeq, MapsFromTheAnchorWhileTheyAgree) {
    struct Case {
        const char* name;
        std::string s1, s2;
        int k;
        // One entry for each character of s1, holding its index in s2, or -1 where it has no
        // partner; count is the number of entries that are not -1. In "disagreement" the final F
        // stays -1 although both copies end in it. "equal copies" succeeds with k = 5, longer than
        // either string.
        std::vector<int> map;
        int count;
    };
    const Case cases[] = {
        {"shifted", "  ABCDEFG", "XXABCDEFG", 3, {-1, -1, 2, 3, 4, 5, 6, 7, 8}, 7},
        {"equal copies", "A B", "AB", 5, {0, -1, 1}, 2},
        // The walk stops at the first disagreement after the anchor.
        {"disagreement", "ABCDXF", "ABCDYF", 2, {0, 1, 2, 3, -1, -1}, 4},
        // The smallest i wins, and for it the smallest j.
        {"first anchor", "BCAB", "ABCAB", 2, {1, 2, 3, 4}, 4},
    };
    for (const auto& c : cases) {
        std::vector<int> map;
        // Starts at a value no case expects, so a call that left count alone would fail.
        int count = -1;
        MemStream out;
        EXPECT_EQ(QAV_comp_correct_seq(c.s1, c.s2, map, c.k, count, out), 0) << c.name;
        EXPECT_EQ(map, c.map) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(out.str(), "") << c.name;
    }
}

TEST(CompCorrectSeq, NoSharedStretch) {
    const std::string message = "error: no matches found between the two sequences\n   may not be the same protein\n";
    // ABC shares ABC with XABC, but a stretch ending at the end of a copy is not tried.
    for (auto [s1, s2, k] : {std::tuple{"MKV", "LLS", 1}, std::tuple{"ABC", "XABC", 3}, std::tuple{"", "AB", 1}}) {
        std::vector<int> map;
        int count = 0;
        MemStream out;
        EXPECT_EQ(QAV_comp_correct_seq(s1, s2, map, k, count, out), -1) << s1;
        EXPECT_EQ(out.str(), message) << s1;
    }
}

}  // namespace
