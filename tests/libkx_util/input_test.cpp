// Whole files, plain or gzip, for the modern readers; failures name the file.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "voral/input.h"

namespace {

using voral::read_error;
using voral::read_input;
using voral::test::data_path;
using voral::test::read_file;
using voral::test::TempDir;

// The message read_input throws for path, or "" when it reads.
std::string error_of(const std::string& path) {
    try {
        read_input(path);
    } catch (const read_error& e) {
        return e.what();
    }
    return "";
}

// 1ubi.dssp.gz is gzip(1)'s compression of 1ubi.dssp (see tests/data/README.md).
const std::string plain = read_file(data_path("1ubi.dssp"));
const std::string gz = read_file(data_path("1ubi.dssp.gz"));

TEST(ReadInput, PlainAndGzipAlikeWhateverTheName) {
    TempDir dir;
    EXPECT_EQ(read_input(data_path("1ubi.dssp")), plain);
    EXPECT_EQ(read_input(data_path("1ubi.dssp.gz")), plain);
    // Recognised by content: a gzip file without .gz, a plain file with it.
    EXPECT_EQ(read_input(dir.write("no_suffix", gz)), plain);
    EXPECT_EQ(read_input(dir.write("plain.gz", plain)), plain);
    EXPECT_EQ(read_input(dir.write("empty", "")), "");
    // Bytes of every value pass unchanged, a lone 0x1f first included.
    const std::string binary("\x1f\0\xff\x8b\r\n", 6);
    EXPECT_EQ(read_input(dir.write("binary", binary)), binary);
}

TEST(ReadInput, ConcatenatedMembersAndPadding) {
    TempDir dir;
    EXPECT_EQ(read_input(dir.write("two.gz", gz + gz)), plain + plain);
    EXPECT_EQ(read_input(dir.write("three.gz", gz + gz + gz)), plain + plain + plain);
    // Zero bytes after the last member (block padding) are not data.
    EXPECT_EQ(read_input(dir.write("padded.gz", gz + std::string(512, '\0'))), plain);
}

TEST(ReadInput, OpenStreamsAndStandardInput) {
    voral::test::File f(voral::test::text_stream(gz));
    EXPECT_EQ(read_input(f.get(), "stream"), plain);
    auto run = voral::test::run_captured([] {
        std::FILE* in = std::freopen(data_path("1ubi.dssp.gz").c_str(), "rb", stdin);
        if (in && read_input("-") == plain) std::fputs("same", stdout);
    });
    EXPECT_EQ(run.out, "same");
}

TEST(ReadInput, FailuresNameTheFile) {
    TempDir dir;
    std::string broken = gz;
    broken[broken.size() / 2] = static_cast<char>(broken[broken.size() / 2] ^ 0x55);
    std::string bad_crc = gz;
    bad_crc[gz.size() - 6] = static_cast<char>(bad_crc[gz.size() - 6] ^ 1);  // CRC32 field
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.file("missing"), dir.file("missing") + ": No such file or directory"},
        {dir.path.string(), dir.path.string() + ": Is a directory"},
        {dir.write("cut.gz", gz.substr(0, gz.size() / 2)),
         dir.file("cut.gz") + ": gzip data cut short (truncated file)"},
        {dir.write("header_only.gz", gz.substr(0, 10)),
         dir.file("header_only.gz") + ": gzip data cut short (truncated file)"},
        {dir.write("magic.gz", "\x1f\x8b"), dir.file("magic.gz") + ": gzip data cut short (truncated file)"},
        {dir.write("no_trailer.gz", gz.substr(0, gz.size() - 4)),
         dir.file("no_trailer.gz") + ": gzip data cut short (truncated file)"},
        {dir.write("second_cut.gz", gz + gz.substr(0, 100)),
         dir.file("second_cut.gz") + ": gzip data cut short (truncated file)"},
        {dir.write("crc.gz", bad_crc), dir.file("crc.gz") + ": broken gzip data: incorrect data check"},
        {dir.write("method.gz", std::string("\x1f\x8b\x07\x00\x00\x00\x00\x00\x00\x03", 10)),
         dir.file("method.gz") + ": broken gzip data: unknown compression method"},
        {dir.write("trailing.gz", gz + "text after it\n"),
         dir.file("trailing.gz") + ": data after the end of the gzip stream"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.path), c.message);
    // A byte flipped inside the compressed blocks: zlib's reason varies with the byte,
    // but it is always a broken-data error naming the file.
    const std::string message = error_of(dir.write("broken.gz", broken));
    EXPECT_EQ(message.rfind(dir.file("broken.gz") + ": broken gzip data: ", 0), 0u) << message;
}

}  // namespace
