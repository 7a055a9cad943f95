// Whole files, plain or gzip, for the modern readers; failures name the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"
#include "voral/detail/file_text.h"
#include "voral/detail/gzip_child.h"
#include "voral/detail/gzip_inflater.h"
#include "voral/input.h"

namespace {

using voral::read_error;
using voral::read_input;
using voral::test::data_path;
using voral::test::read_file;
using voral::test::TempDir;

// The content of path through an input_stream asked for step bytes at a time.
std::string read_in_steps(const std::string& path, std::size_t step) {
    voral::input_stream in(path);
    std::string out, block(step, '\0');
    while (const std::size_t got = in.read(block.data(), step)) out.append(block, 0, got);
    return out;
}

// The content of path read whole into this thread's kept buffer.
std::string read_kept(const std::string& path, const voral::read_limits& limits = {}) {
    voral::input_stream in(path, limits);
    voral::detail::file_text text(in);
    return std::string(text.read_all());
}

// The message read_input throws for path, or "" when it reads. A stream read in small
// or large steps must stop with the same message.
std::string error_of(const std::string& path) {
    auto message = [](const auto& fn) {
        try {
            fn();
        } catch (const read_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const std::string whole = message([&] { read_input(path); });
    for (std::size_t step : {1, 7, 1 << 20})
        EXPECT_EQ(message([&] { read_in_steps(path, step); }), whole) << "step " << step;
    return whole;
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

// Inflated and plain content alike, whatever the size of the reads; gzip members that
// end on either side of the stream's 64 KiB block boundary, where the next member's
// magic bytes are cut apart.
TEST(InputStream, AnyStepGivesTheWholeContent) {
    TempDir dir;
    auto stored = [](std::size_t member_size, char fill) {
        std::string m = voral::test::gzip(std::string(member_size - 23, fill), 0);
        EXPECT_EQ(m.size(), member_size);  // header 10, stored-block head 5, trailer 8
        return m;
    };
    const std::string first_64k = std::string(65536 - 23, 'a');
    const struct {
        std::string name, bytes, content;
    } cases[] = {
        {"plain", plain, plain},
        {"gz", gz, plain},
        {"three.gz", gz + gz + gz, plain + plain + plain},
        {"padded.gz", gz + std::string(70000, '\0'), plain},
        {"empty", "", ""},
        {"one_byte", "\x1f", "\x1f"},
        {"magic_split.gz", stored(65535, 'a') + gz, std::string(65512, 'a') + plain},
        {"block_end.gz", stored(65536, 'a') + gz, first_64k + plain},
        {"padding_at_block_end.gz", stored(65535, 'a') + std::string(3, '\0'), std::string(65512, 'a')},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, c.bytes);
        EXPECT_EQ(read_input(path), c.content) << c.name;
        for (std::size_t step : {1, 3, 4096, 1 << 20})
            EXPECT_EQ(read_in_steps(path, step), c.content) << c.name << " step " << step;
    }
    EXPECT_EQ(error_of(dir.write("garbage_at_block_end.gz", stored(65535, 'a') + std::string("\0\0x", 3))),
              dir.file("garbage_at_block_end.gz") + ": data after the end of the gzip stream");
}

// Only a plain regular file knows its content's size beforehand.
TEST(InputStream, SizeHint) {
    TempDir dir;
    voral::input_stream plain_file(dir.write("plain", plain));
    EXPECT_EQ(plain_file.size_hint(), plain.size());
    char c;
    ASSERT_EQ(plain_file.read(&c, 1), 1u);  // the hint is the file's, read or not
    EXPECT_EQ(plain_file.size_hint(), plain.size());
    voral::input_stream gz_file(dir.write("gz", gz));
    EXPECT_EQ(gz_file.size_hint(), 0u);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen("printf abc", "r"), pclose);
    ASSERT_TRUE(pipe);
    voral::input_stream from_pipe(pipe.get(), "pipe");
    EXPECT_EQ(from_pipe.size_hint(), 0u);
    std::string got(8, '\0');
    EXPECT_EQ(got.substr(0, from_pipe.read(got.data(), got.size())), "abc");
}

// Lines of any length, NUL bytes kept, the last without its newline; rest() hands on
// what is left, unfinished line included.
// One thread's files, read one after another into the buffer it keeps: each gives its own
// content whatever the one before held (longer, gzip, empty), a head and then the rest
// give the whole, and a reading made while another lives has its own buffer.
TEST(FileText, KeptBufferServesEachFileWhole) {
    TempDir dir;
    const std::string longer = plain + plain + plain;
    const std::string files[][2] = {
        {dir.write("longer", longer), longer},
        {dir.write("plain", plain), plain},
        {data_path("1ubi.dssp.gz"), plain},
        {dir.write("empty", ""), ""},
        {dir.write("longer.gz", voral::test::gzip(longer)), longer},
        {dir.write("short", "abc"), "abc"},
    };
    for (const auto& [path, content] : files) EXPECT_EQ(read_kept(path), content) << path;

    voral::input_stream in(files[0][0]);
    voral::detail::file_text text(in);
    EXPECT_EQ(text.read_to(100), longer.substr(0, 100));
    {
        voral::input_stream other_in(files[1][0]);
        voral::detail::file_text other(other_in);
        EXPECT_EQ(other.read_all(), plain);
        EXPECT_NE(other.text().data(), text.text().data());
    }
    EXPECT_EQ(text.read_all(), longer);
}

// What a thread keeps is bounded: a buffer grown past the bound for one large file (a
// gzip one, grown as it inflates) is released once that file is read, and so is a table
// past its bound; below the bounds the larger storage is kept for the next.
TEST(FileText, WhatAThreadKeepsIsBounded) {
    using voral::detail::kept_text_bytes;
    TempDir dir;
    EXPECT_EQ(read_kept(dir.write("plain", plain)), plain);
    EXPECT_GE(voral::detail::kept_text_capacity(), plain.size());
    EXPECT_LE(voral::detail::kept_text_capacity(), kept_text_bytes);
    const std::string large = dir.write("large.gz", voral::test::gzip(std::string(kept_text_bytes + 1, '\n'), 9));
    EXPECT_EQ(read_kept(large).size(), kept_text_bytes + 1);
    EXPECT_LT(voral::detail::kept_text_capacity(), kept_text_bytes);

    using table = voral::detail::kept_vector<char>;
    {
        table t;
        t->reserve(1000);
    }
    EXPECT_GE(table::kept_capacity(), 1000u);
    {
        table t;
        EXPECT_TRUE(t->empty());
        EXPECT_GE(t->capacity(), 1000u);  // the kept storage
        t->reserve(voral::detail::kept_table_bytes + 1);
    }
    EXPECT_EQ(table::kept_capacity(), 0u);
}

TEST(LineReader, LinesOfAnyLengthAndTheRest) {
    TempDir dir;
    const std::string long_line = std::string(40000, 'x') + "\n";
    const std::string text = "one\n" + long_line + std::string("nul\0byte\n", 9) + "\nlast";
    for (const std::string& bytes : {text, voral::test::gzip(text)}) {
        voral::input_stream in(dir.write("lines", bytes));
        voral::line_reader lines(in);
        std::vector<std::string> got;
        std::string_view line;
        while (lines.next(line)) got.emplace_back(line);
        EXPECT_EQ(got, (std::vector<std::string>{"one\n", long_line, std::string("nul\0byte\n", 9), "\n", "last"}));
        EXPECT_EQ(lines.rest(), "");
    }
    voral::input_stream in(dir.write("rest", text));
    voral::line_reader lines(in);
    std::string_view line;
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(lines.rest(), text.substr(4));
    EXPECT_FALSE(lines.next(line));
}

// Records: without their separator, bounded without it, a byte order mark dropped
// before the first only, a last record without its separator kept; a record one byte
// over the bound stops the reading at its number, called a name when NUL-separated.
TEST(LineReader, RecordsBoundedWithoutTheirSeparator) {
    TempDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string text;
        char separator;
        std::size_t max_length;
        std::vector<std::string> records;
        std::string error;  // after the path
    } cases[] = {
        {bom + "abcd\n" + bom + "x\r\n\nlast", '\n', 7, {"abcd", bom + "x\r", "", "last"}, ""},
        {"abcd\nabcde\n", '\n', 4, {"abcd"}, ":2: line longer than 4 bytes"},
        {std::string("ab\0abcd\0abcde", 14), '\0', 4, {"ab", "abcd"}, ":3: name longer than 4 bytes"},
        {std::string("a\nb\0c\0", 6), '\0', 3, {"a\nb", "c"}, ""},
        {std::string(40000, 'y'), '\n', 4, {}, ":1: line longer than 4 bytes"},
        {"", '\n', 4, {}, ""},
    };
    for (const auto& c : cases) {
        for (const std::string& bytes : {c.text, voral::test::gzip(c.text)}) {
            const std::string path = dir.write("records", bytes);
            voral::input_stream in(path);
            voral::line_reader lines(in, c.separator, c.max_length);
            std::vector<std::string> got;
            std::string error;
            try {
                for (std::string_view r; lines.next(r);) {
                    got.emplace_back(r);
                    EXPECT_EQ(lines.number(), got.size());
                }
            } catch (const read_error& e) {
                error = std::string(e.what()).substr(path.size());
            }
            EXPECT_EQ(got, c.records) << c.text;
            EXPECT_EQ(error, c.error) << c.text;
        }
    }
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

// A failure of the system to open or read keeps its errno and the path as given, so that
// the Python module raises the OSError open() would; a file that reads but is wrong has none.
TEST(ReadInput, SystemFailuresKeepTheirErrno) {
    TempDir dir;
    const std::string a_file = dir.write("plain", "x\n");
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {dir.file("missing"), ENOENT},
        {dir.path.string(), EISDIR},
        {a_file + "/below", ENOTDIR},
        {dir.write("cut.gz", gz.substr(0, gz.size() / 2)), 0},
    };
    for (const auto& c : cases) {
        try {
            voral::input_stream in(c.path);
            char buf[64];
            while (in.read(buf, sizeof buf) > 0) {
            }
            ADD_FAILURE() << c.path << " read";
        } catch (const read_error& e) {
            EXPECT_EQ(e.error_number(), c.error) << e.what();
            EXPECT_EQ(e.path(), c.error != 0 ? c.path : "") << e.what();
        }
    }
}

// The size cap counts content, after inflation, whatever the form; a file exactly at the
// cap is read, one byte more is not, and a whole read, a stream and a line reader stop
// alike. A gzip bomb (zeros that inflate to far more than the file) stops at the cap.
TEST(ReadLimits, SizeCap) {
    TempDir dir;
    const std::string text = "0123456789\n";  // 11 bytes
    const std::string bomb = voral::test::gzip(std::string(std::size_t{8} << 20, '\n'), 9);
    ASSERT_LT(bomb.size(), 65536u);
    const struct {
        std::string name, bytes;
        std::uint64_t cap;
        bool over;
    } cases[] = {
        {"plain_at", text, 11, false},
        {"plain_over", text, 10, true},
        {"gz_at", voral::test::gzip(text), 11, false},
        {"gz_over", voral::test::gzip(text), 10, true},
        {"two_members_over", voral::test::gzip(text) + voral::test::gzip(text), 21, true},
        {"bomb", bomb, 1 << 20, true},
        {"no_cap", bomb, 0, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, c.bytes);
        const voral::read_limits limits{c.cap, 0};
        const std::string message =
            c.over ? path + ": content larger than the input size cap of " + std::to_string(c.cap) + " bytes" : "";
        auto caught = [](const auto& fn) {
            try {
                fn();
            } catch (const read_error& e) {
                return std::string(e.what());
            }
            return std::string();
        };
        EXPECT_EQ(caught([&] { read_input(path, limits); }), message) << c.name;
        EXPECT_EQ(caught([&] { read_kept(path, limits); }), message) << c.name;
        EXPECT_EQ(caught([&] {
                      voral::input_stream in(path, limits);
                      voral::line_reader lines(in);
                      for (std::string_view line; lines.next(line);) {
                      }
                  }),
                  message)
            << c.name;
    }
}

// A line longer than max_line (line feed included) stops a whole read and a line reader
// at that line, at once: a file without line feeds costs max_line bytes, not its size.
// A last line without a line feed counts the same.
TEST(ReadLimits, FirstOverLongLineStops) {
    TempDir dir;
    // Many reads' worth of lines: lines at the limit and of every length under it, then
    // one over it, whose number the message gives.
    std::string at_limit, varied;
    for (int i = 0; i < 300; ++i) at_limit += std::string(999, 'a' + i % 26) + "\n";
    for (int i = 0; i < 3000; ++i) varied += std::string(static_cast<std::size_t>(i * 37 % 1000), 'v') + "\n";
    const struct {
        std::string name, text;
        std::size_t max_line;
        int bad_line;  // 0: read whole
    } cases[] = {
        {"at_limit", "abcd\nefg\n", 5, 0},
        {"last_at_limit_no_feed", "abcd\nefghi", 5, 0},
        {"first_over", "abcde\nab\n", 5, 1},
        {"third_over", "a\nb\n" + std::string(6, 'x'), 5, 3},
        {"crlf_counts", "abcd\r\n", 5, 1},
        {"no_limit", std::string(100000, 'x'), 0, 0},
        {"many_at_limit", at_limit + varied, 1000, 0},
        {"many_then_over", at_limit + varied + std::string(1000, 'x') + "\n" + at_limit, 1000, 3301},
        {"last_over_no_feed", varied + std::string(1001, 'x'), 1000, 3001},
    };
    for (const auto& c : cases) {
        for (const std::string& bytes : {c.text, voral::test::gzip(c.text)}) {
            const std::string path = dir.write(c.name, bytes);
            const voral::read_limits limits{0, c.max_line};
            const std::string message = c.bad_line ? path + ":" + std::to_string(c.bad_line) + ": line longer than " +
                                                         std::to_string(c.max_line) + " bytes"
                                                   : "";
            std::string whole, kept, streamed, got;
            try {
                EXPECT_EQ(read_input(path, limits), c.text) << c.name;
            } catch (const read_error& e) {
                whole = e.what();
            }
            try {
                EXPECT_EQ(read_kept(path, limits), c.text) << c.name;
            } catch (const read_error& e) {
                kept = e.what();
            }
            try {
                voral::input_stream in(path, limits);
                voral::line_reader lines(in);
                for (std::string_view line; lines.next(line);) got += line;
                EXPECT_EQ(got, c.text) << c.name;
            } catch (const read_error& e) {
                streamed = e.what();
            }
            EXPECT_EQ(whole, message) << c.name;
            EXPECT_EQ(kept, message) << c.name;
            EXPECT_EQ(streamed, message) << c.name;
        }
    }
}

// An endless source: /dev/zero has no line feeds and no end, so only the limits end it,
// and the default ones do.
TEST(ReadLimits, EndlessInputEnds) {
    EXPECT_THROW(read_input("/dev/zero"), read_error);
    EXPECT_THROW(read_input("/dev/zero", {std::uint64_t{1} << 20, 0}), read_error);
    voral::input_stream in("/dev/zero");
    voral::line_reader lines(in);
    std::string_view line;
    try {
        lines.next(line);
        ADD_FAILURE() << "no error";
    } catch (const read_error& e) {
        EXPECT_EQ(std::string(e.what()), "/dev/zero:1: line longer than 1048576 bytes");
    }
}

}  // namespace

namespace {

// The content of path read in step-byte pieces by an input_stream on maker's inflater, or
// the message it stopped with.
std::string inflated_by(voral::detail::inflater_maker maker, const std::string& path, std::size_t step) {
    const voral::detail::inflater_maker before = voral::detail::inflater_in_use();
    voral::detail::use_inflater(maker);
    std::string out;
    try {
        out = read_in_steps(path, step);
    } catch (const read_error& e) {
        out = std::string("error: ") + e.what();
    }
    voral::detail::use_inflater(before);
    return out;
}

// Built with ISA-L, the tests (as the voral command) inflate with it; zlib's inflater,
// which the static screens keep, gives the same bytes and stops with the same messages.
TEST(InputStream, BothInflatersAgree) {
    const voral::detail::inflater_maker in_use = voral::detail::inflater_in_use();
    EXPECT_EQ(in_use != &voral::detail::make_zlib_inflater, VORAL_TEST_ISAL != 0);
    TempDir dir;
    // Varied text over many deflate blocks, at the fastest and the smallest level.
    std::string varied;
    for (int i = 0; i < 60000; ++i) varied += std::to_string(i * 7919 % 100003) + (i % 13 ? " " : "\n");
    std::string bad_crc = gz, bad_length = gz, reserved_flag = gz;
    bad_crc[gz.size() - 6] = static_cast<char>(bad_crc[gz.size() - 6] ^ 1);
    bad_length[gz.size() - 2] = static_cast<char>(bad_length[gz.size() - 2] ^ 1);
    reserved_flag[3] = static_cast<char>(reserved_flag[3] | 0x20);
    std::vector<std::pair<std::string, std::string>> cases = {
        {"level1.gz", voral::test::gzip(varied, 1)},
        {"level9.gz", voral::test::gzip(varied, 9)},
        {"members.gz", gz + voral::test::gzip(varied, 1) + gz},
        {"padded.gz", gz + std::string(100, '\0')},
        {"trailing.gz", gz + "x"},
        {"cut.gz", gz.substr(0, gz.size() / 2)},
        {"no_trailer.gz", gz.substr(0, gz.size() - 4)},
        {"crc.gz", bad_crc},
        {"length.gz", bad_length},
        {"reserved_flag.gz", reserved_flag},
        {"method.gz", std::string("\x1f\x8b\x07\x00\x00\x00\x00\x00\x00\x03", 10)},
    };
    // Bytes flipped inside the compressed blocks: either may read on into wrong text or
    // stop, but both stop where the other does, the reason aside.
    for (std::size_t at = 20; at + 10 < gz.size(); at += gz.size() / 7) {
        std::string broken = gz;
        broken[at] = static_cast<char>(broken[at] ^ 0x55);
        cases.emplace_back("broken" + std::to_string(at) + ".gz", broken);
    }
    for (const auto& [name, bytes] : cases) {
        const std::string path = dir.write(name, bytes);
        for (const std::size_t step : {std::size_t{1}, std::size_t{4096}, std::size_t{1} << 20}) {
            const std::string zlib = inflated_by(&voral::detail::make_zlib_inflater, path, step);
            const std::string other = inflated_by(in_use, path, step);
            if (name.starts_with("broken") && zlib.starts_with("error: ")) {
                const std::string prefix = "error: " + path + ": broken gzip data: ";
                EXPECT_TRUE(other.starts_with(prefix) == zlib.starts_with(prefix) ||
                            other.starts_with("error: " + path + ": gzip data cut short"))
                    << name << " step " << step << ": " << zlib << " / " << other;
            } else {
                EXPECT_EQ(other, zlib) << name << " step " << step;
            }
        }
    }
}

}  // namespace

namespace {

// The program that inflates large files in a child, as VORAL_IGZIP names it, for a scope.
class ChildProgram {
public:
    explicit ChildProgram(const char* program) {
        if (const char* was = std::getenv("VORAL_IGZIP")) was_ = was;
        setenv("VORAL_IGZIP", program, 1);
    }
    ~ChildProgram() {
        if (was_)
            setenv("VORAL_IGZIP", was_->c_str(), 1);
        else
            unsetenv("VORAL_IGZIP");
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

private:
    std::optional<std::string> was_;
};

// Whether this process has a child, running or ended and not yet reaped (left as it is).
bool has_child() {
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

std::size_t open_descriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// Text that gzip shrinks to about half: a large file must stay above the size from which
// a child inflates it.
std::string varied_text(std::size_t size) {
    std::string text;
    std::uint64_t x = 88172645463325252u;
    while (text.size() < size) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        text += std::to_string(x % 1000000007u) + ((x & 7) ? "\t" : "\n");
    }
    return text;
}

// A program that inflates with zlib, as the static command does, and text of a large file.
class ChildInflating : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/igzip", X_OK) != 0) GTEST_SKIP() << "igzip (Debian's isal) is not installed";
        voral::detail::use_inflater(&voral::detail::make_zlib_inflater);
    }
    void TearDown() override { voral::detail::use_inflater(in_use_); }

    const std::string text = varied_text(std::size_t{5} << 19);
    TempDir dir;

private:
    const voral::detail::inflater_maker in_use_ = voral::detail::inflater_in_use();
};

// What a zlib-only program reads of path in steps, the child inflating or not: the same
// content and the same message, whatever happens at the file's end; and no child or
// descriptor left behind.
TEST_F(ChildInflating, LargeFilesReadAsByZlib) {
    const std::string big = voral::test::gzip(text, 1);
    ASSERT_GE(big.size(), voral::detail::child_inflate_from);
    const std::string bgzip_end("\x1f\x8b\x08\x04\0\0\0\0\0\xff\x06\0\x42\x43\x02\0\x1b\0\x03\0\0\0\0\0\0\0\0\0", 28);
    std::string bad_crc = big, bad_length = big, broken = big;
    bad_crc[big.size() - 6] = static_cast<char>(bad_crc[big.size() - 6] ^ 1);
    bad_length[big.size() - 2] = static_cast<char>(bad_length[big.size() - 2] ^ 1);
    broken[big.size() / 2] = static_cast<char>(broken[big.size() / 2] ^ 0x55);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"one.gz", big},
        {"members.gz", gz + big + gz},
        {"padded.gz", big + std::string(100, '\0')},
        {"bgzip_end.gz", big + gz + bgzip_end},
        {"trailing.gz", big + "x"},
        {"zeros_then_text.gz", big + std::string(10, '\0') + "x"},
        {"junk_between.gz", big + "junk" + big},
        {"junk_before_small.gz", big + "junk" + gz},
        {"junk_before_tail.gz", big + "junk" + voral::test::gzip(text.substr(text.size() - 1000))},
        {"cut.gz", big.substr(0, big.size() - 1000)},
        {"no_trailer.gz", big.substr(0, big.size() - 4)},
        {"crc.gz", bad_crc},
        {"length.gz", bad_length},
        {"broken.gz", broken},
    };
    const std::size_t descriptors = open_descriptors();
    for (const auto& [name, bytes] : cases) {
        const std::string path = dir.write(name, bytes);
        for (const std::size_t step : {std::size_t{4096}, std::size_t{1} << 20}) {
            std::string zlib, child;
            {
                const ChildProgram off("off");
                zlib = inflated_by(&voral::detail::make_zlib_inflater, path, step);
            }
            child = inflated_by(&voral::detail::make_zlib_inflater, path, step);
            EXPECT_EQ(child.size(), zlib.size()) << name << " step " << step;
            EXPECT_TRUE(child == zlib) << name << " step " << step << ": " << child.substr(0, 200) << " / "
                                       << zlib.substr(0, 200);
            EXPECT_FALSE(has_child()) << name;
        }
    }
    EXPECT_EQ(open_descriptors(), descriptors);
}

// The child runs for a large file only, and a reader that stops early leaves none behind;
// where it cannot start, or fails at once, zlib reads the file alike.
TEST_F(ChildInflating, StartsForLargeFilesAndEndsWithTheReader) {
    const std::string large = dir.write("large.gz", voral::test::gzip(text, 1));
    const std::string small = dir.write("small.gz", voral::test::gzip(text.substr(0, 100000), 1));
    const std::size_t descriptors = open_descriptors();
    char buf[4096];
    for (const auto& [path, child] : {std::pair{small, false}, std::pair{large, true}}) {
        voral::input_stream in(path);
        std::size_t got = 0;
        while (got < sizeof buf) got += in.read(buf + got, sizeof buf - got);
        EXPECT_EQ(std::string_view(buf, sizeof buf), std::string_view(text).substr(0, sizeof buf));
        EXPECT_EQ(has_child(), child) << path;
        EXPECT_EQ(open_descriptors(), descriptors + (child ? 2 : 1)) << path;  // the file, the pipe
    }
    EXPECT_FALSE(has_child());
    EXPECT_EQ(open_descriptors(), descriptors);
    for (const char* program : {"/nonexistent/igzip", "/bin/false"}) {
        const ChildProgram other(program);
        EXPECT_EQ(read_in_steps(large, 1 << 16), text) << program;
        EXPECT_FALSE(has_child()) << program;
    }
    // Standard input that is the file, read from where it stands, the child starting or not.
    for (const char* program : {"/usr/bin/igzip", "/nonexistent/igzip", "/bin/false"}) {
        const ChildProgram other(program);
        auto run = voral::test::run_captured([&] {
            std::FILE* in = std::freopen(large.c_str(), "rb", stdin);
            if (in && read_input("-") == text) std::fputs("same", stdout);
        });
        EXPECT_EQ(run.out, "same") << program;
    }
}

}  // namespace
