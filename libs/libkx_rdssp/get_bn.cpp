#include "dssp_lines.h"

namespace voral {

namespace {

// A number field that holds no number at all, blank (a break line) or text, marks the
// line as a chain break: no residue number can be matched against it.
brookn residue_number(std::string_view line) {
    int n = 0;
    if (!dssp::scan_int(dssp::field(line, 5, 9), n)) return brookn{0, '!', ' '};
    return brookn{n, static_cast<unsigned char>(dssp::col(line, 11)),
                  static_cast<unsigned char>(dssp::col(line, 10))};
}

}  // namespace

std::vector<brookn> get_bn(const std::string& path) {
    return dssp::read_table<std::vector<brookn>>(path, residue_number);
}

}  // namespace voral
