// Block alignment file readers and the letter-to-index conversion of the current
// score matrix.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.h"
#include "voral/array.h"

using namespace voral;
using voral::test::File;
using voral::test::stdout_of;
using voral::test::text_file;

namespace {

// Lets the expected strings show gaps as dots, while the readers are expected to hand back blanks.
std::string dots_to_blanks(std::string s) {
    std::replace(s.begin(), s.end(), '.', ' ');
    return s;
}

// One reader call's whole outcome. The count starts at -1, which no successful read can give, so a
// test can tell that a failed reader left it alone.
struct Read {
    int status;
    int n;
    std::vector<seqdat> seqs;
    std::string out;
};

Read read_agetbloc(const std::string& content) {
    Read r{0, -1, {}, {}};
    auto f = text_file(content);
    r.out = stdout_of([&] { r.status = Agetbloc(f.get(), r.seqs, r.n); });
    return r;
}

// The older reader takes one extra argument: a nonzero convert turns letters into indices of the
// current matrix, so a caller passing 1 has to install that matrix first.
Read read_getbloc(const std::string& content, int convert = 0) {
    Read r{0, -1, {}, {}};
    auto f = text_file(content);
    r.out = stdout_of([&] { r.status = getbloc(f.get(), r.seqs, r.n, convert); });
    return r;
}

// Chains A and D of 1r19, residues 320-390 (71 positions), as Biopython reads them from the PDB file
// (a dot where the chain has no residue of that number).
const std::string kChainA = dots_to_blanks("KVKS..TMTVNIDKNTVPSDLTDSF.IPKIK...GEIIATGTYDNTNKQITYT.TDYVD...NIKAHLKLT");
const std::string kChainD = dots_to_blanks("KVKSGDTMTVNIDKNTVPSDLTDS..IPKIKD...EIIATGTYDNTNKQITYT.TDYVD...NIKAHLKLT");

// Entry 0 of seqs is not a sequence, so the four chains are entries 1 to 4. Position 0 of each
// string is likewise a blank, which makes slen 72 for 71 residues.
TEST(Agetbloc, ReadsTheRealFourChainBlock) {
    File f(std::fopen(voral::test::data_path("align/1r19_abcd.blk").c_str(), "r"));
    ASSERT_TRUE(f);
    std::vector<seqdat> seqs;
    int n = 0;
    EXPECT_EQ(QAV_Agetbloc(f.get(), seqs, n), 0);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(seqs[1].id, "1r19A ");
    EXPECT_EQ(seqs[1].ilen, 6);
    EXPECT_EQ(seqs[4].title, " chain D, residues 320-390\n");
    // The title has 27 characters with its line end; this reader's tlen counts one more.
    EXPECT_EQ(seqs[4].tlen, 28);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(seqs[k].slen, 72);
        EXPECT_EQ(seqs[k].seq.size(), 72u);
        EXPECT_EQ(seqs[k].seq[0], ' ');
    }
    EXPECT_EQ(seqs[1].seq.substr(1), kChainA);
    EXPECT_EQ(seqs[4].seq.substr(1), kChainD);
    // Position k holds residue 319 + k, so positions 4 to 6 are residues 323 to 325.
    EXPECT_EQ(seqs[2].seq.substr(4, 3), "SG ");  // residues 323-325 of chain B
}

// Both readers start at the first '>' of the line, whatever precedes it, and the blank that ends
// the identifier also begins the title. Agetbloc drops the '>' and reports a title length one
// above the string's size, while getbloc keeps the '>' and reports the plain size.
TEST(BlockReaders, IdentifierLinesAreCutDifferently) {
    struct Case {
        std::string line;
        std::string a_id, a_title;
        int a_ilen, a_tlen;
        std::string g_id, g_title;
        int g_ilen, g_tlen;
    };
    const Case cases[] = {
        {">seqA some title\n", "seqA ", " some title\n", 5, 13, ">seqA ", " some title\n", 6, 12},
        {">seqA\n", "seqA\n", "", 6, 1, ">seqA\n", "\n", 6, 1},
        {"xy>s>t u\n", "s>t ", " u\n", 4, 4, ">s>t ", " u\n", 5, 3},
    };
    for (const auto& c : cases) {
        // A complete one-row block follows the identifier line, because either reader reports
        // failure without one.
        const std::string file = c.line + "*\nA\n*\n";
        auto a = read_agetbloc(file);
        // The status conventions are opposed: Agetbloc gives 0 for success and -1 for failure,
        // getbloc gives 1 for success and 0 for failure.
        ASSERT_EQ(a.status, 0) << c.line;
        EXPECT_EQ(a.seqs[1].id, c.a_id) << c.line;
        EXPECT_EQ(a.seqs[1].ilen, c.a_ilen) << c.line;
        EXPECT_EQ(a.seqs[1].title, c.a_title) << c.line;
        EXPECT_EQ(a.seqs[1].tlen, c.a_tlen) << c.line;
        auto g = read_getbloc(file);
        ASSERT_EQ(g.status, 1) << c.line;
        EXPECT_EQ(g.seqs[1].id, c.g_id) << c.line;
        EXPECT_EQ(g.seqs[1].ilen, c.g_ilen) << c.line;
        EXPECT_EQ(g.seqs[1].title, c.g_title) << c.line;
        EXPECT_EQ(g.seqs[1].tlen, c.g_tlen) << c.line;
    }
}

TEST(BlockReaders, LastIdentifierLineWithoutLineEndRunsToTheEnd) {
    auto g = read_getbloc(">a x\n>seqB");
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ(g.out, "Premature end of BLOCK FILE\n");
    EXPECT_EQ(g.seqs[2].id, ">seqB");
    EXPECT_EQ(g.seqs[2].ilen, 5);
    EXPECT_EQ(g.seqs[2].title, "");
    EXPECT_EQ(g.seqs[1].id, ">a ");  // what was read stays in the caller's array
}

TEST(BlockReaders, ColumnsFromTheOpeningStar) {
    // The opening star stands in column 5, so column 5 + k - 1 belongs to sequence k. In
    // "12345ABCxyz" the digits lie before the block and xyz lies past the third sequence, so both
    // are dropped. The empty line still counts as a row, which gives four rows and, with the
    // leading blank, a length of 5.
    const std::string file =
        "*  ignored: no identifier yet\n"
        "header line\n>one\n>two\n>three\n"
        "free comment\n"
        "12345*\n"
        "12345ABCxyz\n"
        "     D F\n"
        "     G\n"
        "\n"
        "junk *\n";
    for (bool older : {false, true}) {
        auto r = older ? read_getbloc(file) : read_agetbloc(file);
        ASSERT_EQ(r.status, older ? 1 : 0);
        ASSERT_EQ(r.n, 3);
        EXPECT_EQ(r.seqs[1].seq, " ADG ");
        EXPECT_EQ(r.seqs[2].seq, " B   ");  // short lines give gaps
        EXPECT_EQ(r.seqs[3].seq, " CF  ");
        EXPECT_EQ(r.seqs[3].slen, 5);
        EXPECT_EQ(r.out, "");
    }
}

TEST(BlockReaders, EmptyBodyLeavesTheLeadingBlank) {
    auto r = read_agetbloc(">a\n>b\n  *\n  *\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.seqs[2].seq, " ");
    EXPECT_EQ(r.seqs[2].slen, 1);
}

std::string with_identifiers(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += ">s" + std::to_string(i) + "\n";
    return s;
}

// Each line adds one position, so the stored length is lines + 1.
std::string with_body(int lines) {
    std::string s = ">a\n*\n";
    for (int i = 0; i < lines; ++i) s += "A\n";
    return s + "*\n";
}

// Pins both sides of each limit: 999 sequences pass and 1000 fail, 1998 rows pass and 1999 fail.
// At the length limit getbloc signals failure through its status alone and prints nothing.
TEST(BlockReaders, FailuresAndCapacities) {
    struct Case {
        const char* name;
        std::string file;
        std::string a_out;
        int a_status;
        std::string g_out;
        int g_status;
    };
    const Case cases[] = {
        {"empty file", "", "Premature end of BLOCK FILE\n", -1, "Premature end of BLOCK FILE\n", 0},
        {"no block", ">a\n>b\nA B\n", "Premature end of BLOCK FILE\n", -1, "Premature end of BLOCK FILE\n", 0},
        {"open block", ">a\n*\nA\n", "No terminating * in blocfile\n", -1, "No terminating * in blocfile\n", 0},
        {"999 sequences", with_identifiers(999) + "*\n*\n", "", 0, "", 1},
        {"1000 sequences", with_identifiers(1000) + "*\n*\n",
         "Max Number of block file sequences exceeded: 1000\n"
         "Use MAX_NSEQ command to increase value",
         -1, "Max Number of block file sequences exceeded: 1000\n", 0},
        {"1998 positions", with_body(1998), "", 0, "", 1},
        {"1999 positions", with_body(1999), "Max Sequence length exceeded - use MAX_SEQ_LEN command to increase", -1,
         "", 0},
    };
    for (const auto& c : cases) {
        auto a = read_agetbloc(c.file);
        EXPECT_EQ(a.status, c.a_status) << c.name;
        EXPECT_EQ(a.out, c.a_out) << c.name;
        auto g = read_getbloc(c.file);
        EXPECT_EQ(g.status, c.g_status) << c.name;
        EXPECT_EQ(g.out, c.g_out) << c.name;
        if (c.a_status == 0)
            EXPECT_GE(a.n, 1) << c.name;
        else
            EXPECT_EQ(a.n, -1) << c.name;  // no count for a half-read block
    }
    auto full = read_agetbloc(with_body(1998));
    EXPECT_EQ(full.seqs[1].slen, 1999);
}

// Installs a score matrix in the global that sfind and getbloc consult, for the length of a scope.
// The destructor puts back an empty matrix, not the previous one, so scopes should follow each
// other and not nest.
struct CurrentMatrix {
    explicit CurrentMatrix(std::string indx, int inlen) {
        matrix.indx = std::move(indx);
        matrix.inlen = inlen;
    }
    ~CurrentMatrix() { matrix = pmatrix{}; }
};

// The index is the letter's place in indx. An absent letter gets inlen - 2, here 6 - 2 = 4, which
// is the same index as X in "ARNDX*".
TEST(Sfind, IndicesOfTheCurrentMatrix) {
    EXPECT_EQ(sfind('A'), 0);  // unset matrix
    {
        CurrentMatrix m("ARNDX*", 6);
        EXPECT_EQ(sfind('A'), 0);
        EXPECT_EQ(sfind('D'), 3);
        EXPECT_EQ(sfind('*'), 5);
        EXPECT_EQ(sfind('Q'), 4);  // absent: inlen - 2
        EXPECT_EQ(sfind(' '), 4);
    }
    // The earlier matrix has left its scope by now, so its destructor cannot wipe this one.
    // Indices above 255 wrap: B sits at 299 and comes back as 43.
    CurrentMatrix wide(std::string(299, 'a') + "B", 300);
    EXPECT_EQ(sfind('B'), 299 - 256);
    EXPECT_EQ(sfind('Z'), 298 - 256);
}

TEST(Getbloc, ConvertsAllButTheLastPosition) {
    CurrentMatrix m("ARND*", 5);
    // Column 1 reads A, R, D and column 2 reads R, N, D. Behind the leading blank, x becomes 3, 0,
    // 1 and then the untouched letter D, whose index would have been 3.
    auto r = read_getbloc(">x\n>y\n *\n AR\n RN\n DD\n *\n", 1);
    ASSERT_EQ(r.status, 1);
    // The explicit length is needed because the expected string holds a zero byte, where a plain
    // literal would end.
    EXPECT_EQ(r.seqs[1].seq, std::string("\3\0\1D", 4));  // the blank becomes inlen - 2
    EXPECT_EQ(r.seqs[2].seq, std::string("\3\1\2D", 4));

    std::string s = "ARX";
    // The length includes the last position, which is left alone: of three letters two are
    // converted, and X stays a letter though its index would be 3.
    seqtoi(s, 3);
    EXPECT_EQ(s, std::string("\0\1X", 3));
}

}  // namespace
