#pragma once
// What every DSSP reader shares: the residue-table loop, and the cutting of fixed
// columns and numbers out of a line without copying it.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "voral/input.h"
#include "voral/rdssp.h"

namespace voral::dssp {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// Opens path for reading; when it cannot, says so on standard error, naming the file.
file_ptr open_dssp(const std::string& path);

// A file that opened but could not be read (a directory, an I/O error): said on standard
// error, naming the file, so that it is not taken for a file without residue lines.
void report_read_error(const read_error& e);

inline bool is_header(std::string_view line) { return line.size() > 2 && line[2] == '#'; }

// Calls fn(line) for every residue line of the file, in order: every line after the
// first line whose third character is '#'.
template <class Fn>
void for_each_residue_line(const std::string& path, Fn&& fn) {
    file_ptr f = open_dssp(path);
    if (!f) return;
    input_stream in(f.get(), path, false, no_limits);
    line_reader lines(in);
    std::string_view line;
    try {
        while (lines.next(line)) {
            if (is_header(line)) {
                while (lines.next(line)) fn(line);
                break;
            }
        }
    } catch (const read_error& e) {
        report_read_error(e);
    }
}

// The character at 0-based index i; a blank past the end of the line's text.
inline char col(std::string_view line, std::size_t i) {
    if (i >= line.size()) return ' ';
    char c = line[i];
    return (c == '\n' || c == '\r') ? ' ' : c;
}

// Columns first..last (0-based, both included) as far as the line reaches: the parts
// outside the line would be blanks, which no number conversion reads.
inline std::string_view field(std::string_view line, int first, int last) {
    if (first < 0) first = 0;
    if (last >= static_cast<int>(line.size())) last = static_cast<int>(line.size()) - 1;
    if (last < first) return {};
    return line.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
}
inline std::string_view field(std::string_view line, range r) { return field(line, r.s, r.e); }

// Conversions as "%d" and "%f" make them: leading white space skipped, a sign allowed.
// They return false, leaving the value alone, when the text holds no number.
bool scan_int(std::string_view text, int& value);
bool scan_float(std::string_view text, float& value);

// The value of a numeric field; 0 when the field holds no number.
inline int int_at(std::string_view line, int first, int last) {
    int v = 0;
    scan_int(field(line, first, last), v);
    return v;
}
inline float float_at(std::string_view line, range r) {
    float v = 0.0f;
    scan_float(field(line, r), v);
    return v;
}

// ---- One residue line's columns: what the readers of files and of text share. ----

// Columns 6-12. A number field that holds no number at all, blank (a break line) or
// text, marks the line as a chain break: no residue number can be matched against it.
brookn residue_number(std::string_view line);

inline char amino_acid(std::string_view line) { return col(line, 13); }     // column 14
inline char structure(std::string_view line) { return col(line, 16); }      // column 17
inline bool is_break_line(std::string_view line) { return col(line, 13) == '!'; }

// The whole accessibility field, columns 35-38: its last three columns alone would turn
// an accessibility of 1234 into 234.
inline int accessibility(std::string_view line) { return int_at(line, 34, 37); }

// The variable-width columns of a line cut by its own layout (fields: i_fields's table).
enum : std::size_t { TCO = 8, KAPPA = 9, ALPHA = 10, PHI = 11, PSI = 12, XCA = 13, YCA = 14, ZCA = 15 };
inline ps torsions(std::string_view line, const std::array<range, 16>& f) {
    return ps{float_at(line, f[PHI]), float_at(line, f[PSI])};
}
inline threed ca_position(std::string_view line, const std::array<range, 16>& f) {
    return threed{float_at(line, f[XCA]), float_at(line, f[YCA]), float_at(line, f[ZCA])};
}

// i_fields without its messages or its shared table: fills fields and returns true when
// the line is the classic 128-column one or holds the 4 commas and 12 dots of the other
// layouts; false, with fields untouched, when it does not.
bool locate_fields(std::string_view line, std::array<range, 16>& fields);

// The number of line feeds in text, found with memchr: a plain byte loop costs more
// than the rest of reading a numbering.
inline std::size_t count_line_feeds(std::string_view text) {
    std::size_t n = 0;
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
         ++p)
        ++n;
    return n;
}

// Whether text is DSSP output in mmCIF form: a data block ("data_" first, after blank
// and comment lines) that holds DSSP's own categories or names DSSP as its software.
bool is_mmcif_dssp(std::string_view text);
// Whether a line of a data block is one that makes it DSSP output: a _dssp_ category or
// DSSP named as the software.
bool marks_dssp(std::string_view line);

// Lines before the first one that can tell what a file is.
inline bool is_blank_or_comment(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos || line[0] == '#';
}

// Every residue line turned into one entry by fn, in a vector (or string, for chars).
template <class Table, class Fn>
Table read_table(const std::string& path, Fn&& fn) {
    Table t;
    for_each_residue_line(path, [&](std::string_view line) { t.push_back(fn(line)); });
    return t;
}

}  // namespace voral::dssp
