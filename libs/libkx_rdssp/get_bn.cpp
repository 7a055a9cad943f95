/*
 * Turns residue lines into numbering entries, one per line, so that positions in the vector follow
 * the table.
 */
#include "dssp_lines.h"

namespace voral {

namespace dssp {

brookn residue_number(std::string_view line) {
    int n = 0;
    if (!scan_int(field(line, 5, 9), n)) return break_entry;
    return brookn{n, static_cast<unsigned char>(col(line, 11)), static_cast<unsigned char>(col(line, 10))};
}

}  // namespace dssp

// A read error midway leaves the entries read so far.
std::vector<brookn> get_bn(const std::string& path) {
    return dssp::read_table<std::vector<brookn>>(path, dssp::residue_number);
}

}  // namespace voral
