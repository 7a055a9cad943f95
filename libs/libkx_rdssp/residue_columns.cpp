// Readers of the fixed columns that every DSSP layout shares (columns 1-38).

#include "dssp_lines.h"

namespace voral {

namespace {

// Captures the index by value, so the same reader serves for whatever single column the caller
// names.
std::string chars_at(const std::string& path, std::size_t index) {
    return dssp::read_table<std::string>(path, [index](std::string_view l) { return dssp::col(l, index); });
}

}  // namespace

std::string get_aa(const std::string& path) { return dssp::read_table<std::string>(path, dssp::amino_acid); }
std::string get_ss(const std::string& path) { return dssp::read_table<std::string>(path, dssp::structure); }
// Offsets count from 0, so 33 is column 34 in the 1-based count of the file head.
std::string get_sheet(const std::string& path) { return chars_at(path, 33); }

std::vector<int> get_n(const std::string& path) {
    return dssp::read_table<std::vector<int>>(path, [](std::string_view l) { return dssp::int_at(l, 0, 4); });
}

std::vector<int> get_acc(const std::string& path) {
    return dssp::read_table<std::vector<int>>(path, dssp::accessibility);
}

// Both numbers are cut at fixed offsets, 25 and 29, not split at blanks, so their place in the
// line decides which member of br each one fills.
std::vector<br> get_bridge(const std::string& path) {
    return dssp::read_table<std::vector<br>>(
        path, [](std::string_view l) { return br{dssp::int_at(l, 25, 28), dssp::int_at(l, 29, 32)}; });
}

}  // namespace voral
