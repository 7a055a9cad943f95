/*
 * Checks the readers that turn PDB and DSSP text into fixed-point Cα or Cβ coordinates, one-letter
 * sequences and residue numbers, along with older readers that take a file path. Most cases write
 * text with atom() or classic_line(), pass it through read_text() and compare the returned Read.
 * The readers append to the caller's vectors and consume the stream from where it stands, so tests
 * of that behaviour call them directly and keep a Read or stream between calls. The older readers
 * report on standard output and therefore go through old_read().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "test_support.h"
#include "voral/pdb_readers.h"
#include "voral/qav_vector.h"
#include "voral/rdssp.h"

namespace voral {
namespace {

using test::data_path;
using test::MemStream;

// One PDB coordinate line in the standard columns.
std::string atom(const char* name, char alt, const char* res, char chain, int num, char icode, float x, float y,
                 float z, const char* record = "ATOM  ") {
    char b[100];
    // The record name has to be six characters wide, since later tests overwrite fields by offset:
    // counted from 0, the residue number stands at 22-25, the insertion code at 26, and x, y and z
    // at 30, 38 and 46, eight characters each. A line comes to 67 characters with its newline,
    // which fits the buffer.
    std::snprintf(b, sizeof b, "%s%5d %-4s%c%3s %c%4d%c   %8.3f%8.3f%8.3f  1.00  0.00\n", record, 1, name, alt, res,
                  chain, num, icode, static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
    return b;
}

// Chain A residues 8-22 and chain B residues 1-5, a Cα each at x = residue
// number (plus 100 in chain B), with N and O lines around it.
std::string two_chains() {
    std::string s = "HEADER    TEST\n";
    for (int i = 8; i <= 22; ++i)
        s += atom(" N  ", ' ', "ALA", 'A', i, ' ', 0, 0, 0) +
             atom(" CA ", ' ', "ALA", 'A', i, ' ', static_cast<float>(i), 1, 2) +
             atom(" O  ", ' ', "ALA", 'A', i, ' ', 0, 0, 0);
    s += "TER\n";
    // Chain B has Cα lines alone and is glutamate, so both the letter (E, not A) and x (101 to
    // 105) tell its residues from those of chain A, whose numbers do not overlap these.
    for (int i = 1; i <= 5; ++i) s += atom(" CA ", ' ', "GLU", 'B', i, ' ', 100.0f + i, 1, 2);
    return s;
}

struct Read {
    int rc = 0;
    // Starts at a value that is no valid count, so a reader that failed without setting it to 0
    // would show.
    int count = -1;
    std::vector<icoord> coords;
    std::string aa;
    std::vector<brookn> numb;
    std::string msg;
};

using reader_fn = decltype(&QAV_igetca);

// Each call gets a fresh stream and empty vectors, so its result does not depend on earlier reads;
// tests of appending or of the stream position must call the reader themselves. The default
// precision of 1000 stores a coordinate of 1.5 as 1500.
Read read_text(reader_fn fn, const std::string& text, brookn first, brookn last, int type, int limit = 1000,
               int reverse = 0, int precision = 1000) {
    Read r;
    std::FILE* f = test::text_stream(text);
    MemStream msg;
    r.rc = fn(f, r.coords, r.aa, r.numb, r.count, first, last, type, limit, reverse, precision, msg);
    r.msg = msg.str();
    std::fclose(f);
    return r;
}

// Drops the chain and insertion code, so residues 9 and 9A both come out as 9; tests that need to
// tell them apart look at numb itself.
std::vector<int> residue_numbers(const Read& r) {
    std::vector<int> n;
    for (const brookn& b : r.numb) n.push_back(b.n);
    return n;
}

// A range needs its first residue, a chain segment takes just the chain from it, and a whole-file
// read ignores it. That is why first = 15 in chain A still yields residues from 8 on, and why 77
// in the absent chain Q does no harm to SEG_ALL.
TEST(PdbReaders, SegmentTypes) {
    const std::string pdb = two_chains();
    const brookn a10{10, 'A', ' '}, a20{20, 'A', ' '}, b1{1, 'B', ' '};
    struct Case {
        const char* what;
        brookn first, last;
        int type;
        std::vector<int> want;
    };
    const std::vector<Case> cases{
        {"range in chain A, chain B after it", a10, a20, SEG_RANGE, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"chain A ends at chain B's first Cα",
         {15, 'A', ' '},
         {},
         SEG_CHAIN,
         {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
        {"chain B", b1, {}, SEG_CHAIN, {1, 2, 3, 4, 5}},
        {"range whose end is absent reads to the file's end",
         {21, 'A', ' '},
         {99, 'A', ' '},
         SEG_RANGE,
         {21, 22, 1, 2, 3, 4, 5}},
        {"whole file", {77, 'Q', ' '}, {}, SEG_ALL, {8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                     18, 19, 20, 21, 22, 1,  2,  3,  4,  5}},
    };
    // The three outputs run in parallel, one entry per atom, so numb, aa and count must agree in
    // length for each segment type.
    for (const Case& c : cases) {
        const Read r = read_text(QAV_igetca, pdb, c.first, c.last, c.type);
        EXPECT_EQ(r.rc, 0) << c.what;
        EXPECT_EQ(residue_numbers(r), c.want) << c.what;
        EXPECT_EQ(r.count, static_cast<int>(c.want.size())) << c.what;
        EXPECT_EQ(r.aa.size(), c.want.size()) << c.what;
        EXPECT_EQ(r.msg, "") << c.what;
    }
    const Read b = read_text(QAV_igetca, pdb, b1, {}, SEG_CHAIN);
    EXPECT_EQ(b.aa, "EEEEE");
    // Residue 1 of chain B has x = 100 + 1, stored as 101 × 1000 = 101000.
    EXPECT_EQ(b.coords.front(), (icoord{101000, 1000, 2000}));
    // A blank insertion code is stored as '_', though the segment was asked for with a blank.
    EXPECT_EQ(b.numb.front(), (brookn{1, 'B', '_'}));
}

TEST(PdbReaders, AbsentFirstResidue) {
    Read r;
    r.coords = {{1, 2, 3}};
    r.aa = "K";
    r.numb = {{4, 'A', '_'}};
    std::FILE* f = test::text_stream(two_chains());
    MemStream msg;
    // Residue 3 does exist, but in chain B. The read must still fail, which shows that the chain
    // is matched together with the number.
    EXPECT_EQ(
        QAV_igetca(f, r.coords, r.aa, r.numb, r.count, {3, 'A', ' '}, {20, 'A', ' '}, SEG_RANGE, 1000, 0, 1000, msg),
        -1);
    std::fclose(f);
    EXPECT_EQ(msg.str(), "error: begin of sequence not found in PDB file\n");
    EXPECT_EQ(r.count, 0);
    // What the caller held before stays as it was.
    EXPECT_EQ(r.coords.size(), 1u);
    EXPECT_EQ(r.aa, "K");
    EXPECT_EQ(r.numb.size(), 1u);
}

// The second call adds behind the first one's atoms. Its count covers its own two atoms, not all
// four, and its reverse flag turns round just what it added: 8, 9 stay in order while 2, 3 become
// 3, 2.
TEST(PdbReaders, AppendsAfterWhatTheCallerHolds) {
    const std::string pdb = two_chains();
    Read r;
    std::FILE* f = test::text_stream(pdb);
    MemStream msg;
    ASSERT_EQ(
        QAV_igetca(f, r.coords, r.aa, r.numb, r.count, {8, 'A', ' '}, {9, 'A', ' '}, SEG_RANGE, 1000, 0, 1000, msg), 0);
    std::rewind(f);
    ASSERT_EQ(
        QAV_igetca(f, r.coords, r.aa, r.numb, r.count, {2, 'B', ' '}, {3, 'B', ' '}, SEG_RANGE, 1000, 1, 1000, msg), 0);
    std::fclose(f);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.aa, "AAEE");
    EXPECT_EQ(residue_numbers(r), (std::vector<int>{8, 9, 3, 2}));
}

TEST(PdbReaders, ReadsOnFromWhereTheStreamStands) {
    std::FILE* f = test::text_stream(two_chains());
    Read r;
    MemStream msg;
    // With SEG_ALL the given last residue, 10 in chain A, does not stop the read.
    ASSERT_EQ(QAV_igetca(f, r.coords, r.aa, r.numb, r.count, {}, {10, 'A', ' '}, SEG_ALL, 1000, 0, 1000, msg), 0);
    // The whole file was read; from its end nothing is found.
    EXPECT_EQ(QAV_igetca(f, r.coords, r.aa, r.numb, r.count, {}, {}, SEG_ALL, 1000, 0, 1000, msg), -1);
    // Besides going back to the start, rewind clears the end-of-file state left by the two reads
    // above.
    std::rewind(f);
    ASSERT_EQ(
        QAV_igetca(f, r.coords, r.aa, r.numb, r.count, {9, 'A', ' '}, {10, 'A', ' '}, SEG_RANGE, 1000, 0, 1000, msg),
        0);
    // The stream stands just after the Cα line of residue 10.
    char next[100];
    // The O line of residue 10 follows its Cα line directly, so getting it here proves that the
    // reader took no line beyond the one that ended the range.
    ASSERT_TRUE(std::fgets(next, sizeof next, f));
    EXPECT_EQ(std::string(next), atom(" O  ", ' ', "ALA", 'A', 10, ' ', 0, 0, 0));
    // r still holds the atoms of the earlier reads; count is the number that this call alone
    // found, 12 in chain A and 5 in chain B.
    ASSERT_EQ(QAV_igetca(f, r.coords, r.aa, r.numb, r.count, {}, {}, SEG_ALL, 1000, 0, 1000, msg), 0);
    EXPECT_EQ(r.count, 17);  // residues 11-22 of chain A and 1-5 of chain B
    std::fclose(f);
}

// The limit is inclusive: five atoms pass with a limit of 5 and fail with 4. A read that exceeds
// it hands back nothing, not the atoms that would have fitted.
TEST(PdbReaders, AtomLimit) {
    const std::string pdb = two_chains();
    const Read full = read_text(QAV_igetca, pdb, {1, 'B', ' '}, {}, SEG_CHAIN, 5);
    EXPECT_EQ(full.rc, 0);
    EXPECT_EQ(full.count, 5);
    const Read over = read_text(QAV_igetca, pdb, {1, 'B', ' '}, {}, SEG_CHAIN, 4);
    EXPECT_EQ(over.rc, -1);
    EXPECT_EQ(over.msg, "error: number of coordinates read surpasses memory limit\n");
    EXPECT_TRUE(over.coords.empty());
    EXPECT_EQ(over.count, 0);
}

// Since x is 100 plus the residue number, coordinates and numbers can be checked against each
// other after the reversal. With five atoms the middle one, 103000, keeps its place while the
// outer pairs change sides.
TEST(PdbReaders, ReverseExchangesWholeAtoms) {
    const Read r = read_text(QAV_igetca, two_chains(), {1, 'B', ' '}, {}, SEG_CHAIN, 1000, 1);
    EXPECT_EQ(residue_numbers(r), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(r.coords[0][0], 105000);
    EXPECT_EQ(r.coords[2][0], 103000);
    EXPECT_EQ(r.coords[4][0], 101000);
}

// Of the eight lines three are kept, giving S, T, K. Location B of the serine is passed over
// although it is listed before A, and location 2 of the threonine gives way to 1. The ACE and FOR
// caps and the HETATM line yield nothing.
TEST(PdbReaders, AlternateLocationsCapsAndHeteroAtoms) {
    const std::string pdb =
        atom(" CA ", ' ', "ACE", 'A', 0, ' ', 9, 9, 9) + atom(" CA ", 'B', "SER", 'A', 1, ' ', 5, 5, 5) +
        atom(" CA ", 'A', "SER", 'A', 1, ' ', 1, 1, 1) + atom(" CA ", '1', "THR", 'A', 2, ' ', 2, 2, 2) +
        atom(" CA ", '2', "THR", 'A', 2, ' ', 6, 6, 6) + atom(" CA ", ' ', "MSE", 'A', 3, ' ', 3, 3, 3, "HETATM") +
        atom(" CA ", ' ', "FOR", 'A', 4, ' ', 9, 9, 9) + atom(" CA ", ' ', "LYS", ' ', 5, 'B', -4.5f, 0.25f, -0.0005f);
    // A precision of 100 keeps two decimals, so -4.5 becomes -450 and 0.25 becomes 25. The last z
    // is printed as -0.001 and scales to -0.1, which truncates to 0 where rounding down would give
    // -1.
    const Read r = read_text(QAV_igetca, pdb, {}, {}, SEG_ALL, 1000, 0, 100);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.aa, "STK");
    ASSERT_EQ(r.count, 3);
    EXPECT_EQ(r.coords[0], (icoord{100, 100, 100}));
    EXPECT_EQ(r.coords[1], (icoord{200, 200, 200}));
    // Truncated toward zero.
    EXPECT_EQ(r.coords[2], (icoord{-450, 25, 0}));
    // A blank chain is stored as '_', the insertion code as it stands.
    EXPECT_EQ(r.numb[2], (brookn{5, '_', 'B'}));
    EXPECT_EQ(r.numb[0], (brookn{1, 'A', '_'}));
    // A segment given with a blank chain finds that residue.
    const Read one = read_text(QAV_igetca, pdb, {5, ' ', 'B'}, {5, ' ', 'B'}, SEG_RANGE);
    EXPECT_EQ(one.aa, "K");
}

// Each bad line is a good one with a single field spoiled at its fixed offset: the residue number
// at 22, x at 30, y at 38, or z cut away from 46 on.
TEST(PdbReaders, UnreadableAtomLines) {
    const std::string good = atom(" CA ", ' ', "ALA", 'A', 1, ' ', 1, 2, 3);
    std::string no_number = atom(" CA ", ' ', "ALA", 'A', 2, ' ', 1, 2, 3);
    no_number.replace(22, 4, "    ");
    std::string bad_x = atom(" CA ", ' ', "ALA", 'A', 2, ' ', 1, 2, 3);
    bad_x.replace(30, 8, "   1.2.3");
    const std::string cut = good.substr(0, 46) + "\n";  // no z
    // Numbers whose scaled value no int holds.
    std::string huge = good, not_a_number = good;
    // 1e30 × 1000 lies far beyond the range of int, and in C++ converting such a float, or a NaN,
    // to int is undefined. The reader therefore has to refuse the value before the conversion.
    huge.replace(30, 8, "   1e+30");
    not_a_number.replace(38, 8, "     nan");
    for (const std::string& bad : {no_number, bad_x, cut, huge, not_a_number}) {
        // The good atom goes first, so the empty coords below show that a failure also discards
        // what the same call had already read.
        const Read r = read_text(QAV_igetca, good + bad, {}, {}, SEG_ALL);
        EXPECT_EQ(r.rc, -1) << bad;
        EXPECT_EQ(r.msg, "error: unreadable ATOM record in PDB file:\n" + bad.substr(0, bad.size() - 1) + "\n");
        EXPECT_TRUE(r.coords.empty());
    }
    // Lines of other atoms and records are never looked into.
    std::string other = atom(" CB ", ' ', "ALA", 'A', 2, ' ', 1, 2, 3);
    // Replaces all three coordinate fields of a Cβ line by text that is no number; the Cα reader
    // must pass over the line without parsing it.
    other.replace(30, 24, "garbage");
    const Read r =
        read_text(QAV_igetca, good + other + "REMARK\n\n" + std::string(5000, 'x') + "\n" + good, {}, {}, SEG_ALL);
    EXPECT_EQ(r.rc, 0);
    // The two good lines carry the same residue number and both count: a repeated residue is not
    // merged.
    EXPECT_EQ(r.count, 2);
}

TEST(PdbReaders, LongLinesAndNoFinalNewline) {
    std::string line = atom(" CA ", ' ', "ALA", 'A', 1, ' ', 1, 2, 3);
    // The blanks go in before the newline, so the coordinate columns keep their places and the
    // line still ends properly. It appears twice in the text below so that a line follows an
    // overlong one and must be picked up from its own start.
    line.insert(line.size() - 1, std::string(70000, ' '));  // longer than a read block
    std::string last = atom(" CA ", ' ', "GLY", 'A', 2, ' ', 4, 5, 6);
    // Without its newline the last atom ends at the end of the file and must still be read.
    last.pop_back();
    const std::string remark = "REMARK" + std::string(200000, 'r') + "\n";
    const Read r = read_text(QAV_igetca, remark + line + line + last, {}, {}, SEG_ALL);
    EXPECT_EQ(r.aa, "AAG");
    EXPECT_EQ(r.coords[2], (icoord{4000, 5000, 6000}));
}

// The Cα atoms of real PDB entries against gemmi's reading of them (tests/data/pdb).
TEST(PdbReaders, AgreesWithGemmiOnRealEntries) {
    for (const char* code : {"1ejg", "2n0n_M1"}) {
        const std::string pdb = test::read_file(data_path(std::string("pdb/") + code + ".pdb"));
        const Read r = read_text(QAV_igetca, pdb, {}, {}, SEG_ALL);
        ASSERT_EQ(r.rc, 0) << code;
        std::ifstream ref(data_path(std::string("pdb/") + code + ".ca"));
        std::string chain, icode;
        int num;
        char letter;
        std::string xs, ys, zs;
        std::size_t i = 0;
        // The listing is split at blanks, so a blank chain or insertion code has to be written
        // there as a visible character, as the '_' the readers store.
        while (ref >> chain >> num >> icode >> letter >> xs >> ys >> zs) {
            // Stops before indexing past the atoms read; the check after the loop catches the
            // opposite case, more atoms read than listed.
            ASSERT_LT(i, r.numb.size()) << code;
            EXPECT_EQ(r.numb[i],
                      (brookn{num, static_cast<unsigned char>(chain[0]), static_cast<unsigned char>(icode[0])}))
                << code << " atom " << i;
            EXPECT_EQ(r.aa[i], letter) << code << " atom " << i;
            // Repeats the conversion in float and the truncation toward zero. Working in double
            // could land on the other side of a whole number and give a value one off.
            const icoord want{static_cast<int>(std::strtof(xs.c_str(), nullptr) * 1000.0f),
                              static_cast<int>(std::strtof(ys.c_str(), nullptr) * 1000.0f),
                              static_cast<int>(std::strtof(zs.c_str(), nullptr) * 1000.0f)};
            EXPECT_EQ(r.coords[i], want) << code << " atom " << i;
            ++i;
        }
        EXPECT_EQ(i, r.numb.size()) << code;
        EXPECT_EQ(r.count, static_cast<int>(i)) << code;
    }
    // 1ejg residue 22 is Pro in location A and Ser in B and C: the Pro is read.
    const Read r =
        read_text(QAV_igetca, test::read_file(data_path("pdb/1ejg.pdb")), {21, 'A', ' '}, {23, 'A', ' '}, SEG_RANGE);
    EXPECT_EQ(r.aa, "TPE");
    // 2n0n: across the insertion 9A.
    const Read ins =
        read_text(QAV_igetca, test::read_file(data_path("pdb/2n0n_M1.pdb")), {9, 'A', ' '}, {9, 'A', 'A'}, SEG_RANGE);
    // The range must run past residue 9, whose insertion code is blank, to 9A. The end of a range
    // is thus matched by its insertion code as well as its number.
    EXPECT_EQ(ins.aa, "EF");
    EXPECT_EQ(ins.numb[1], (brookn{9, 'A', 'A'}));
}

// ---- Cβ atoms ----

float distance_of(const icoord& a, const icoord& b) { return QAV_idist(a, b, 1000); }

// Alanine and serine give their listed Cβ, with location A taken for the serine, and glycine gets
// one computed from its N, Cα and C. The proline has no Cβ line and is left out without an error,
// so the numbers go 1, 2, 4. Valine 5 lies beyond the end of the range.
TEST(PdbReaders, CbetaWithGlycineBuiltFromItsBackbone) {
    // Ideal backbone geometry for the glycine.
    std::string pdb = atom(" N  ", ' ', "ALA", 'A', 1, ' ', 0, 0, 0) + atom(" CA ", ' ', "ALA", 'A', 1, ' ', 1, 0, 0) +
                      atom(" CB ", ' ', "ALA", 'A', 1, ' ', 1, 1, 1) +
                      atom(" N  ", ' ', "GLY", 'A', 2, ' ', 2.5f, 0.5f, 0.0f) +
                      atom(" CA ", ' ', "GLY", 'A', 2, ' ', 3.0f, 1.8f, 0.0f) +
                      atom(" C  ", ' ', "GLY", 'A', 2, ' ', 4.5f, 1.8f, 0.0f) +
                      atom(" O  ", ' ', "GLY", 'A', 2, ' ', 5.0f, 2.8f, 0.0f) +
                      atom(" N  ", ' ', "PRO", 'A', 3, ' ', 5, 1, 0) +  // no Cβ
                      atom(" CA ", ' ', "PRO", 'A', 3, ' ', 6, 1, 0) + atom(" CB ", 'A', "SER", 'A', 4, ' ', 7, 1, 0) +
                      atom(" CB ", 'B', "SER", 'A', 4, ' ', 9, 9, 9) + atom(" CB ", ' ', "VAL", 'A', 5, ' ', 8, 1, 0);
    const Read r = read_text(QAV_igetcb, pdb, {1, 'A', ' '}, {4, 'A', ' '}, SEG_RANGE);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.aa, "AGS");
    EXPECT_EQ(residue_numbers(r), (std::vector<int>{1, 2, 4}));
    ASSERT_EQ(r.count, 3);
    EXPECT_EQ(r.coords[2], (icoord{7000, 1000, 0}));
    // Truncation to thousandths shifts each component by less than 0.001, hence the distance by
    // less than about 0.0018, which the tolerance of 0.002 covers.
    EXPECT_NEAR(distance_of(r.coords[1], {3000, 1800, 0}), 1.54, 0.002);
    // Built on the side of N × C seen from the Cα: +z here.
    EXPECT_GT(r.coords[1][2], 1000);

    // A segment that ends at the glycine stops right after its built Cβ.
    const Read g = read_text(QAV_igetcb, pdb, {2, 'A', ' '}, {2, 'A', ' '}, SEG_RANGE);
    // There is no Cβ line on which the range could end, so the built atom itself has to be
    // recognised as the last residue.
    EXPECT_EQ(g.aa, "G");
    EXPECT_EQ(g.count, 1);
}

TEST(PdbReaders, GlycineWithoutAUsableBackbone) {
    // N, Cα and C in one place: no direction to build along.
    const std::string pdb = atom(" N  ", ' ', "GLY", 'A', 1, ' ', 1, 1, 1) +
                            atom(" CA ", ' ', "GLY", 'A', 1, ' ', 1, 1, 1) +
                            atom(" C  ", ' ', "GLY", 'A', 1, ' ', 1, 1, 1);
    const Read r = read_text(QAV_igetcb, pdb, {}, {}, SEG_ALL);
    EXPECT_EQ(r.rc, -1);
    // The line quoted is the last one, the C atom, which completes the three positions and so is
    // where the failure shows. The length leaves out that line's own newline.
    EXPECT_EQ(r.msg, "error: unreadable ATOM record in PDB file:\n" +
                         pdb.substr(pdb.rfind("ATOM"), pdb.size() - pdb.rfind("ATOM") - 1) + "\n");
}

// Taken together, the lines of the two residues supply an N, a Cα and a C. Positions carried over
// from one residue to the next would therefore build a false Cβ and add a G to the sequence.
TEST(PdbReaders, GlycinePositionsAreItsOwn) {
    // Glycine 1 lacks its C, glycine 2 its N: neither gets a Cβ from the other's atoms.
    const std::string pdb =
        atom(" N  ", ' ', "GLY", 'A', 1, ' ', 0, 0, 0) + atom(" CA ", ' ', "GLY", 'A', 1, ' ', 1, 0, 0) +
        atom(" CA ", ' ', "GLY", 'A', 2, ' ', 3, 0, 0) + atom(" C  ", ' ', "GLY", 'A', 2, ' ', 4, 1, 0) +
        atom(" CB ", ' ', "ALA", 'A', 3, ' ', 5, 0, 0);
    const Read r = read_text(QAV_igetcb, pdb, {}, {}, SEG_ALL);
    EXPECT_EQ(r.aa, "A");
}

// Built against observed Cβ atoms of every non-glycine residue with N, Cα, C and Cβ of
// the real entry 1r19 (tests/data), read with the test's own column cutting.
TEST(PdbReaders, BuiltCbetaLiesCloseToObservedOnes) {
    // The outer key is the six characters from offset 21, that is chain, number and insertion
    // code, so 9 and 9A stay apart. The inner key is the atom name with its blanks, as " CA ".
    std::map<std::string, std::map<std::string, vec3>> residues;
    std::istringstream in(test::read_file(data_path("1r19.pdb")));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("ATOM  ", 0) != 0 || line.substr(17, 3) == "GLY") continue;
        // Further locations are dropped here because a later line with the same atom name would
        // overwrite the earlier position in the map.
        if (line[16] != ' ' && line[16] != 'A') continue;
        const std::string name = line.substr(12, 4);
        residues[line.substr(21, 6)][name] = {std::stof(line.substr(30, 8)), std::stof(line.substr(38, 8)),
                                              std::stof(line.substr(46, 8))};
    }
    std::vector<float> d;
    for (auto& [id, a] : residues) {
        // The check comes before the lookups below, since operator[] on a map would insert a zero
        // position for an absent atom and distort the distances.
        if (!a.count(" N  ") || !a.count(" CA ") || !a.count(" C  ") || !a.count(" CB ")) continue;
        const vec3 cb = QAV_build_cb(a[" N  "], a[" CA "], a[" C  "], 0.9424778f, 1.54f);
        d.push_back(dist(cb, a[" CB "]));
    }
    // Enough residues for the median and the 90 % mark to mean something, and a guard for the
    // indexing below, which needs a filled vector.
    ASSERT_GT(d.size(), 1000u);
    std::sort(d.begin(), d.end());
    const float median = d[d.size() / 2];
    RecordProperty("median_distance", std::to_string(median));
    EXPECT_LT(median, 0.12f);
    // Index 9/10 of the sorted distances: of 1001 values, d[900] would be compared, leaving 100
    // larger ones unchecked. Single residues with unusual geometry thus do not fail the test.
    EXPECT_LT(d[d.size() * 9 / 10], 0.25f);
}

// ---- Cα atoms from DSSP files ----

// A residue line of the classic 128-column layout, Cα in characters 108-128.
std::string classic_line(int seq, int num, char icode, char chain, char aa, float x, float y, float z) {
    char head[40];
    std::snprintf(head, sizeof head, "%5d%5d%c%c %c", seq, num, icode, chain, aa);
    std::string l = head;
    l += "  E     -A   16   0A  77     14,-0.2    62,-3.0    12,-0.0    63,-0.3  -0.730 360.0";
    // Pads to offset 107, counted from 0, so the three seven-character coordinates fill columns
    // 108-128. Tests that spoil a coordinate rely on this offset.
    l.resize(107, ' ');
    char ca[40];
    std::snprintf(ca, sizeof ca, "%7.1f%7.1f%7.1f", double(x), double(y), double(z));
    return l + ca + "\n";
}

// The '#' in the second line marks where the residue table begins; without this line the reader
// reports that no starting # was found.
const char* kHeader =
    "==== Secondary Structure Definition by the program DSSP ====\n"
    "  #  RESIDUE AA STRUCTURE BP1 BP2  ACC     N-H-->O    O-->H-N    N-H-->O    O-->H-N    "
    "TCO  KAPPA ALPHA  PHI   PSI    X-CA   Y-CA   Z-CA \n";

// Takes text so that the expected value passes through the same float parsing, scaling and
// truncation as the file's own: "-6.4" gives -6400.
int scaled(const char* text) { return static_cast<int>(std::strtof(text, nullptr) * 1000.0f); }

TEST(DsspCalpha, RealFileWithBreakAndInsertion) {
    // tests/data/2n0n.dssp (mkdssp 4.2.2, 136-column lines): residue 2 is a break line.
    const Read r = read_text(QAV_igetcadssp, test::read_file(data_path("2n0n.dssp")), {}, {}, SEG_ALL);
    ASSERT_EQ(r.rc, 0) << r.msg;
    EXPECT_EQ(r.aa, "HEGKFTSEF");
    // The break line leaves no entry, so 1 is followed directly by 3. The second 9 is residue 9A,
    // which the next check confirms.
    EXPECT_EQ(residue_numbers(r), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 9}));
    EXPECT_EQ(r.numb[8], (brookn{9, 'A', 'A'}));
    // The file's X-CA, Y-CA and Z-CA of residues 1 and 9A.
    EXPECT_EQ(r.coords[0], (icoord{scaled("11.5"), scaled("-6.4"), scaled("1.0")}));
    EXPECT_EQ(r.coords[8], (icoord{scaled("0.9"), scaled("-3.1"), scaled("12.4")}));
}

TEST(DsspCalpha, ChainsOfARealFile) {
    // tests/data/1hpv.dssp: chains A and B, 1-99 each, a break line between them.
    const std::string dssp = test::read_file(data_path("1hpv.dssp"));
    const Read b = read_text(QAV_igetcadssp, dssp, {1, 'B', ' '}, {}, SEG_CHAIN);
    ASSERT_EQ(b.count, 99);
    EXPECT_EQ(b.numb.front(), (brookn{1, 'B', '_'}));
    EXPECT_EQ(b.coords.front(), (icoord{scaled("27.7"), scaled("31.0"), scaled("11.1")}));
    // A chain segment begins at its chain's first line, whatever its first residue.
    const Read a = read_text(QAV_igetcadssp, dssp, {97, 'A', ' '}, {}, SEG_CHAIN);
    ASSERT_EQ(a.count, 99);
    EXPECT_EQ(a.numb.front(), (brookn{1, 'A', '_'}));
    EXPECT_EQ(a.numb.back(), (brookn{99, 'A', '_'}));
    // The range crosses from chain A into B. In file order it is 98, 99, 1, 2, since the break
    // line between the chains adds nothing; reversed, B1 comes to index 1, where its coordinates
    // are checked.
    const Read range = read_text(QAV_igetcadssp, dssp, {98, 'A', ' '}, {2, 'B', ' '}, SEG_RANGE, 1000, 1);
    EXPECT_EQ(residue_numbers(range), (std::vector<int>{2, 1, 99, 98}));
    EXPECT_EQ(range.coords[1], (icoord{scaled("27.7"), scaled("31.0"), scaled("11.1")}));
}

TEST(DsspCalpha, AgreesWithTheDsspColumnReaders) {
    for (const char* code : {"1ubi", "1hpv", "2n0n", "1r19"}) {
        const std::string path = data_path(std::string(code) + ".dssp");
        const std::vector<threed> ca = get_ca(path);
        const std::vector<brookn> bn = get_bn(path);
        // The default limit of 1000 would be too small: 1r19 alone has more than 1000 residues, as
        // the Cβ comparison above requires.
        const Read r = read_text(QAV_igetcadssp, test::read_file(path), {}, {}, SEG_ALL, 100000);
        ASSERT_EQ(r.rc, 0) << code;
        std::size_t k = 0;
        for (std::size_t i = 0; i < bn.size(); ++i) {
            // The column readers keep an entry for each break line, marked '!', while the
            // coordinate reader leaves breaks out. Hence two indices: i counts table lines and k
            // the residues actually read.
            if (bn[i].cid == '!') continue;
            ASSERT_LT(k, r.coords.size()) << code;
            const icoord want{static_cast<int>(ca[i].x * 1000.0f), static_cast<int>(ca[i].y * 1000.0f),
                              static_cast<int>(ca[i].z * 1000.0f)};
            EXPECT_EQ(r.coords[k], want) << code << " line " << i;
            EXPECT_EQ(r.numb[k].n, bn[i].n) << code << " line " << i;
            ++k;
        }
        EXPECT_EQ(k, r.coords.size()) << code;
    }
}

TEST(DsspCalpha, ClassicLayout) {
    // classic_line() takes the insertion code before the chain, whereas atom() takes the chain
    // first. The second line is thus residue 12345B of chain A, not 12345A of chain B.
    const std::string dssp = std::string(kHeader) + classic_line(1, 9999, ' ', 'A', 'c', 1.5f, -2.5f, 1000.0f) +
                             classic_line(2, 12345, 'B', 'A', 'K', -10.5f, 0.0f, 7.0f);
    const Read r = read_text(QAV_igetcadssp, dssp, {}, {}, SEG_ALL);
    ASSERT_EQ(r.rc, 0) << r.msg;
    EXPECT_EQ(r.aa, "cK");  // a disulphide letter stays lower case
    EXPECT_EQ(r.coords[0], (icoord{1500, -2500, 1000000}));
    EXPECT_EQ(r.coords[1], (icoord{-10500, 0, 7000}));
    // Five-digit residue numbers are read whole.
    EXPECT_EQ(r.numb[1], (brookn{12345, 'A', 'B'}));
}

TEST(DsspCalpha, LinesWithoutAResidueNumberYieldNothing) {
    // A blank line at the end, and one with blanks where the number stands: no residue,
    // as the numbering reader takes them, and the residues around them are read.
    const std::string dssp = std::string(kHeader) + classic_line(1, 7, ' ', 'A', 'K', 1, 2, 3) + std::string(40, ' ') +
                             "\n" + classic_line(3, 8, ' ', 'A', 'L', 4, 5, 6) + "\n";
    const Read r = read_text(QAV_igetcadssp, dssp, {}, {}, SEG_ALL);
    // A line without a number is skipped silently, unlike a residue line with an unreadable
    // coordinate, which makes the whole read fail.
    EXPECT_EQ(r.rc, 0) << r.msg;
    EXPECT_EQ(r.aa, "KL");
    EXPECT_EQ(residue_numbers(r), (std::vector<int>{7, 8}));
}

// Three ways to have no table: no '#' line at all, an empty file, and a file that stops within the
// '#' line. Once a table exists but lacks the first residue, the message is the one the PDB reader
// gives, wording included.
TEST(DsspCalpha, WithoutAResidueTable) {
    const std::string line = classic_line(1, 1, ' ', 'A', 'K', 1, 2, 3);
    struct Case {
        const char* what;
        std::string text;
    };
    for (const Case& c :
         {Case{"no #", "HEADER\n" + line}, Case{"empty", ""}, Case{"ends in the # line", "HEADER\n  #  RESIDUE AA"}}) {
        const Read r = read_text(QAV_igetcadssp, c.text, {}, {}, SEG_ALL);
        EXPECT_EQ(r.rc, -1) << c.what;
        EXPECT_EQ(r.msg, "error: no starting # found in DSSP file\n") << c.what;
        EXPECT_EQ(r.count, 0) << c.what;
    }
    const Read none = read_text(QAV_igetcadssp, std::string(kHeader) + line, {5, 'A', ' '}, {}, SEG_RANGE);
    EXPECT_EQ(none.rc, -1);
    EXPECT_EQ(none.msg, "error: begin of sequence not found in PDB file\n");
    std::string bad = line;
    bad.replace(107, 7, "   x.y ");
    const Read unreadable = read_text(QAV_igetcadssp, std::string(kHeader) + bad, {}, {}, SEG_ALL);
    EXPECT_EQ(unreadable.rc, -1);
    // rfind with position 0 matches at the start alone, so this compares the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(unreadable.msg.rfind("error: unreadable residue line in DSSP file:\n", 0), 0u);
}

// ---- the older readers ----

struct OldRead {
    int rc = -1;
    // A value no read would produce, so a test can see whether the reader wrote the count at all.
    int count = -7;
    std::vector<vec3> coords;
    std::string seq;
    char chain;
    test::Run run;
};

// What the child stores in o stays in the child's memory, so the results travel as text. One Trp
// at (9, 9, 9) in chain B with a return value of 1 is sent as "@@1|1|W|B|1|9.000,9.000,9.000".
// atom_class matters for getallpts alone, as getpts has no such parameter.
OldRead old_read(bool all_classes, const std::string& path, char chain, const char* first, const char* last,
                 int no_coords, int atom_class) {
    OldRead o;
    o.chain = chain;
    // The report goes to standard output: the read runs in a child that sends back
    // its results through the captured output after a marker.
    o.run = test::run_captured([&] {
        const int rc = all_classes
                           ? getallpts(path, o.chain, first, last, o.coords, o.count, o.seq, no_coords, atom_class)
                           : getpts(path, o.chain, first, last, o.coords, o.count, o.seq, no_coords);
        std::printf("@@%d|%d|%s|%c|%zu", rc, o.count, o.seq.c_str(), o.chain, o.coords.size());
        // Three decimals match the precision of the PDB columns. The fixture's values, such as
        // -100.25, are exact in float and come back unchanged, which allows exact comparison
        // later.
        for (const vec3& p : o.coords) std::printf("|%.3f,%.3f,%.3f", double(p[0]), double(p[1]), double(p[2]));
    });
    const auto at = o.run.out.find("@@");
    EXPECT_NE(at, std::string::npos);
    std::string tail = o.run.out.substr(at + 2);
    // Cuts the marker and results off again, so run.out holds just the reader's own report; the
    // tail has to be copied first.
    o.run.out.resize(at);
    std::istringstream s(tail);
    std::string field;
    std::getline(s, field, '|');
    o.rc = std::stoi(field);
    std::getline(s, field, '|');
    o.count = std::stoi(field);
    std::getline(s, o.seq, '|');
    std::getline(s, field, '|');
    o.chain = field[0];
    // The number of coordinates is read only to step over it, as the fields after it are counted
    // by the loop itself.
    std::getline(s, field, '|');
    while (std::getline(s, field, '|')) {
        vec3 p;
        std::sscanf(field.c_str(), "%f,%f,%f", &p[0], &p[1], &p[2]);
        o.coords.push_back(p);
    }
    return o;
}

std::string old_fixture(const test::TempDir& dir) {
    std::string s;
    // In residues 1-4 x is the residue number and y the kind of atom: N 0, Cα 1, C 2, O 3, Cβ 4. A
    // coordinate in a result thus tells exactly which line it came from.
    for (int i = 1; i <= 4; ++i) {
        const char* res = i == 2 ? "GLY" : "LYS";
        // Residue 3 lists its Cβ first.
        if (i == 3) s += atom(" CB ", ' ', res, 'A', i, ' ', float(i), 4, 0);
        s += atom(" N  ", ' ', res, 'A', i, ' ', float(i), 0, 0) + atom(" CA ", ' ', res, 'A', i, ' ', float(i), 1, 0) +
             atom(" C  ", ' ', res, 'A', i, ' ', float(i), 2, 0) + atom(" O  ", ' ', res, 'A', i, ' ', float(i), 3, 0);
        // Glycine 2 has no Cβ, and residue 3 already listed its own ahead of its N.
        if (i != 2 && i != 3) s += atom(" CB ", ' ', res, 'A', i, ' ', float(i), 4, 0);
    }
    s += atom(" CA ", ' ', "HIS", 'A', 4, 'A', 4.5f, -12.5f, -100.25f);
    s += atom(" CA ", ' ', "TRP", ' ', 7, ' ', 7, 7, 7);
    s += atom(" CA ", ' ', "TRP", 'B', 1, ' ', 8, 8, 8);
    s += atom(" CA ", ' ', "TRP", 'B', 2, ' ', 9, 9, 9);
    return dir.write("old.pdb", s);
}

TEST(PdbReaders, OlderReadersTakeOneAtomPerResidue) {
    test::TempDir dir;
    const std::string path = old_fixture(dir);
    // y tells which atom of residues 1 and 3 was taken: N 0, Cα 1, Cβ 4.
    struct Case {
        int cls;
        const char* seq;
        float y0, y2;
    };
    // Class 1 gives the Cα and class 2 the N, wherever they stand. Classes 3 and 4 depend on the
    // order of lines: in this fixture 3 takes the first atom listed and 4 the first of Cα and Cβ,
    // so residue 3 gives its Cβ for both. Class 5 selects nothing, yet the call still returns 1
    // with a count of 0.
    for (const Case c : {Case{1, "KGKKH", 1, 1}, Case{2, "KGKKH", 0, 0}, Case{3, "KGKKH", 0, 4}, Case{4, "KGKKH", 1, 4},
                         Case{5, "", 0, 0}}) {
        const OldRead o = old_read(true, path, 'A', "ALL", "", 0, c.cls);
        EXPECT_EQ(o.rc, 1);
        EXPECT_EQ(o.seq, c.seq) << "class " << c.cls;
        EXPECT_EQ(o.count, static_cast<int>(std::string(c.seq).size())) << "class " << c.cls;
        ASSERT_EQ(o.coords.size(), std::string(c.seq).size());
        // Class 5 leaves coords empty, so the positions can be looked at for the other classes
        // alone.
        if (o.coords.size() > 2) {
            EXPECT_FLOAT_EQ(o.coords[0][1], c.y0) << "class " << c.cls;
            EXPECT_FLOAT_EQ(o.coords[2][1], c.y2) << "class " << c.cls;
        }
        EXPECT_EQ(o.run.out, "File: " + path +
                                 ",\nchain: A, all residues.\n"
                                 "Number of atoms considered: " +
                                 std::to_string(o.count) + "\n");
    }
    const OldRead h = old_read(true, path, 'A', "ALL", "", 0, 1);
    EXPECT_EQ(h.coords[4], (vec3{4.5f, -12.5f, -100.25f}));
}

TEST(PdbReaders, OlderReadersSelectResidues) {
    test::TempDir dir;
    const std::string path = old_fixture(dir);
    const OldRead range = old_read(true, path, 'A', "2", "4A", 0, 1);
    EXPECT_EQ(range.seq, "GKKH");
    EXPECT_EQ(range.run.out, "File: " + path +
                                 ",\nchain: A, residues: 2 to 4A.\n"
                                 "Number of atoms considered: 4\n");
    // '*' is the blank chain, also for the caller.
    const OldRead blank = old_read(true, path, '*', "ALL", "", 1, 1);
    EXPECT_EQ(blank.seq, "W");
    EXPECT_EQ(blank.chain, ' ');
    EXPECT_TRUE(blank.coords.empty());
    // getallpts begins at residue 1 of any chain (here A's), so all of chain B is read;
    // getpts begins at residue 1 of chain B itself.
    const OldRead any = old_read(true, path, 'B', "1", "9", 0, 1);
    EXPECT_EQ(any.seq, "WW");
    const OldRead own = old_read(false, path, 'B', "2", "2", 0, 0);
    EXPECT_EQ(own.seq, "W");
    // The two tryptophans of chain B differ in position alone, 8 for residue 1 and 9 for residue
    // 2, so this tells which one was read.
    EXPECT_FLOAT_EQ(own.coords[0][0], 9.0f);
    // Chain A does have a residue 3, so the empty result shows that getpts compares the chain too.
    const OldRead none = old_read(false, path, 'B', "3", "3", 0, 0);
    EXPECT_EQ(none.seq, "");
    EXPECT_EQ(none.count, 0);
}

TEST(PdbReaders, OlderReadersOnAMissingFile) {
    const OldRead a = old_read(true, "/nonexistent/x.pdb", 'A', "ALL", "", 0, 1);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.count, -7);  // left as it was
    EXPECT_EQ(a.run.out, "getallpts: can't open file /nonexistent/x.pdb\n");
    const OldRead p = old_read(false, "/nonexistent/x.pdb", 'A', "ALL", "", 0, 1);
    EXPECT_EQ(p.run.out, "getpts: can't open file /nonexistent/x.pdb\n");
}

// ---- multi-model files and streams that cannot seek ----

// The atoms of the first model of a PDB file, cut from its lines by this test: the
// lines after the first MODEL record and before the ENDMDL that closes it.
std::vector<std::string> first_model_lines(const std::string& pdb) {
    // Works without the readers, so that it can serve as a reference for them. It relies on ENDMDL
    // to stop, since a second MODEL record would leave inside set, and it returns nothing for a
    // file without MODEL records.
    std::vector<std::string> lines;
    std::istringstream in(pdb);
    bool inside = false;
    for (std::string l; std::getline(in, l);) {
        if (l.starts_with("MODEL "))
            inside = true;
        else if (l.starts_with("ENDMDL"))
            break;
        else if (inside && l.starts_with("ATOM  "))
            lines.push_back(l);
    }
    return lines;
}

// Overload for a whole ATOM line: cuts x, y and z by their offsets. A string literal picks the
// const char* version above, which expects a single number.
icoord scaled(const std::string& l) {
    auto v = [&](std::size_t at) { return static_cast<int>(std::stof(l.substr(at, 8)) * 1000.0f); };
    return {v(30), v(38), v(46)};
}

// 2K39, an NMR ensemble of ubiquitin cut to residues 1-10 in 3 models (tests/data/pdb).
TEST(PdbReaders, AnEnsembleReadsAsItsFirstModel) {
    const std::string pdb = test::read_file(data_path("pdb/2k39_truncated.pdb"));
    const std::vector<std::string> model = first_model_lines(pdb);
    std::vector<icoord> ca, cb;
    std::vector<int> cb_residues;
    for (const std::string& l : model) {
        if (l.substr(12, 4) == " CA ") ca.push_back(scaled(l));
        if (l.substr(12, 4) == " CB ") cb.push_back(scaled(l));
        // Lists residues in the order the Cβ reader yields them. A glycine has no Cβ line, so its
        // Cα line stands in for it; its built position is missing from cb, which therefore has
        // nine entries against ten here.
        if (l.substr(12, 4) == " CB " || (l.substr(12, 4) == " CA " && l.substr(17, 3) == "GLY"))
            cb_residues.push_back(std::stoi(l.substr(22, 4)));
    }
    ASSERT_EQ(ca.size(), 10u);
    ASSERT_EQ(cb_residues.size(), 10u);  // residue 10 is a glycine: its Cβ is built
    struct Case {
        const char* what;
        reader_fn fn;
        int type;
        brookn first, last;
    };
    // The later models repeat the same chain and residue numbers, so a reader that ran on would
    // return 30 Cα atoms instead of 10, for the whole file as for chain A.
    for (const Case& c : {Case{"Cα, whole file", QAV_igetca, SEG_ALL, {}, {}},
                          Case{"Cα, chain A", QAV_igetca, SEG_CHAIN, {1, 'A', ' '}, {}},
                          Case{"Cβ, whole file", QAV_igetcb, SEG_ALL, {}, {}},
                          Case{"Cβ, chain A", QAV_igetcb, SEG_CHAIN, {1, 'A', ' '}, {}}}) {
        const Read r = read_text(c.fn, pdb, c.first, c.last, c.type);
        ASSERT_EQ(r.rc, 0) << c.what << r.msg;
        if (c.fn == QAV_igetca) {
            EXPECT_EQ(r.coords, ca) << c.what;
        } else {
            EXPECT_EQ(residue_numbers(r), cb_residues) << c.what;
            // Compares the nine Cβ atoms present in the file; the tenth is computed and has no
            // line to be checked against.
            EXPECT_EQ(std::vector<icoord>(r.coords.begin(), r.coords.begin() + 9), cb) << c.what;
        }
    }
    // The older readers: one Cα per residue of model 1.
    const OldRead all = old_read(false, data_path("pdb/2k39_truncated.pdb"), 'A', "ALL", "", 0, 1);
    EXPECT_EQ(all.count, 10);
    EXPECT_EQ(all.seq, "MQIFVKTLTG");
    // A second MODEL record ends the first model even where its ENDMDL is missing.
    const std::string open_model = "MODEL        1\n" + atom(" CA ", ' ', "ALA", 'A', 1, ' ', 1, 2, 3) +
                                   "MODEL        2\n" + atom(" CA ", ' ', "ALA", 'A', 1, ' ', 4, 5, 6);
    const Read one = read_text(QAV_igetca, open_model, {}, {}, SEG_ALL);
    // Reading on into model 2 would add a second atom, (4000, 5000, 6000).
    EXPECT_EQ(one.coords, (std::vector<icoord>{{1000, 2000, 3000}}));
}

// A real pipe carrying text, written by a thread; `read` is its reading end.
struct Pipe {
    std::FILE* read = nullptr;
    std::thread writer;
    explicit Pipe(std::string text) {
        int fd[2];
        if (::pipe(fd) != 0) return;
        // A pipe holds a limited amount of data, so writing a long text from the reading thread
        // would block for good with nobody to empty it.
        writer = std::thread([fd1 = fd[1], text = std::move(text)] {
            for (std::size_t at = 0; at < text.size();) {
                // write may take fewer bytes than offered, so the loop goes on from where it
                // stopped.
                const ssize_t n = ::write(fd1, text.data() + at, text.size() - at);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
            ::close(fd1);
        });
        read = ::fdopen(fd[0], "r");
    }
    // The order matters. Joining before the pipe is drained could wait forever on a blocked write,
    // and closing the reading end first could raise SIGPIPE in the writer, which by default ends
    // the process. The writer closes its end when done, which gives the EOF that ends the loop.
    ~Pipe() {
        while (std::fgetc(read) != EOF) {
        }  // drained, so that the writer can finish
        std::fclose(read);
        writer.join();
    }
};

// The end of the stream comes back as text too, so two streams can be compared without a special
// case. The buffer holds 255 characters; a longer line would come back in part.
std::string next_line_of(std::FILE* f) {
    char buf[256];
    return std::fgets(buf, sizeof buf, f) ? buf : "(end of file)";
}

// Each reader takes a segment from a real pipe, and the stream is left just after the
// last line it used, as on a file: the caller reads the next line, and the PDB readers
// a second segment, from there.
TEST(PdbReaders, APipeIsLeftJustAfterTheLastLineUsed) {
    struct Case {
        const char* file;
        reader_fn fn;
        brookn first, last;
    };
    const brookn a10{10, 'A', ' '}, a20{20, 'A', ' '}, b30{30, 'B', ' '}, b40{40, 'B', ' '};
    for (const Case& c : {Case{"1hpv.pdb", QAV_igetca, a10, a20}, Case{"1hpv.pdb", QAV_igetcb, a10, a20},
                          Case{"1hpv.dssp", QAV_igetcadssp, a10, a20}}) {
        const std::string text = test::read_file(data_path(c.file));
        test::File file(test::text_stream(text));
        Pipe pipe(text);
        ASSERT_NE(pipe.read, nullptr);
        std::vector<Read> got(2);
        std::vector<std::string> next(2);
        for (int k = 0; k < 2; ++k) {
            std::FILE* in = k == 0 ? file.get() : pipe.read;
            Read& r = got[static_cast<std::size_t>(k)];
            MemStream msg;
            r.rc = c.fn(in, r.coords, r.aa, r.numb, r.count, c.first, c.last, SEG_RANGE, 1000, 0, 1000, msg);
            next[static_cast<std::size_t>(k)] = next_line_of(in);
            if (c.fn != QAV_igetcadssp)  // its reading begins at the header line
                r.rc += 10 * c.fn(in, r.coords, r.aa, r.numb, r.count, b30, b40, SEG_RANGE, 1000, 0, 1000, msg);
            // Appending the line after the second segment lets the comparison of msg check that
            // stream position as well.
            r.msg = msg.str() + next_line_of(in);
        }
        EXPECT_EQ(got[1].rc, 0) << c.file << got[1].msg;
        EXPECT_EQ(got[1].msg, got[0].msg) << c.file;
        EXPECT_EQ(next[1], next[0]) << c.file;
        EXPECT_EQ(got[1].coords, got[0].coords) << c.file;
        EXPECT_EQ(got[1].numb, got[0].numb) << c.file;
        // Equal results could also be equally short, so this makes sure that the last segment was
        // read to its end.
        EXPECT_EQ(got[1].numb.back(), c.fn == QAV_igetcadssp ? (brookn{20, 'A', '_'}) : (brookn{40, 'B', '_'}));
    }
}

TEST(PdbReaders, NumberOfAtoms) {
    struct Case {
        const char* name;
        int want;
    };
    // The first three letters decide, so "GLYX" counts as glycine with 5. A name that is not
    // known, such as "HOH" or the too short "GL", gives 50, while "UNK" has an entry of its own
    // with 31.
    for (const Case c : {Case{"TRP", 15}, Case{"CYH", 11}, Case{"ALA", 6}, Case{"UNK", 31}, Case{"GLY", 5},
                         Case{"HOH", 50}, Case{"GLYX", 5}, Case{"GL", 50}}) {
        EXPECT_EQ(numberofats(c.name), c.want) << c.name;
        EXPECT_EQ(QAV_numberofats(c.name), c.want) << c.name;
    }
}

}  // namespace
}  // namespace voral
