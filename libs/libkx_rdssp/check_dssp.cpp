#include "dssp_lines.h"

namespace voral {

int check_dssp(const std::string& path) {
    dssp::file_ptr f(std::fopen(path.c_str(), "r"));
    if (!f) return 0;
    input_stream in(f.get(), path, false, no_limits);
    line_reader lines(in);
    std::string_view line;
    try {
        while (lines.next(line))
            if (dssp::is_header(line)) return 1;
    } catch (const read_error&) {
        // A file that cannot be read is not a DSSP file.
    }
    return 0;
}

}  // namespace voral
