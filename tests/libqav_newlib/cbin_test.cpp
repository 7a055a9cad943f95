/*
 * Checks QAV_writecbin and QAV_readcbin against each other and against a record whose bytes were
 * packed elsewhere, so an error shared by writer and reader still shows. A record is 50 bytes with
 * no padding, and the reader turns it into one formatted text line. The helpers carry bytes
 * between hex text, strings and streams, and read_all drains a stream until the reader stops
 * returning 0. The final result then tells a clean end between records (1) from a record cut short
 * (-1).
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "test_support.h"
#include "voral/cbin.h"

namespace voral {
namespace {

// The record below packed independently of this library, with
//   /usr/bin/python3 -c "import struct; print(struct.pack('>icicic4siccicic4sicccf', 12, b'A',
//     3, b'A', 10, b' ', b' CA ', 100, b'H', b'W', 7, b'B', 9, b'A', b' CB ', 250, b'W',
//     b'E', b'x', 4.567).hex())"
const std::string kPacked =
    "0000000c4100000003410000000a20204341200000006448570000000742000000094120434220000000fa5745"
    "78409224dd";
// Its line, put together field by field by hand.
const std::string kLine = "  12 ALA    3 A   10    CA    100 H  TRP    7 B    9 A  CB    250 E  x 4.57 \n";

std::string hex(const std::string& bytes) {
    std::string h;
    // Two hex digits and the terminating null.
    char b[3];
    // Going through unsigned char keeps a byte above 0x7f, such as the 0x92 in the packed float,
    // from being sign-extended and printed with more than two digits.
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        h += b;
    }
    return h;
}

std::string unhex(const std::string& h) {
    std::string s;
    // Takes two digits at a time, so "0c" gives 12; the text must have an even number of digits.
    for (std::size_t i = 0; i < h.size(); i += 2) s += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return s;
}

int write_example(std::FILE* f) {
    // The code 'W' is passed once but is stored twice, at offsets 24 and 43. Each chain goes out
    // before its residue number, although the initializers give the number first.
    return QAV_writecbin(12, 'A', 3, {10, 'A', ' '}, " CA ", 100, 'H', 'W', 7, {9, 'B', 'A'}, " CB ", 250, 'E', 'x',
                         4.567, f);
}

std::string file_bytes(std::FILE* f) {
    // The stream stands at its end after writing, and C requires a repositioning between writing
    // and reading the same stream.
    std::rewind(f);
    std::string s;
    int c;
    while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
    // Leaves the stream at the start again for a later reader.
    std::rewind(f);
    return s;
}

// Every line QAV_readcbin gives for the bytes, then its final result.
std::pair<std::vector<std::string>, int> read_all(const std::string& bytes) {
    std::FILE* f = test::text_stream(bytes);
    std::vector<std::string> lines;
    std::string buff = "untouched";
    int rc;
    while ((rc = QAV_readcbin(&buff, f, stderr)) == 0) lines.push_back(buff);
    // The call that ends the loop must not touch the buffer: it still holds the last good line, or
    // the initial text if there was none.
    EXPECT_EQ(buff, lines.empty() ? "untouched" : lines.back());
    std::fclose(f);
    return {lines, rc};
}

TEST(Cbin, WritesBigEndianFieldsWithoutPadding) {
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(write_example(f), 1);
    EXPECT_EQ(hex(file_bytes(f)), kPacked);
    std::fclose(f);
}

TEST(Cbin, RecordsReadBackToTheirLines) {
    const auto [lines, rc] = read_all(unhex(kPacked) + unhex(kPacked));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], kLine);
    EXPECT_EQ(lines[1], kLine);
    EXPECT_EQ(rc, 1);
}

TEST(Cbin, WrittenRecordsReadBack) {
    std::FILE* f = std::tmpfile();
    write_example(f);
    // Extremes, a cut name, a padded name, a hetero group and a negative value.
    QAV_writecbin(INT_MIN, 'h', -1, {-999, '_', '_'}, "OXT1", INT_MAX, ' ', 'c', 0, {1234, 'z', ' '}, "N", -42, '-',
                  '*', -0.125, f);
    QAV_writecbin(1, 'G', 2, {3, 'A', ' '}, "CA", 4, 'a', 'G', 5, {6, 'A', ' '}, "LONGNAME", 7, 'b', 'c', 1e6, f);
    const auto [lines, rc] = read_all(file_bytes(f));
    std::fclose(f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], kLine);
    EXPECT_EQ(lines[1],
              "-2147483648 HET   -1 _ -999 _ OXT1 2147483647    CYH    0 z 1234      N   -42 -  "
              "* -0.12 \n");
    EXPECT_EQ(lines[2],
              "   1 GLY    2 A    3     CA     4 a  GLY    5 A    6   LONG     7 b  c "
              "1000000.00 \n");
    EXPECT_EQ(rc, 1);
}

TEST(Cbin, TheRepeatedCodeOfTheSecondResidueIsTheOnePrinted) {
    std::string bytes = unhex(kPacked);
    // Offset 24 is the first copy of the second residue's code and offset 43 the repeat. With 'A'
    // and 'G' there, the line must say GLY, not ALA.
    bytes[24] = 'A';
    bytes[43] = 'G';
    const auto [lines, rc] = read_all(bytes);
    ASSERT_EQ(lines.size(), 1u);
    std::string want = kLine;
    want.replace(want.find("TRP"), 3, "GLY");
    EXPECT_EQ(lines[0], want);
}

TEST(Cbin, TruncatedRecordsGiveMinusOne) {
    const std::string one = unhex(kPacked);
    // Starts at 1 because a cut of 0 is a clean end, which the empty input below covers with
    // result 1.
    for (std::size_t cut = 1; cut < one.size(); ++cut) {
        const auto [first, rc1] = read_all(one.substr(0, cut));
        EXPECT_TRUE(first.empty()) << "cut after " << cut;
        EXPECT_EQ(rc1, -1) << "cut after " << cut;
        const auto [second, rc2] = read_all(one + one.substr(0, cut));
        EXPECT_EQ(second.size(), 1u) << "cut after 50 + " << cut;
        EXPECT_EQ(rc2, -1) << "cut after 50 + " << cut;
    }
    const auto [none, rc] = read_all("");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(rc, 1);
}

TEST(Cbin, MissingBufferIsReported) {
    // The stream holds a complete record, so the -1 can only come from the null buffer.
    std::FILE* f = test::text_stream(unhex(kPacked));
    test::MemStream msg;
    EXPECT_EQ(QAV_readcbin(nullptr, f, msg), -1);
    EXPECT_EQ(msg.str(), "error: buff is not allocate\n");
    std::fclose(f);
}

}  // namespace
}  // namespace voral
