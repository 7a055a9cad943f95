#include "voral/vzs_fenro_utils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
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

using domain_steps::max_line_length;

// How much of a domain file's text the loader takes, fed the text in pieces: up to a
// byte of value 255 (the end of the input for the count and the parser alike), or up
// to max_line_length + 1 characters into the first line longer than the parser takes.
// That line is where the parser must stop, so nothing after it needs reading: a file
// such as /dev/zero ends there instead of filling memory.
struct text_extent {
    std::size_t line = 0;  // characters of the current line so far
    bool ended = false;    // nothing after the kept text counts
    bool cut = false;      // it ended inside an over-long line

    // The number of leading bytes of piece to keep.
    std::size_t take(std::string_view piece) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(piece[i]);
            if (c == 0xff) {
                ended = true;
                return i;
            }
            line = c == '\n' ? 0 : line + 1;
            if (line > max_line_length) {
                ended = cut = true;
                return i + 1;
            }
        }
        return piece.size();
    }
};

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// Reads in to its end (or as far as extent takes it) into text. Returns 0, or the
// errno of a failed read: a directory opens but reads as EISDIR.
int read_all(std::FILE* in, std::string& text, text_extent& extent) {
    char block[16384];
    while (!extent.ended) {
        errno = 0;
        const std::size_t got = std::fread(block, 1, sizeof block, in);
        text.append(block, extent.take({block, got}));
        if (got < sizeof block) {
            if (std::ferror(in)) return errno != 0 ? errno : EIO;
            break;
        }
    }
    return 0;
}

// Room for the domains the count promises, at most one per line and one per 16 bytes
// (a real domain line is longer): address space only, since a record's memory is first
// touched when a domain is parsed into it. It spares a large file the copies of every
// record as the array grows; where it falls short the array grows as usual.
void reserve_records(std::vector<domain_loc>& domains, std::size_t count, std::string_view text) {
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    domains.reserve(std::min({count, lines, text.size() / 16}));
}

// A failed load gives no domains: those read before the failure are not to be used.
fenro_load failed(fenro_load& r, const char* where, const char* what) {
    r.domains.clear();
    r.ok = false;
    r.where = where;
    r.what = what;
    return std::move(r);
}

// The loader over text already cut to its extent.
fenro_load parse_kept(std::string_view kept, bool cut, std::string_view folder, std::FILE* msg) {
    fenro_load r;
    const std::size_t count = count_domains(kept);
    // The parser stops after max domains without reading on. Past an over-long line
    // the count is unknown, so the parser reads on to that line and reports it.
    const int max = cut || count > INT_MAX ? INT_MAX : static_cast<int>(count);
    int read = -1;  // stays -1 when the parser stops before reporting a number
    if (kept.empty()) {
        read = 0;  // what the parser finds in an empty input, without a stream over nothing
    } else {
        file_ptr in(fmemopen(const_cast<char*>(kept.data()), kept.size(), "r"));
        if (!in) return failed(r, "vz_realloc", "out of memory");
        domain_steps::dialect how;
        how.dirfile = std::string(env) + "/pdb.directories";
        how.folder = std::string(folder);
        std::unordered_map<std::string, std::string> opened;
        how.opened = &opened;
        int line = 0;
        int transformed = 0;
        reserve_records(r.domains, count, kept);
        domain_steps::read_domain_list(
            r.domains, read, max, transformed, msg,
            [&](domain_loc& dom, int& t) {
                return domain_steps::define_domain(dom, t, in.get(), msg, line, how);
            },
            domain_steps::file_list_messages);
    }
    if (cut || read < 0 || static_cast<std::size_t>(read) != count)
        return failed(r, "main", "error in getdomain");
    for (const domain_loc& dom : r.domains)
        for (int k = 0; k < dom.nobj; ++k)
            if (dom.type[static_cast<std::size_t>(k)] == 0)
                return failed(r, "main", "error in reading domains");
    r.ok = true;
    return r;
}

}  // namespace

std::string vzs_set_code(std::string_view s) { return *(code = vzstr_save(s)); }

std::string vzs_set_pdb_file(std::string_view s) { return *(pdb_file = vzstr_save(s)); }

fenro_load vzs_parse_fenro(std::string_view text, std::string_view folder, std::FILE* msg) {
    try {
        text_extent extent;
        const std::string_view kept = text.substr(0, extent.take(text));
        return parse_kept(kept, extent.cut, folder, msg);
    } catch (const std::bad_alloc&) {
        fenro_load r;
        return failed(r, "vz_realloc", "out of memory");
    }
}

std::vector<domain_loc> vzs_read_fenro(std::string_view path) {
    const std::string name(path);
    std::string text;
    int read_errno = 0;
    {
        // The file is read once, whole, and closed: a pipe works as well as a file,
        // and no descriptor is left behind.
        file_ptr in(KXfopen(name, "r", 1));
        text_extent extent;
        try {
            read_errno = read_all(in.get(), text, extent);
        } catch (const std::bad_alloc&) {
            vze_error_fatal("vz_realloc", "out of memory");
        }
    }
    if (read_errno != 0) {
        // A file that opens but cannot be read (a directory, an I/O error) is reported
        // as one that cannot be opened, with the same status: it has no domains to give.
        std::fflush(stdout);
        errno = read_errno;
        detail::kx_fatal(("Cannot Open File: " + name).c_str(), 1);
    }
    // vze_error_fatal flushes the parser's messages on standard output first.
    fenro_load r = vzs_parse_fenro(text, "", stdout);
    if (!r.ok) vze_error_fatal(r.where.c_str(), r.what.c_str());
    return std::move(r.domains);
}

}  // namespace voral
