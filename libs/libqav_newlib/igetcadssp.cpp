// The Cα atoms of one segment, from the Cα columns of a DSSP file.

#include <charconv>

#include "segment_reader.h"
#include "voral/pdb_readers.h"
#include "voral/rdssp.h"

namespace voral {

namespace {

// A number as "%f" reads it: blanks skipped, then the longest number there.
bool scan_float(std::string_view line, range r, float& value) {
    const int size = static_cast<int>(line.size());
    const int s = r.s < 0 ? 0 : r.s;
    const int e = r.e >= size ? size - 1 : r.e;
    if (e < s) return false;
    std::string_view f = line.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s + 1));
    while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.remove_prefix(1);
    if (!f.empty() && f.front() == '+') f.remove_prefix(1);
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
    return ec == std::errc() && end != f.data();
}

enum : std::size_t { XCA = 13, YCA = 14, ZCA = 15 };

}  // namespace

int QAV_igetcadssp(std::FILE* in, std::vector<icoord>& coords, std::string& aa,
                   std::vector<brookn>& numb, int& count, brookn first, brookn last, int type,
                   int limit, int reverse, int precision, std::FILE* out) {
    using namespace detail;
    segment_collector seg(coords, aa, numb, first, last, type, limit, precision, out);
    line_source lines(in);
    std::string_view l;
    // The residue table follows the line that holds the file's first '#'; that line
    // must be whole, or there is no table.
    bool header = false;
    while (!header && lines.next(l)) header = l.find('#') != std::string_view::npos;
    if (!header || !lines.had_newline()) {
        std::fputs("error: no starting # found in DSSP file\n", out);
        return seg.give_up(count);
    }
    std::string whole;  // the line with its newline, as the column locator takes it
    while (lines.next(l)) {
        if (column(l, 14) == '!') continue;  // a chain break
        // The residue number fills columns 6-10: a five-digit or negative four-digit
        // number would lose its first character in columns 7-10.
        int n = 0;
        if (!parse_int(columns(l, 6, 10), n)) return seg.bad_line("residue line in DSSP file", l, count);
        const brookn res{n, static_cast<unsigned char>(column(l, 12)),
                         static_cast<unsigned char>(column(l, 11))};
        const auto step = seg.enter(res);
        if (step == segment_collector::step::skip) continue;
        if (step == segment_collector::step::stop) break;
        whole.assign(l);
        if (lines.had_newline()) whole.push_back('\n');
        const std::array<range, 16>& f = i_fields(whole);
        float x, y, z;
        if (!scan_float(whole, f[XCA], x) || !scan_float(whole, f[YCA], y) ||
            !scan_float(whole, f[ZCA], z) || !seg.fits(x, y, z))
            return seg.bad_line("residue line in DSSP file", l, count);
        if (!seg.add(x, y, z, column(l, 14), res)) return seg.give_up(count);
        if (seg.at_end(res)) break;
    }
    return seg.finish(reverse, count);
}

}  // namespace voral
