// What kind of file DSSP text is, and where its residue table starts.

#include <algorithm>

#include "dssp_lines.h"
#include "voral/dssp_text.h"
#include "voral/input.h"

namespace voral {

namespace {

// The line that starts at pos, newline included, and the position after it.
std::string_view line_at(std::string_view text, std::size_t pos, std::size_t& next) {
    std::size_t nl = text.find('\n', pos);
    next = nl == std::string_view::npos ? text.size() : nl + 1;
    return text.substr(pos, next - pos);
}

bool starts_with_ci(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(s.begin(), s.begin() + static_cast<long>(prefix.size()), prefix.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b;
           });
}

// Position just after the header line (the first line whose third character is '#', as
// the classic readers find it), or npos.
std::size_t after_header(std::string_view text) {
    for (std::size_t pos = 0, next = 0; pos < text.size(); pos = next) {
        if (dssp::is_header(line_at(text, pos, next))) return next;
    }
    return std::string_view::npos;
}

}  // namespace

dssp_form classify_dssp(std::string_view text) {
    if (dssp::is_mmcif_dssp(text)) return dssp_form::mmcif;
    return after_header(text) == std::string_view::npos ? dssp_form::no_table : dssp_form::classic;
}

namespace dssp {

// mkdssp's mmCIF output is a data block ("data_" first, after blank and comment lines)
// that either holds categories of its own (_dssp_*, mkdssp 4.3 on) or names DSSP as
// the software that wrote it (mkdssp 4.2 writes only _struct_conf and _software). A
// coordinate mmCIF without either is not taken for one.
bool is_mmcif_dssp(std::string_view text) {
    std::size_t pos = 0, next = 0;
    std::string_view line;
    do {
        line = line_at(text, pos, next);
        pos = next;
    } while (pos < text.size() && is_blank_or_comment(line));
    if (!line.starts_with("data_")) return false;
    for (pos = next; pos < text.size(); pos = next)
        if (marks_dssp(line_at(text, pos, next))) return true;
    return false;
}

bool marks_dssp(std::string_view line) {
    if (line.starts_with("_dssp_")) return true;
    if (!line.starts_with("_software.name")) return false;
    std::string_view value = line.substr(14);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    return starts_with_ci(value, "dssp") &&
           (value.size() == 4 || value[4] == ' ' || value[4] == '\r' || value[4] == '\n' || value[4] == '\t');
}

}  // namespace dssp

}  // namespace voral
