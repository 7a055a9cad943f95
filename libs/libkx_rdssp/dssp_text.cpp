// DSSP text read whole, in one pass, with the column cutters of the classic readers.

#include "voral/dssp_text.h"

#include <algorithm>
#include <cstring>

#include "dssp_lines.h"
#include "voral/input.h"

namespace voral {

namespace {

// Calls fn(line, line_number) for every residue line, newline included as the classic
// line reader hands it on (i_fields tells the classic layout by that length).
template <class Fn>
std::size_t for_each_line(std::string_view text, const std::string& name, Fn&& fn) {
    int number = 0;
    std::size_t pos = dssp::table_start(text, name, number);
    const std::size_t lines =
        dssp::count_line_feeds(text.substr(pos)) +
        (text.back() != '\n');
    fn.reserve(lines);
    const char* const base = text.data();
    while (pos < text.size()) {
        const void* nl = std::memchr(base + pos, '\n', text.size() - pos);
        const std::size_t next = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - base) + 1 : text.size();
        fn(text.substr(pos, next - pos), ++number);
        pos = next;
    }
    return lines;
}

struct numbering_builder {
    std::vector<brookn> bn;
    void reserve(std::size_t n) { bn.reserve(n); }
    void operator()(std::string_view line, int) { bn.push_back(dssp::residue_number(line)); }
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
};

}  // namespace

std::vector<brookn> read_dssp_numbering(std::string_view text, const std::string& name) {
    numbering_builder b;
    for_each_line(text, name, b);
    return std::move(b.bn);
}

dssp_table read_dssp_table(std::string_view text, const std::string& name) {
    table_builder b{name, {}, {}};
    for_each_line(text, name, b);
    return std::move(b.t);
}

dssp_table read_dssp_file(const std::string& path) { return read_dssp_table(read_input(path), path); }

}  // namespace voral
