#include "dssp_lines.h"

namespace voral {

int check_dssp(const std::string& path) {
    dssp::file_ptr f(std::fopen(path.c_str(), "r"));
    if (!f) return 0;
    dssp::line_reader lines(f.get());
    std::string_view line;
    while (lines.next(line))
        if (dssp::is_header(line)) return 1;
    return 0;
}

}  // namespace voral
