#include "voral/vzs_fenro_utils.h"

#include <stdio_ext.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "voral/count_domain.h"
#include "voral/detail/kx_fatal.h"
#include "voral/fatal_error.h"
#include "voral/getdomain.h"
#include "voral/kxutil.h"
#include "voral/vze_error.h"
#include "voral/vzstr_util.h"

namespace voral {

std::optional<std::string> code;
std::optional<std::string> pdb_file;

namespace {

// The directories root handed to the parser, passed as it stands: the variable in it
// is not expanded, so the fallback lookup succeeds only where this relative path exists.
constexpr std::string_view env = "$FENRODIR/fenro.defaults";

// The bytes of a domain file on their way to the parser, counted as they pass: the
// count of count_domain is thus taken in the same single reading. The parser reads
// them through a stdio stream over this source.
struct counted_source {
    const fenro_reader* read = nullptr;
    std::size_t longest_line = 0;  // 0: lines of any length
    std::size_t size_hint = 0;     // the input's size where known beforehand, else 0
    std::size_t pulled = 0;        // bytes handed to the parser's stream so far
    domain_counter counter;
    std::size_t line_length = 0;  // bytes of the current line so far
    int lines = 1;                // the line the next byte is on
    bool newline_last = true;     // the last byte so far is a line feed (or there is none)
    bool too_long = false;        // a line went beyond longest_line: nothing more is read
    bool ended = false;
    std::exception_ptr error;     // what the reader threw

    bool stopped() const { return too_long || error != nullptr; }

    // The leading bytes of piece that keep every line within longest_line.
    std::size_t within_limit(std::string_view piece) {
        if (longest_line == 0) return piece.size();
        std::size_t at = 0;
        for (;;) {
            const std::size_t nl = piece.find('\n', at);
            const std::size_t end = nl == std::string_view::npos ? piece.size() : nl;
            line_length += end - at;
            if (line_length > longest_line) {
                too_long = true;
                return at;
            }
            if (nl == std::string_view::npos) return piece.size();
            line_length = 0;
            ++lines;
            at = nl + 1;
        }
    }

    static ssize_t pull(void* self, char* buf, std::size_t n) {
        auto& s = *static_cast<counted_source*>(self);
        if (s.stopped() || s.ended) return 0;
        std::size_t got = 0;
        try {
            got = (*s.read)(buf, n);
        } catch (...) {
            s.error = std::current_exception();
            return -1;
        }
        if (got == 0) {
            s.ended = true;
            return 0;
        }
        const std::size_t kept = s.within_limit({buf, got});
        if (s.too_long) return 0;
        s.counter.take({buf, kept});
        s.pulled += kept;
        s.newline_last = buf[kept - 1] == '\n';
        return static_cast<ssize_t>(kept);
    }
};

// A stdio stream that keeps what is written to it in a string: the parser's messages
// about a domain wait there until it is known whether the classic reading reaches
// that domain.
struct held_text {
    std::string text;
    bool out_of_memory = false;

    // No exception goes back through stdio: a failed append is a failed write.
    static ssize_t write(void* self, const char* buf, std::size_t n) {
        auto& h = *static_cast<held_text*>(self);
        try {
            h.text.append(buf, n);
        } catch (const std::bad_alloc&) {
            h.out_of_memory = true;
            return -1;
        }
        return static_cast<ssize_t>(n);
    }
};

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// The loader's two streams over a load's source and held text, one pair per thread,
// opened the first time and pointed at each load's own: opening and closing a stdio
// stream take the process-wide lock of the stream list, for which workers loading a
// small file each queued. A load within a load (none today) would get a pair of its own.
class loader_streams {
public:
    loader_streams(counted_source& src, held_text& held) {
        thread_local pair mine;
        p_ = &mine;
        if (mine.taken) {
            own_ = std::make_unique<pair>();
            p_ = own_.get();
        }
        p_->taken = true;
        p_->src = &src;
        p_->held = &held;
        if (!p_->in) {
            p_->in.reset(fopencookie(p_, "r", {pair::pull, nullptr, nullptr, nullptr}));
            if (p_->in) std::setvbuf(p_->in.get(), nullptr, _IOFBF, 1 << 16);
        }
        if (!p_->note) p_->note.reset(fopencookie(p_, "w", {nullptr, pair::write, nullptr, nullptr}));
    }
    // What the load left unread or unflushed is dropped, and the end it met forgotten.
    ~loader_streams() {
        for (std::FILE* f : {p_->in.get(), p_->note.get()}) {
            if (!f) continue;
            __fpurge(f);
            std::clearerr(f);
        }
        p_->src = nullptr;
        p_->held = nullptr;
        p_->taken = false;
    }
    loader_streams(const loader_streams&) = delete;
    loader_streams& operator=(const loader_streams&) = delete;

    std::FILE* in() const { return p_->in.get(); }
    std::FILE* note() const { return p_->note.get(); }

private:
    struct pair {
        counted_source* src = nullptr;
        held_text* held = nullptr;
        file_ptr in, note;
        bool taken = false;
        static ssize_t pull(void* self, char* buf, std::size_t n) {
            return counted_source::pull(static_cast<pair*>(self)->src, buf, n);
        }
        static ssize_t write(void* self, const char* buf, std::size_t n) {
            return held_text::write(static_cast<pair*>(self)->held, buf, n);
        }
    };
    pair* p_;
    std::unique_ptr<pair> own_;
};

// A failed load gives no domains: those read before the failure are not to be used.
fenro_load failed(fenro_load& r, const char* where, const char* what) {
    r.domains.clear();
    r.ok = false;
    r.where = where;
    r.what = what;
    return std::move(r);
}

// What the parser made of one domain of the file: its result and where its messages
// end, counted from the first message of the load.
struct attempt {
    int result;
    std::size_t said_end;
};

// The messages of the domains that the classic reading surely reaches, moved from the
// waiting text to msg. Domain j is reached when it is the first or the count promises
// more than j domains: the classic parser reads the count first and stops after that
// many domains.
class message_gate {
public:
    message_gate(std::string& said, std::FILE* msg) : said_(said), msg_(msg) {}

    // How much the parser has said in this load, what was passed on included.
    std::size_t said_so_far() const { return dropped_ + said_.size(); }

    void show_through(const std::vector<attempt>& tries, std::size_t reached) {
        for (; shown_ < reached && shown_ < tries.size(); ++shown_) {
            const std::size_t end = tries[shown_].said_end - dropped_;
            std::fwrite(said_.data(), 1, end, msg_);
            said_.erase(0, end);
            dropped_ += end;
            if (tries[shown_].result == -1) std::fputs(domain_steps::file_list_messages.failed, msg_);
        }
    }

private:
    std::string& said_;
    std::FILE* msg_;
    std::size_t shown_ = 0;
    std::size_t dropped_ = 0;  // bytes of said already written and erased
};

std::size_t reached(std::size_t count) { return std::max<std::size_t>(count, 1); }

// Records are large, and a growing array touches fresh memory for every copy it makes.
// Once a good share of the domains are read, the input's size tells how many more are
// to come: room for them is taken at once (address space only, until a domain is
// parsed into it), with an eighth to spare. Where the guess falls short the array grows
// as usual.
constexpr std::size_t domains_before_guess = 16384;

void reserve_ahead(std::vector<domain_loc>& domains, const counted_source& src) {
    if (domains.size() != domains_before_guess || src.size_hint <= src.pulled) return;
    const double per_byte = static_cast<double>(domains.size()) / static_cast<double>(src.pulled);
    const double guess = per_byte * static_cast<double>(src.size_hint) * 1.125;
    try {
        domains.reserve(static_cast<std::size_t>(std::min(guess, 1e9)));
    } catch (const std::bad_alloc&) {
        // Only a hint: an address space too small for it leaves the array to grow.
    } catch (const std::length_error&) {
    }
}

// The loader. The classic reading counts the domains of the whole file, then parses
// at most that many; here both happen in one reading. The parser runs ahead of the
// count, its messages held back until the count shows that the classic reading gets
// that far, and its domains beyond the final count are dropped. Where the parser stops
// at a domain the count already covers (the first domain, or one the braces read so
// far promise), the outcome is settled and nothing more is read; otherwise the rest is
// read for its count alone. Memory holds one line at most, not the file: a line the
// parser skips (the rest of a transformation block's line) is never held whole.
fenro_load load(counted_source& src, std::string_view folder, std::FILE* msg) {
    fenro_load r;
    held_text held;
    std::string& said = held.text;
    const loader_streams streams(src, held);
    std::FILE* const in = streams.in();
    std::FILE* const note = streams.note();
    if (!in || !note) return failed(r, "vz_realloc", "out of memory");
    domain_steps::dialect how;
    how.dirfile = std::string(env) + "/pdb.directories";
    how.folder = std::string(folder);
    std::unordered_map<std::string, std::string> opened;
    how.opened = &opened;
    std::vector<attempt> tries;
    message_gate gate(said, msg);
    int line = 0;
    for (;;) {
        domain_loc dom;
        int transformed = 0;
        const int got = domain_steps::define_domain(dom, transformed, in, note, line, how);
        std::fflush(note);
        if (held.out_of_memory) throw std::bad_alloc();
        // What the parser made of a cut input does not count.
        if (src.stopped()) break;
        tries.push_back({got, gate.said_so_far()});
        if (got == 0) {
            reserve_ahead(r.domains, src);
            r.domains.push_back(std::move(dom));
        }
        const std::size_t sure = reached(src.counter.count);
        gate.show_through(tries, sure);
        if (got != 0) {
            if (tries.size() > sure) {
                // Whether the classic parser gets here depends on braces still unread.
                char rest[1 << 14];
                while (std::fread(rest, 1, sizeof rest, in) > 0) {
                }
            }
            break;
        }
    }
    r.unfinished_last_line = !src.newline_last;
    if (src.error) std::rethrow_exception(src.error);
    if (src.too_long) {
        r.exceeded = true;
        const std::string what = "line " + std::to_string(src.lines) + " is longer than " +
                                 std::to_string(src.longest_line) +
                                 " bytes, far beyond any domain line";
        return failed(r, "main", what.c_str());
    }
    // The classic reading over what was read: the count is final here, or already
    // covers where the parser stopped.
    const std::size_t count = src.counter.count;
    gate.show_through(tries, reached(count));
    std::size_t n = 0;
    for (; n < tries.size() && (n == 0 || n < count); ++n) {
        if (tries[n].result == -1) return failed(r, "main", "error in getdomain");
        if (tries[n].result == 1) break;
        if (count == 0) {
            std::fputs(domain_steps::file_list_messages.exceeded, msg);
            return failed(r, "main", "error in getdomain");
        }
    }
    // The parser checks the identifiers of what it read before the loader compares
    // their number with the count.
    domain_steps::report_duplicate(r.domains, static_cast<int>(n), msg);
    if (n != count) return failed(r, "main", "error in getdomain");
    r.domains.resize(n);
    for (const domain_loc& dom : r.domains)
        for (int k = 0; k < dom.nobj; ++k)
            if (dom.type[static_cast<std::size_t>(k)] == 0)
                return failed(r, "main", "error in reading domains");
    r.ok = true;
    return r;
}

fenro_load guarded_load(const fenro_reader& read, std::size_t longest_line, std::size_t size_hint,
                        std::string_view folder, std::FILE* msg) {
    try {
        counted_source src;
        src.read = &read;
        src.longest_line = longest_line;
        src.size_hint = size_hint;
        return load(src, folder, msg);
    } catch (const std::bad_alloc&) {
        fenro_load r;
        return failed(r, "vz_realloc", "out of memory");
    }
}

}  // namespace

std::string vzs_set_code(std::string_view s) { return *(code = vzstr_save(s)); }

std::string vzs_set_pdb_file(std::string_view s) { return *(pdb_file = vzstr_save(s)); }

fenro_load parse_domain_text(std::string_view text, std::string_view folder, std::FILE* msg) {
    const fenro_reader read = [&text](char* buf, std::size_t n) {
        const std::size_t got = text.copy(buf, n);
        text.remove_prefix(got);
        return got;
    };
    return guarded_load(read, 0, text.size(), folder, msg);
}

fenro_load parse_domain_stream(const fenro_reader& read, std::string_view folder, std::FILE* msg,
                            std::size_t longest_line, std::size_t size_hint) {
    return guarded_load(read, longest_line, size_hint, folder, msg);
}

std::vector<domain_loc> vzs_read_fenro(std::string_view path) {
    const std::string name(path);
    // The file is read once and closed: a pipe works as well as a file, and no
    // descriptor is left behind.
    file_ptr in(KXfopen(name, "r", 1));
    int read_errno = 0;
    const fenro_reader read = [&](char* buf, std::size_t n) {
        errno = 0;
        const std::size_t got = std::fread(buf, 1, n, in.get());
        if (got == 0 && std::ferror(in.get())) read_errno = errno != 0 ? errno : EIO;
        return got;
    };
    struct stat st {};
    const bool regular = fstat(fileno(in.get()), &st) == 0 && S_ISREG(st.st_mode);
    fenro_load r = guarded_load(read, 0, regular ? static_cast<std::size_t>(st.st_size) : 0, "", stdout);
    in.reset();
    if (read_errno != 0) {
        // A file that opens but cannot be read (a directory, an I/O error) is reported
        // as one that cannot be opened, with the same status: it has no domains to give.
        std::fflush(stdout);
        errno = read_errno;
        detail::kx_fatal(("Cannot Open File: " + name).c_str(), 1);
    }
    // vze_error_fatal flushes the parser's messages on standard output first.
    if (!r.ok) vze_error_fatal(r.where.c_str(), r.what.c_str());
    return std::move(r.domains);
}

}  // namespace voral
