// A modern reader in this classic folder because it cuts DSSP lines with the classic
// readers' column cutters: DSSP text read in one pass, the numbering equal to get_bn's.

#include "voral/dssp_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

#include "dssp_lines.h"
#include "voral/input.h"

namespace voral {

namespace {

// DSSP text in memory as lines, in the form line_reader hands them on.
class text_lines {
public:
    explicit text_lines(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (pos_ == text_.size()) return false;
        const void* nl = std::memchr(text_.data() + pos_, '\n', text_.size() - pos_);
        const std::size_t next =
            nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text_.data()) + 1 : text_.size();
        line = text_.substr(pos_, next - pos_);
        pos_ = next;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Calls fn(line, line_number) for every residue line, newline included as the classic
// line reader hands it on (i_fields tells the classic layout by that length): every line
// after the first whose third character is '#'. Lines come one at a time and none is kept,
// so a file is never held whole. A file that starts as an mmCIF data block (after blank
// and comment lines) is DSSP's mmCIF form when any of its lines marks it so; that is known
// only at its end, so until then an error of fn is held back: the mmCIF message wins over
// it, as an error of reading (broken gzip data, an over-long line) wins over both.
template <class Lines, class Fn>
void for_each_line(Lines& lines, const std::string& name, Fn&& fn) {
    int number = 0;
    bool in_table = false, any = false;
    enum class form { unknown, classic, data_block } kind = form::unknown;
    bool marked = false;          // a data block with a line that makes it DSSP's
    std::exception_ptr held;      // fn's error while the form may still be DSSP's mmCIF
    std::string_view line;
    while (lines.next(line)) {
        if (kind == form::unknown && !dssp::is_blank_or_comment(line))
            kind = line.starts_with("data_") ? form::data_block : form::classic;
        if (kind == form::data_block) marked = marked || dssp::marks_dssp(line);
        if (held) {
            if (kind == form::classic) std::rethrow_exception(held);
            continue;
        }
        ++number;
        if (!in_table) {
            in_table = dssp::is_header(line);
            continue;
        }
        any = true;
        try {
            fn(line, number);
        } catch (const read_error&) {
            if (kind == form::classic) throw;
            held = std::current_exception();
        }
    }
    if (marked) throw read_error(name + ": DSSP file in mmCIF form; write the classic form with `mkdssp --output-format dssp`");
    if (held) std::rethrow_exception(held);
    if (!in_table) throw read_error(name + ": no DSSP residue table");
    if (!any) throw read_error(name + ": DSSP residue table has no residue lines");
}

struct numbering_builder {
    const std::string& name;
    std::vector<brookn> bn;
    void reserve(std::size_t n) { bn.reserve(n); }
    void operator()(std::string_view line, int) { bn.push_back(dssp::residue_number(line)); }
    std::vector<brookn> result() { return std::move(bn); }
};

struct table_builder {
    const std::string& name;
    dssp_table t;
    std::array<range, 16> fields;

    void reserve(std::size_t n) {
        t.numbering.reserve(n);
        t.aa.reserve(n);
        t.ss.reserve(n);
        t.acc.reserve(n);
        t.phipsi.reserve(n);
        t.ca.reserve(n);
        t.is_break.reserve(n);
    }
    void operator()(std::string_view line, int number) {
        // The classic readers report such a line and read zeros; a table for a program
        // would then hold made-up angles and coordinates, so the line is an error. A break
        // line has no residue behind it: its zeros are what it means.
        if (!dssp::locate_fields(line, fields)) {
            if (dssp::is_break_line(line)) {
                const int past = static_cast<int>(line.size());
                fields.fill(range{past, past - 1});
            } else {
                throw read_error(name + ":" + std::to_string(number) +
                             ": residue line without the hydrogen-bond, angle and coordinate columns "
                             "(4 commas and 12 decimal points from column 39 on)");
            }
        }
        t.numbering.push_back(dssp::residue_number(line));
        t.aa.push_back(dssp::amino_acid(line));
        t.ss.push_back(dssp::structure(line));
        t.acc.push_back(dssp::accessibility(line));
        t.phipsi.push_back(dssp::torsions(line, fields));
        t.ca.push_back(dssp::ca_position(line, fields));
        t.is_break.push_back(dssp::is_break_line(line));
    }
    dssp_table result() { return std::move(t); }
};

// Room for every residue line: counted in text, estimated from a file's size, since
// residue lines are at least 128 columns wide (a guess over the mark costs a few entries
// of room; under it, the columns grow). A file's lines are bounded: no line of a DSSP
// file comes near 64 KiB, and without the bound a file with no line feeds (zeros,
// binary data) would be gathered whole as one line.
template <class Builder>
auto read_text(std::string_view text, Builder&& b) {
    b.reserve(dssp::count_line_feeds(text) + 1);
    text_lines lines(text);
    for_each_line(lines, b.name, b);
    return b.result();
}

constexpr std::size_t dssp_max_line = std::size_t{1} << 16;

template <class Builder>
auto read_file(const std::string& path, const read_limits& limits, Builder&& b) {
    read_limits bounded = limits;
    if (bounded.max_line == 0 || bounded.max_line > dssp_max_line) bounded.max_line = dssp_max_line;
    input_stream in(path, bounded);
    std::uint64_t size = in.size_hint();
    if (limits.max_size > 0) size = std::min(size, limits.max_size);  // a larger file fails anyway
    b.reserve(static_cast<std::size_t>(size / 128));
    line_reader lines(in);
    for_each_line(lines, path, b);
    return b.result();
}

}  // namespace

std::vector<brookn> read_dssp_numbering(std::string_view text, const std::string& name) {
    return read_text(text, numbering_builder{name, {}});
}

dssp_table read_dssp_table(std::string_view text, const std::string& name) {
    return read_text(text, table_builder{name, {}, {}});
}

std::vector<brookn> read_dssp_numbering_file(const std::string& path, const read_limits& limits) {
    return read_file(path, limits, numbering_builder{path, {}});
}

dssp_table read_dssp_file(const std::string& path, const read_limits& limits) {
    return read_file(path, limits, table_builder{path, {}, {}});
}

}  // namespace voral
