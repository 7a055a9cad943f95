// Solvation matrices: a row of m ints for every residue letter of the index.
#include <utility>

#include "voral/detail/text_input.h"
#include "voral/scoring.h"

namespace voral {

namespace {

std::nullopt_t premature(const char* what) {
    std::printf("%s", what);
    return std::nullopt;
}

}  // namespace

std::optional<int_matrix> QAV_readsolv(std::FILE* fp, std::string& title, std::string& index,
                                       int& n, int& m) {
    const char* header_end = "error: premature end of solvation file\n";
    std::string title_line, index_line;
    if (!detail::next_line(fp, title_line) || !detail::next_line(fp, index_line))
        return premature(header_end);
    title = std::move(title_line);
    index = std::move(index_line);
    n = static_cast<int>(index.size());
    // A negative column count cannot describe a matrix: it is refused like a missing one.
    if (!detail::scan_int(fp, m) || m < 0) return premature(header_end);

    int_matrix rows(index.size());
    for (auto& row : rows) {
        for (int j = 0; j < m; ++j) {
            int v;
            if (!detail::scan_int(fp, v)) return premature("error: premature end of solvation matrix file\n");
            row.push_back(v);
        }
    }
    return rows;
}

}  // namespace voral
