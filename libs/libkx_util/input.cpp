// The modern input layer, in this lowest classic folder because the classic readers
// above it read their files through it too: outside files, plain or gzip, told apart by
// their first two bytes.
//
// zlib rather than libdeflate: zlib inflates a stream of unknown length piece by piece
// (standard input, a pipe, a file read a block at a time), restarts cleanly on the next
// member of a concatenated file (what `cat a.gz b.gz` and bgzip write) and is on every
// system; libdeflate only inflates a whole buffer into a buffer whose size the caller
// must know beforehand. ISA-L's inflater streams alike and takes under half of zlib's
// time; a program that links it (input_isal.cpp) inflates with it instead, and a program
// that does not has a large file inflated by ISA-L's igzip in a child (gzip_child.cpp).

#include "voral/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "voral/detail/file_text.h"
#include "voral/detail/byte_count.h"
#include "voral/detail/gzip_child.h"
#include "voral/detail/gzip_inflater.h"

namespace voral {

read_error::read_error(const std::string& path, int error)
    : std::runtime_error(path + ": " + std::strerror(error)), error_number_(error), path_size_(path.size()) {}

namespace {

[[noreturn]] void fail(const std::string& name, const std::string& reason) {
    throw read_error(name + ": " + reason);
}

[[noreturn]] void line_too_long(const std::string& name, long long number, std::size_t max_line,
                                const char* what = "line") {
    throw read_error(name + ":" + std::to_string(number) + ": " + what + " longer than " + std::to_string(max_line) +
                     " bytes");
}

bool is_gzip(const char* p, std::size_t n) {
    return n >= 2 && static_cast<unsigned char>(p[0]) == 0x1f && static_cast<unsigned char>(p[1]) == 0x8b;
}

}  // namespace

// zlib's inflater, the one every program has.
namespace detail {
namespace {

class zlib_inflater final : public gzip_inflater {
public:
    zlib_inflater() {
        if (inflateInit2(&z_, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    ~zlib_inflater() override { inflateEnd(&z_); }
    zlib_inflater(const zlib_inflater&) = delete;
    zlib_inflater& operator=(const zlib_inflater&) = delete;

    inflate_step inflate(const unsigned char* in, std::size_t in_size, unsigned char* out,
                         std::size_t out_size) override {
        // zlib counts in uInt; a larger request is served in part.
        const uInt have = static_cast<uInt>(std::min<std::size_t>(in_size, UINT_MAX));
        const uInt room = static_cast<uInt>(std::min<std::size_t>(out_size, UINT_MAX));
        z_.next_in = const_cast<unsigned char*>(in);
        z_.avail_in = have;
        z_.next_out = out;
        z_.avail_out = room;
        const int rc = ::inflate(&z_, Z_NO_FLUSH);
        inflate_step step;
        step.used = have - z_.avail_in;
        step.made = room - z_.avail_out;
        if (rc == Z_STREAM_END) {
            step.status = inflate_step::state::member_end;
        } else if (rc == Z_DATA_ERROR) {
            step.status = inflate_step::state::broken;
            step.why = z_.msg ? z_.msg : "invalid";
        } else if (rc == Z_NEED_DICT) {
            step.status = inflate_step::state::broken;
            step.why = "needs a preset dictionary";
        } else if (rc == Z_MEM_ERROR) {
            throw std::bad_alloc();
        }
        // Z_OK or Z_BUF_ERROR: going, with more input or more room wanted.
        return step;
    }

    void next_member() override { inflateReset(&z_); }

private:
    z_stream z_{};
};

std::atomic<inflater_maker> maker{&make_zlib_inflater};

}  // namespace

std::unique_ptr<gzip_inflater> make_zlib_inflater() { return std::make_unique<zlib_inflater>(); }
void use_inflater(inflater_maker m) { maker.store(m); }
inflater_maker inflater_in_use() { return maker.load(); }

}  // namespace detail

// The compressed side: a block of the file, its bytes not yet inflated, and the inflater.
struct input_stream::inflater {
    static constexpr std::size_t block = std::size_t{1} << 16;
    std::unique_ptr<detail::gzip_inflater> engine = detail::inflater_in_use()();
    std::unique_ptr<unsigned char[]> in = std::make_unique_for_overwrite<unsigned char[]>(block);
    std::size_t at = 0;    // the first byte not yet inflated
    std::size_t left = 0;  // bytes from there on
    bool eof = false;      // the file has no more bytes behind those in the block
    std::string failure;   // met after content still to be handed on: thrown at the next read
};

// The child inflating a large file, and what it gave: the content's count and CRC, against
// which the file's tail is checked at the end.
struct input_stream::child {
    detail::inflating_child process;
    int fd = -1;     // the file it reads
    off_t from = 0;  // where the gzip data starts in it
    std::uint64_t total = 0;
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));

    void took(const char* p, std::size_t n) {
        total += n;
        crc = static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(p), static_cast<uInt>(n)));
    }

    // Whether the file ends where the content did: the child read all of it (at data
    // that is not gzip it stops reading, within its buffer), and the tail's trailer is
    // the content's.
    bool ended_as_taken() const {
        struct stat st;
        if (fstat(fd, &st) != 0 || st.st_size < from || lseek(fd, 0, SEEK_CUR) != st.st_size) return false;
        const off_t size = std::min<off_t>(st.st_size - from, off_t{1} << 16);
        std::string tail(static_cast<std::size_t>(size), '\0');
        if (pread(fd, tail.data(), tail.size(), st.st_size - size) != size) return false;
        return detail::ends_as_inflated(tail, total, crc);
    }
};

input_stream::input_stream(const std::string& path, const read_limits& limits)
    : name_(path), limits_(limits), mode_(mode::sniff) {
    if (path == "-") {
        // Through stdio: what the program read of it before stays in stdin's buffer.
        f_ = stdin;
        return;
    }
    // A descriptor, not a stdio stream: fopen and fclose take the process-wide lock of the
    // stream list, on which many workers opening small files queue.
    do fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) throw read_error(path, errno);
}

input_stream::input_stream(std::FILE* f, std::string name, bool gzip, const read_limits& limits)
    : f_(f), name_(std::move(name)), limits_(limits), mode_(gzip ? mode::sniff : mode::plain) {}

input_stream::~input_stream() {
    if (child_) detail::end_child(child_->process, true);
    if (fd_ >= 0) ::close(fd_);
}

// The cap is checked on what is handed on, so a plain file, a pipe and inflated data are
// bounded alike; inflation stops as soon as the content passes it.
std::size_t input_stream::read(char* buf, std::size_t n) {
    const std::size_t got = read_content(buf, n);
    content_ += got;
    if (limits_.max_size > 0 && content_ > limits_.max_size)
        fail(name_, "content larger than the input size cap of " + std::to_string(limits_.max_size) + " bytes");
    return got;
}

// Content a child gave before it failed is not handed on again.
std::size_t input_stream::read_content(char* buf, std::size_t n) {
    if (n == 0) return 0;
    while (skip_ > 0) {
        const std::size_t k = read_source(buf, static_cast<std::size_t>(std::min<std::uint64_t>(n, skip_)));
        if (k == 0) return 0;
        skip_ -= k;
    }
    return read_source(buf, n);
}

std::size_t input_stream::read_source(char* buf, std::size_t n) {
    if (mode_ == mode::sniff) start();
    switch (mode_) {
    case mode::plain:
        if (head_at_ < head_size_) {
            const std::size_t k = std::min(n, head_size_ - head_at_);
            std::memcpy(buf, head_ + head_at_, k);
            head_at_ += k;
            return k + (k < n ? read_file(buf + k, n - k) : 0);
        }
        return read_file(buf, n);
    case mode::gzip:
        return read_gzip(buf, n);
    case mode::child:
        return read_child(buf, n);
    default:
        return 0;
    }
}

std::size_t input_stream::size_hint() {
    if (mode_ == mode::sniff) start();
    struct stat st;
    const int fd = f_ ? fileno(f_) : fd_;
    if (mode_ != mode::plain || fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return 0;
    return static_cast<std::size_t>(st.st_size);
}

// Reads as much as the file gives up to n bytes; fewer only at its end.
std::size_t input_stream::read_file(char* buf, std::size_t n) {
    if (f_) {
        errno = 0;
        const std::size_t got = std::fread(buf, 1, n, f_);
        if (got < n && std::ferror(f_)) throw read_error(name_, errno != 0 ? errno : EIO);
        return got;
    }
    // The end, once met, is not asked for again (as stdio keeps it): a reader asks once
    // more after its last piece, and each asking is a system call.
    std::size_t got = 0;
    while (got < n && !at_end_) {
        const ssize_t r = ::read(fd_, buf + got, std::min<std::size_t>(n - got, SSIZE_MAX));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw read_error(name_, errno);
        at_end_ = r == 0;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

void input_stream::start() {
    head_size_ = read_file(head_, sizeof head_);
    if (!is_gzip(head_, head_size_)) {
        mode_ = mode::plain;
        return;
    }
    if (start_child(f_ ? fileno(f_) : fd_)) {
        head_size_ = 0;
        mode_ = mode::child;
        return;
    }
    z_ = std::make_unique<inflater>();
    std::memcpy(z_->in.get(), head_, head_size_);
    z_->left = head_size_;
    head_size_ = 0;
    mode_ = mode::gzip;
}

// A child for a regular file of child_inflate_from bytes or more (after where its gzip data
// starts), in a program that inflates with zlib: one with a faster inflater of its own
// keeps it. Its head, read already, is read again by the child.
bool input_stream::start_child(int fd) {
    if (zlib_only_ || fd < 0 || detail::inflater_in_use() != &detail::make_zlib_inflater) return false;
    // bgzip's blocks (its extra field "BC") are members by the thousand, which a child's
    // end cannot tell (ends_as_inflated): zlib would read the file again.
    const bool bgzip = head_size_ >= 14 && (head_[3] & 4) != 0 && head_[12] == 'B' && head_[13] == 'C';
    const std::optional<std::string_view> program = detail::child_inflater();
    struct stat st;
    if (bgzip || !program || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const off_t after_head = f_ ? ftello(f_) : lseek(fd, 0, SEEK_CUR);
    if (after_head < static_cast<off_t>(head_size_)) return false;
    const off_t from = after_head - static_cast<off_t>(head_size_);
    if (static_cast<std::uint64_t>(st.st_size - from) < detail::child_inflate_from) return false;
    const std::string path(*program);
    std::optional<detail::inflating_child> process = detail::start_inflating_child(path.c_str(), fd, from);
    if (!process) {
        // Where it was, for zlib to read on behind the head (a stdio stream's buffer dropped).
        const bool back = f_ ? fseeko(f_, after_head, SEEK_SET) == 0 : lseek(fd, after_head, SEEK_SET) == after_head;
        if (!back) throw read_error(name_, errno);
        return false;
    }
    child_ = std::make_unique<child>();
    child_->process = *process;
    child_->fd = fd;
    child_->from = from;
    return true;
}

// Reads as much as the child gives up to n bytes; at its end, the content stands when the
// child succeeded and the file ends with it, else zlib reads the file from the start.
std::size_t input_stream::read_child(char* buf, std::size_t n) {
    child& c = *child_;
    std::size_t got = 0;
    bool ended = false, failed = false;
    while (got < n) {
        const ssize_t r = ::read(c.process.out, buf + got, std::min<std::size_t>(n - got, SSIZE_MAX));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            ended = true;
            failed = r < 0;
            break;
        }
        got += static_cast<std::size_t>(r);
    }
    c.took(buf, got);
    if (ended) end_child_read(failed);
    if (got == 0 && mode_ != mode::done) return read_content(buf, n);
    return got;
}

void input_stream::end_child_read(bool failed) {
    const bool whole = detail::end_child(child_->process, failed) && !failed && child_->ended_as_taken();
    const std::uint64_t taken = child_->total;
    const int fd = child_->fd;
    const off_t from = child_->from;
    child_.reset();
    if (whole) {
        mode_ = mode::done;
        return;
    }
    // zlib reads it all again, for its content past what the child gave, or its message.
    const bool back = f_ ? fseeko(f_, from, SEEK_SET) == 0 : lseek(fd, from, SEEK_SET) == from;
    if (!back) throw read_error(name_, errno);
    at_end_ = false;
    zlib_only_ = true;
    skip_ = taken;
    head_size_ = head_at_ = 0;
    mode_ = mode::sniff;
}

std::size_t input_stream::read_gzip(char* buf, std::size_t n) {
    inflater& z = *z_;
    // Keeps what is not inflated yet at the front of the block and fills up behind it.
    auto refill = [&] {
        std::memmove(z.in.get(), z.in.get() + z.at, z.left);
        z.at = 0;
        const std::size_t got = read_file(reinterpret_cast<char*>(z.in.get()) + z.left, inflater::block - z.left);
        z.eof = z.left + got < inflater::block;
        z.left += got;
    };
    // The content inflated before a fault is handed on before the fault's message, as a
    // child inflating the file gives it (and what the read stopped by it keeps).
    auto stop = [&](std::string why, std::size_t made) {
        if (made == 0) fail(name_, why);
        z.failure = std::move(why);
        return made;
    };
    if (!z.failure.empty()) fail(name_, z.failure);
    using state = detail::inflate_step::state;
    for (;;) {
        if (z.left == 0 && !z.eof) refill();
        const detail::inflate_step step =
            z.engine->inflate(z.in.get() + z.at, z.left, reinterpret_cast<unsigned char*>(buf), n);
        z.at += step.used;
        z.left -= step.used;
        if (step.status == state::member_end) {
            // Another member follows, or zero bytes of padding (as some tape and block
            // tools add) end the data; anything else there is an error, not dropped.
            if (z.left < 2 && !z.eof) refill();
            if (is_gzip(reinterpret_cast<const char*>(z.in.get() + z.at), z.left)) {
                z.engine->next_member();
            } else {
                for (;;) {
                    const unsigned char* rest = z.in.get() + z.at;
                    if (std::any_of(rest, rest + z.left, [](unsigned char c) { return c != 0; }))
                        return stop("data after the end of the gzip stream", step.made);
                    z.left = 0;
                    if (z.eof) break;
                    refill();
                }
                mode_ = mode::done;
            }
            if (step.made > 0 || mode_ == mode::done) return step.made;
            continue;
        }
        if (step.status == state::broken) return stop("broken gzip data: " + std::string(step.why), step.made);
        if (step.made > 0) return step.made;
        // Nothing made: the inflater needs more input, and input that has run out before
        // the member's end is a cut-off file.
        if (z.left == 0 && z.eof) fail(name_, "gzip data cut short (truncated file)");
        if (step.used == 0) {
            if (z.eof) fail(name_, "gzip data cut short (truncated file)");
            refill();
        }
    }
}

namespace {

// The first line of data[line_start, end) longer than max_line, if any, ends the read:
// each window of max_line bytes from a line's start must hold its line feed, so the scan
// jumps from the last line feed of one window to the next and costs a call per window, not
// per line. The line's number is counted only for the message.
std::size_t check_lines(const char* data, std::size_t line_start, std::size_t end, const std::string& name,
                        std::size_t max_line) {
    while (end - line_start > max_line) {
        const void* nl = memrchr(data + line_start, '\n', max_line);
        if (!nl) {
            const auto before = std::count(data, data + line_start, '\n');
            line_too_long(name, before + 1, max_line);
        }
        line_start = static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1;
    }
    return line_start;
}

// Content read into room (a std::string, or a file_text's buffer) from have on, until it
// holds want bytes or the content ends; what it holds. A regular file comes in one piece
// of its own size (+ 1: the end is seen at once), a pipe or inflated data in growing
// pieces. The room never grows past the cap: at the cap, one more byte read aside tells
// whether the content goes over it.
template <class Room>
std::size_t read_into(input_stream& in, Room& room, std::size_t have, std::size_t want, std::size_t& line_start) {
    const read_limits& limits = in.limits();
    std::size_t most = SIZE_MAX;
    if (limits.max_size > 0 && limits.max_size < SIZE_MAX) most = static_cast<std::size_t>(limits.max_size);
    std::size_t hint = 0;
    while (have < want) {
        if (have == most) {
            char probe;
            if (in.read(&probe, 1) == 0) break;  // over the cap, read() throws
        }
        if (have == room.size()) {
            if (hint == 0) hint = in.size_hint() + 1;  // 1: not known
            room.grow(std::min(most, std::max(hint > 1 ? hint : std::size_t{1} << 16, room.size() * 2)), have);
        }
        const std::size_t got = in.read(room.data() + have, std::min(room.size(), want) - have);
        if (got == 0) break;
        have += got;
        if (limits.max_line > 0) line_start = check_lines(room.data(), line_start, have, in.name(), limits.max_line);
    }
    return have;
}

struct string_room {
    std::string& s;
    char* data() { return s.data(); }
    std::size_t size() const { return s.size(); }
    void grow(std::size_t n, std::size_t) { s.resize(n); }
};

std::string read_all(input_stream& in) {
    std::string data;
    string_room room{data};
    std::size_t line_start = 0;
    data.resize(read_into(in, room, 0, SIZE_MAX, line_start));
    return data;
}

// The buffer of file_text this thread keeps for the next.
struct kept_bytes {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
};

kept_bytes& kept_text() {
    thread_local kept_bytes kept;
    return kept;
}

}  // namespace

std::string read_input(std::FILE* f, const std::string& name, const read_limits& limits) {
    input_stream in(f, name, true, limits);
    return read_all(in);
}

std::string read_input(const std::string& path, const read_limits& limits) {
    input_stream in(path, limits);
    return read_all(in);
}

namespace detail {

// Grown without zeroing: every byte of it that is read is written first.
struct file_text_room {
    file_text& t;
    char* data() { return t.bytes_.get(); }
    std::size_t size() const { return t.capacity_; }
    void grow(std::size_t n, std::size_t have) {
        auto bigger = std::make_unique_for_overwrite<char[]>(n);
        if (have > 0) std::memcpy(bigger.get(), t.bytes_.get(), have);
        t.bytes_ = std::move(bigger);
        t.capacity_ = n;
    }
};

file_text::file_text(input_stream& in) : in_(in) {
    kept_bytes& kept = kept_text();
    bytes_ = std::move(kept.bytes);
    capacity_ = std::exchange(kept.capacity, 0);
}

file_text::~file_text() {
    kept_bytes& kept = kept_text();
    if (capacity_ > kept.capacity && capacity_ <= kept_text_bytes) {
        kept.bytes = std::move(bytes_);
        kept.capacity = capacity_;
    }
}

std::string_view file_text::read_to(std::size_t n) {
    file_text_room room{*this};
    size_ = read_into(in_, room, size_, n, line_start_);
    return text();
}

std::string_view file_text::read_all() { return read_to(SIZE_MAX); }

std::size_t kept_text_capacity() { return kept_text().capacity; }

}  // namespace detail

// The block starts small and uninitialised: the screens read one DSSP file per run, and
// zero-filling a large block costs more page faults than the reading.
line_reader::line_reader(input_stream& in)
    : in_(in), max_(in.limits().max_line), buf_(std::make_unique_for_overwrite<char[]>(1 << 14)), size_(1 << 14) {}

line_reader::line_reader(input_stream& in, char separator, std::size_t max_length, byte_source source)
    : in_(in),
      source_(std::move(source)),
      separator_(separator),
      records_(true),
      max_(max_length),
      buf_(std::make_unique_for_overwrite<char[]>(1 << 14)),
      size_(1 << 14) {}

void line_reader::too_long() const {
    line_too_long(in_.name(), static_cast<long long>(number_ + 1), max_, records_ && separator_ == '\0' ? "name" : "line");
}

// A line counts its line feed against the bound, a record does not; a line or record
// without its end yet is too long as soon as what is read of it passes the bound.
bool line_reader::next(std::string_view& line) {
    for (std::size_t scanned = pos_;;) {
        const char* start = buf_.get() + pos_;
        std::size_t len = 0;
        std::size_t kept = 0;  // bytes handed out
        if (const void* at = std::memchr(buf_.get() + scanned, separator_, end_ - scanned)) {
            len = static_cast<std::size_t>(static_cast<const char*>(at) - start) + 1;
            kept = records_ ? len - 1 : len;
            if (max_ > 0 && kept > max_) too_long();
        } else if (eof_) {
            if (pos_ == end_) return false;
            len = kept = end_ - pos_;
            if (max_ > 0 && len > max_) too_long();
        } else if (max_ > 0 && end_ - pos_ > max_) {
            too_long();
        } else {
            const std::size_t seen = end_ - pos_;  // no separator there
            fill();
            scanned = pos_ + seen;
            continue;
        }
        line = std::string_view(start, kept);
        pos_ += len;
        if (++number_ == 1 && records_) line = without_bom(line);
        return true;
    }
}

// Lines by the block: the last separator of what is read ends them, and only the
// windows of the bound are searched, not every line (as read_all's check_lines).
bool line_reader::next_lines(std::string_view& lines) {
    // A block of reading for a whole table: 256 KiB, not the 16 KiB a small file needs.
    constexpr std::size_t bulk = std::size_t{1} << 18;
    if (size_ < bulk) {
        auto bigger = std::make_unique_for_overwrite<char[]>(bulk);
        std::memcpy(bigger.get(), buf_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        buf_ = std::move(bigger);
        size_ = bulk;
    }
    for (;;) {
        const void* last = end_ > pos_ ? memrchr(buf_.get() + pos_, separator_, end_ - pos_) : nullptr;
        std::size_t stop = last ? static_cast<std::size_t>(static_cast<const char*>(last) - buf_.get()) + 1 : 0;
        if (!last && eof_) {
            if (pos_ == end_) return false;
            stop = end_;
        }
        if (stop > 0) {
            check_bound(stop);
            lines = std::string_view(buf_.get() + pos_, stop - pos_);
            number_ += detail::count_byte(lines, separator_);
            if (lines.back() != separator_) ++number_;
            pos_ = stop;
            return true;
        }
        if (max_ > 0 && end_ - pos_ > max_) too_long();
        fill();
    }
}

// Every line of buf_[pos_, stop) within the bound: each window of it from a line's start
// holds that line's separator. The line over it is named by its number.
void line_reader::check_bound(std::size_t stop) {
    if (max_ == 0) return;
    const std::size_t window = records_ ? max_ + 1 : max_;  // a record's bound leaves out its separator
    std::size_t start = pos_;
    while (stop - start > window) {
        const void* sep = memrchr(buf_.get() + start, separator_, window);
        if (!sep) {
            number_ += detail::count_byte(std::string_view(buf_.get() + pos_, start - pos_), separator_);
            too_long();
        }
        start = static_cast<std::size_t>(static_cast<const char*>(sep) - buf_.get()) + 1;
    }
    // A last line without its separator is held to the bound alone.
    if (buf_[stop - 1] != separator_ && stop - start > max_) {
        number_ += detail::count_byte(std::string_view(buf_.get() + pos_, start - pos_), separator_);
        too_long();
    }
}

// Keeps the unfinished line at the front and reads behind it; a line longer than the
// block doubles it.
void line_reader::fill() {
    std::memmove(buf_.get(), buf_.get() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    if (end_ == size_) {
        auto bigger = std::make_unique_for_overwrite<char[]>(size_ * 2);
        std::memcpy(bigger.get(), buf_.get(), end_);
        buf_ = std::move(bigger);
        size_ *= 2;
    }
    const std::size_t got = read(buf_.get() + end_, size_ - end_);
    end_ += got;
    eof_ = got == 0;
}

std::string line_reader::rest() {
    std::string out(buf_.get() + pos_, end_ - pos_);
    pos_ = end_;
    if (!eof_)
        while (const std::size_t got = read(buf_.get(), size_)) out.append(buf_.get(), got);
    eof_ = true;
    pos_ = end_ = 0;
    return out;
}

std::string_view without_bom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace voral
