// Residue texts, helix and sheet records, and residue ranges in DSSP files.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "voral/secondary_structure.h"

using namespace voral;

namespace {

// A trailing letter becomes the insertion code and is cut from the caller's string; without one
// the code is a blank and the text is unchanged, leading blank included. A lone letter leaves
// number 0 and an empty text. The chain field is a blank in every case.
TEST(Chse, SplitsNumberAndInsertionCodeAndShortensTheText) {
    struct Case {
        std::string in;
        int n;
        unsigned char ins;
        std::string left;
    } cases[] = {
        {"27A", 27, 'A', "27"},
        {"27", 27, ' ', "27"},
        {"-3", -3, ' ', "-3"},
        {"100z", 100, 'z', "100"},
        {"", 0, ' ', ""},  // an empty text is residue 0
        {"A", 0, 'A', ""},
        {" 12", 12, ' ', " 12"},
        {"99999999999", 0, ' ', "99999999999"},  // beyond int reads as 0
    };
    for (auto& c : cases) {
        // chse edits its argument, so it gets a copy and c.in stays whole for the failure
        // messages.
        std::string text = c.in;
        brookn r = chse(text);
        EXPECT_EQ(r.n, c.n) << c.in;
        EXPECT_EQ(r.in, c.ins) << c.in;
        EXPECT_EQ(r.cid, ' ') << c.in;
        EXPECT_EQ(text, c.left) << c.in;
    }
}

}  // namespace

namespace {

using voral::test::data_path;
using voral::test::read_file;
using voral::test::run_captured;
using voral::test::text_stream;

// The counts start at -1, so a run whose numbers could not be read back differs from one that
// found no helices or strands.
struct Rksum {
    std::string sec;
    int helices = -1, strands = -1;
};

// getrksum over text, with what it printed.
std::pair<Rksum, std::string> rksum_of(const std::string& text) {
    Rksum got;
    // getrksum runs in a child process, so h and s set there are lost to the parent. They travel
    // back as text behind a bar, and searching for the last bar keeps any earlier one in the
    // output from being taken for it.
    auto run = run_captured([&] {
        std::FILE* in = text_stream(text);
        int h = 0, s = 0;
        std::string sec = getrksum(in, h, s);
        std::fclose(in);
        std::printf("|%d %d", h, s);
    });
    // The child prints the counts after getrksum's own output.
    auto bar = run.out.rfind('|');
    std::sscanf(run.out.c_str() + bar, "|%d %d", &got.helices, &got.strands);
    std::string printed = run.out.substr(0, bar);
    auto at = printed.rfind("sec is: ");
    // The 8 skips "sec is: " and the 9 also drops the closing newline. For "sec is: -EE\n", 12
    // characters with at = 0, this takes 3 characters from offset 8: "-EE".
    if (at != std::string::npos) got.sec = printed.substr(at + 8, printed.size() - at - 9);
    return {got, printed};
}

// The record name has to open the line, so the REMARK line that mentions HELIX adds nothing to the
// count. Residues number from 1: four dashes, H for 5 to 14, dashes for 15 to 19, E for 20 to 24.
TEST(Getrksum, FillsHelicesStrandsAndTheGapsBetween) {
    auto [got, out] = rksum_of(
        "REMARK HELIX 1 1 ALA 5 LEU 14\n"
        "HELIX 1 1 ALA 5 LEU 14\n"
        "ATOM      1  CA  ALA     5\n"
        "SHEET 1 A 2 VAL 20 ILE 24\n");
    EXPECT_EQ(got.sec, "----HHHHHHHHHH-----EEEEE");
    EXPECT_EQ(got.helices, 1);
    EXPECT_EQ(got.strands, 1);
    EXPECT_EQ(out, "sec is: ----HHHHHHHHHH-----EEEEE\n");
}

TEST(Getrksum, RecordsOutOfOrderOverwriteAndTheStringEndsAtTheHighestResidue) {
    auto [got, out] = rksum_of("HELIX 1 1 ALA 10 LEU 20\nSHEET 1 A 2 VAL 3 ILE 5\n");
    EXPECT_EQ(got.sec, "--EEE----" + std::string(11, 'H'));
    // The last record ends at residue 9, yet the string must run to 26, the highest residue of any
    // record.
    auto [got2, out2] = rksum_of(
        "HELIX 1 1 ALA 10 LEU 20\nSHEET 1 A 2 VAL 25 ILE 26\n"
        "SHEET 2 A 2 VAL 3 ILE 5\nHELIX 2 2 ALA 8 LEU 9\n");
    // The fill after strand 3-5 (residues 6 and 7) leaves helix 10-20 standing.
    EXPECT_EQ(got2.sec, "--EEE--" + std::string(2 + 11, 'H') + "----EE");
    EXPECT_EQ(got2.helices, 2);
    EXPECT_EQ(got2.strands, 2);
}

// One record per reason to skip: a start below 1, an end above 999, a missing second residue, no
// fields at all, and chain letters that stand where the numbers are expected. The 995 to 1000
// helix is dropped whole, not clipped at 999. Skipped records are not counted, so the one good
// strand gives helices 0 and strands 1.
TEST(Getrksum, SkipsRecordsItCannotPlaceAndSaysWhich) {
    auto [got, out] = rksum_of(
        "HELIX 1 1 ALA 0 LEU 4\n"
        "HELIX 2 2 ALA 995 LEU 1000\n"
        "SHEET 1 A 2 VAL 20\n"
        "HELIX\n"
        "HELIX 3 3 ALA A 5 LEU A 9\n"
        "SHEET 1 A 2 VAL 2 ILE 3\n");
    EXPECT_EQ(got.sec, "-EE");
    EXPECT_EQ(got.helices, 0);
    EXPECT_EQ(got.strands, 1);
    EXPECT_EQ(out,
              "error: residue number outside 1 to 999 in secondary structure record, skipped: "
              "HELIX 1 1 ALA 0 LEU 4\n"
              "error: residue number outside 1 to 999 in secondary structure record, skipped: "
              "HELIX 2 2 ALA 995 LEU 1000\n"
              "error in domain descriptors\n"
              "error: no residue numbers in secondary structure record, skipped: SHEET 1 A 2 VAL 20\n"
              "error in domain descriptors\n"
              "error: no residue numbers in secondary structure record, skipped: HELIX\n"
              "error: no residue numbers in secondary structure record, skipped: "
              "HELIX 3 3 ALA A 5 LEU A 9\n"
              "sec is: -EE\n");
}

// Residue 999 is the highest accepted, and one helix can fill all of it. Empty input still prints
// its result line, with nothing after the label.
TEST(Getrksum, ResidueNineHundredNinetyNineFillsTheWholeString) {
    auto [got, out] = rksum_of("HELIX 1 1 ALA 1 LEU 999");
    EXPECT_EQ(got.sec, std::string(999, 'H'));  // a last line without a newline counts
    auto [none, printed] = rksum_of("");
    EXPECT_EQ(none.sec, "");
    EXPECT_EQ(printed, "sec is: \n");
}

TEST(GetrksumReal, UbiquitinRecordsInFileOrder) {
    // Expected string worked out by hand from the seven records
    // (tests/data/analysis/README.md).
    const std::string expected = std::string(7, 'E') + std::string(32, '-') + std::string(6, 'E') + "--" + "EEE" +
                                 std::string(13, '-') + std::string(9, 'E');
    auto [got, out] = rksum_of(read_file(data_path("analysis/1ubi_records_nochain.pdb")));
    // The counts cannot be recovered from the string. Two helices are counted but no H is left,
    // and five strands show as four runs of E, because later records overwrite what earlier ones
    // marked.
    EXPECT_EQ(got.sec, expected);
    EXPECT_EQ(got.helices, 2);
    EXPECT_EQ(got.strands, 5);
    EXPECT_EQ(out, "sec is: " + expected + "\n");
}

TEST(GetrksumReal, ChainIdentifiersOfTheCurrentLayoutShiftTheFieldsAndAreSkipped) {
    auto [got, out] = rksum_of(read_file(data_path("analysis/1ubi_records.pdb")));
    EXPECT_NE(out.find("skipped: HELIX    1  H1 ILE A   23  GLU A   34  1"), std::string::npos);
    EXPECT_NE(out.find("skipped: SHEET    5 BET 5 LYS A  48  LEU A  50 -1"), std::string::npos);
    EXPECT_TRUE(out.ends_with("sec is: \n")) << out;
    EXPECT_EQ(got.sec, "");
    // Unread counts would sum to -2, so 0 also shows that the child reported back.
    EXPECT_EQ(got.helices + got.strands, 0);
}

TEST(GetseReal, ResidueRangesOfRealDsspFiles) {
    struct Case {
        const char* file;
        char chain;
        const char* first;
        const char* last;
        int s, e;
    } cases[] = {
        {"1hpv.dssp", 'B', "1", "99", 101, 199},  // chain B after the !* line
        {"1hpv.dssp", 'A', "1", "99", 1, 99},
        {"1hpv.dssp", 'A', "ALL", "", 1, 100},  // the break line after A belongs to A
        {"1hpv.dssp", 'B', "ALL", "", 101, 199},
        {"2n0n.dssp", 'A', "9", "9A", 9, 10},  // insertion code
        {"2n0n.dssp", 'A', "2", "5", -1, 5},   // residue 2 is missing: that end is -1
        {"2n0n.dssp", 'B', "1", "9", -1, -1},
        {"2n0n.dssp", 'B', "ALL", "", -1, -1},  // a chain the file does not hold
        {"1r19.dssp", 'A', "277", "277", 1, 1},
    };
    for (auto& c : cases) {
        range r = getse(data_path(c.file), c.chain, c.first, c.last);
        EXPECT_EQ(r.s, c.s) << c.file << " " << c.chain << " " << c.first;
        EXPECT_EQ(r.e, c.e) << c.file << " " << c.chain << " " << c.first;
    }
}

}  // namespace
