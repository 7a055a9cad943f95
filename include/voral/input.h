#pragma once
// Reading outside files for the modern interfaces (the voral command, the batch engine,
// the Python module): gzip content is inflated transparently, recognised by its first
// bytes whatever the file's name, and failures are exceptions whose message names the
// file. The package's classic readers keep their own opening and messages.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace voral {

// A file that cannot be read as the reader needs it. what() names the file and, where
// there is one, the line: "<path>: <reason>" or "<path>:<line>: <reason>".
class read_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The system's failure to open or read path, "<path>: <strerror(error)>", with errno
    // kept, so that a caller can tell a missing file from one that is there but wrong.
    read_error(const std::string& path, int error);
    // The errno of a failure to open or read the file; 0 when the file was read and is wrong.
    int error_number() const noexcept { return error_number_; }
    // The file's name as given, for a failure with an errno; else empty.
    std::string_view path() const noexcept { return {what(), path_size_}; }

private:
    int error_number_ = 0;
    std::size_t path_size_ = 0;
};

// Bounds on what is taken from one outside file, so that hostile input (a small gzip file
// that inflates to gigabytes, /dev/zero, an endless pipe) ends in a read_error rather than
// in exhausted memory. 0 in a field means no bound.
struct read_limits {
    // The most bytes of content taken from one file, counted after inflation; more is
    // read_error("<path>: content larger than the input size cap of <N> bytes"). The
    // default, 256 MiB, is ten times the largest file the screen reads (a CathDomall
    // release; a classic DSSP file stays under 16 MB) and bounds a bomb of short lines to
    // seconds and, in a reader that takes the file whole, to about the cap in memory. Only
    // the mmCIF of the very largest assemblies comes near it and needs it raised.
    std::uint64_t max_size = std::uint64_t{1} << 28;
    // The longest line, line feed included, that a reader taking the file whole accepts
    // (read_input) or that line_reader hands out; the first longer one is
    // read_error("<path>:<line>: line longer than <N> bytes"), met once the line's first
    // N + 1 bytes are in (a block of reading at most later). The default, 1 MiB, is far
    // above any line of the text formats read here and bounds what a file without line
    // feeds costs.
    std::size_t max_line = std::size_t{1} << 20;
};

// No bound at all: what the package's classic readers keep.
inline constexpr read_limits no_limits{0, 0};

// The whole content of path, inflated when it is gzip data ("-" is standard input).
// Throws read_error(path, errno), "<path>: <system text>", when it cannot be opened or
// read (a directory included), read_error("<path>: <zlib's reason>") for broken gzip data, and
// the errors of limits above.
std::string read_input(const std::string& path, const read_limits& limits = {});

// The same for a stream already open (name is what messages call it).
std::string read_input(std::FILE* f, const std::string& name, const read_limits& limits = {});

// A file read piece by piece, gzip data inflated on the way, for readers that go through
// a file once: only a block of it is in memory at a time, and a fresh block costs page
// faults that weigh on a short run. Errors are those of read_input, thrown when met.
// limits.max_size is checked as content is read; limits.max_line is what a line_reader
// over the stream keeps to.
class input_stream {
public:
    // Opens path ("-" is standard input); throws read_error when it cannot.
    explicit input_stream(const std::string& path, const read_limits& limits = {});
    // Reads f, which the caller keeps open and closes. With gzip false the bytes are
    // handed on as they stand, gzip or not.
    input_stream(std::FILE* f, std::string name, bool gzip = true, const read_limits& limits = {});
    ~input_stream();
    input_stream(const input_stream&) = delete;
    input_stream& operator=(const input_stream&) = delete;

    // At most n bytes of content into buf; 0 only at the end.
    std::size_t read(char* buf, std::size_t n);
    const std::string& name() const { return name_; }
    const read_limits& limits() const { return limits_; }
    // The size of a plain regular file, for a reader to size its records by; 0 for gzip
    // data, a pipe or a terminal, whose size is not known beforehand.
    std::size_t size_hint();

private:
    struct inflater;
    struct child;
    std::size_t read_file(char* buf, std::size_t n);
    std::size_t read_gzip(char* buf, std::size_t n);
    std::size_t read_child(char* buf, std::size_t n);
    std::size_t read_content(char* buf, std::size_t n);
    std::size_t read_source(char* buf, std::size_t n);
    void start();
    bool start_child(int fd);
    void end_child_read(bool failed);

    int fd_ = -1;             // a file the stream opened, which it closes
    std::FILE* f_ = nullptr;  // else the stream it was given, or stdin
    bool at_end_ = false;     // fd_ has given its last byte
    std::string name_;
    read_limits limits_;
    std::uint64_t content_ = 0;  // bytes handed on so far
    enum class mode { sniff, plain, gzip, child, done } mode_;
    // The first bytes, read to tell gzip from plain: as many as a small file holds, so that
    // reading one costs a single read(2) before the one that meets its end.
    std::size_t head_size_ = 0;
    std::size_t head_at_ = 0;  // of those, handed on
    char head_[512];
    std::unique_ptr<inflater> z_;
    // A large gzip file: inflated by a child process (voral/detail/gzip_child.h), or, where
    // the child failed or its end was not the file's, read again by zlib from the start,
    // the content the child gave skipped.
    std::unique_ptr<child> child_;
    bool zlib_only_ = false;
    std::uint64_t skip_ = 0;
};

// The lines of an input_stream, one at a time, newline included (the last line may lack
// one). Lines up to the stream's limits().max_line (any length with no_limits) come whole
// and bytes of value 0 are kept; a longer one is a read_error. A line stays valid until
// the next call.
//
// Or the records of a stream, each ended by a separator ('\n', or '\0' for names as
// find -print0 writes them), handed out without it and with a UTF-8 byte order mark
// before the first dropped; one longer than max_length bytes (its separator aside) is
// read_error("<path>:<n>: line longer than <max_length> bytes"), "name" for '\0'.
class line_reader {
public:
    // Where the bytes come from, as input_stream::read gives them: a reader that reads the
    // stream on a thread ahead (libs/batch/read_ahead.h).
    using byte_source = std::function<std::size_t(char*, std::size_t)>;

    explicit line_reader(input_stream& in);
    line_reader(input_stream& in, char separator, std::size_t max_length, byte_source source = {});
    bool next(std::string_view& line);
    // The next whole lines, as many as a block of reading holds (at least one, the longest
    // allowed included), each with its separator (a last line without one at the end);
    // false at the end. Each is held to the bound as next() holds it, but a reader that
    // takes text by the block looks at its lines' ends only where it needs them. number()
    // is then that of the last of them.
    bool next_lines(std::string_view& lines);
    // The 1-based number of the line last handed out.
    std::size_t number() const { return number_; }
    // Everything not yet handed out, up to the end, whatever its lines' length.
    std::string rest();

private:
    void fill();
    std::size_t read(char* buf, std::size_t n) { return source_ ? source_(buf, n) : in_.read(buf, n); }
    [[noreturn]] void too_long() const;
    void check_bound(std::size_t stop);

    input_stream& in_;
    byte_source source_;
    char separator_ = '\n';
    bool records_ = false;  // handed out without the separator, bounded by max_
    std::size_t max_;       // the bound: of a line with its line feed, or of a record without it; 0 none
    std::unique_ptr<char[]> buf_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::size_t number_ = 0;  // lines handed out
};

// text without the UTF-8 byte order mark that some editors write before a file's first
// line: a reader of the first line of a table or list calls it, so that the mark does
// not become part of a header or of the first name.
std::string_view without_bom(std::string_view text);

}  // namespace voral
