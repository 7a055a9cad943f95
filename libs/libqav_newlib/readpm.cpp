// Property matrices: floats for every pair of residue letters, with '_' letters held as 0.
#include <utility>

#include "voral/detail/text_input.h"
#include "voral/scoring.h"

namespace voral {

namespace {

// The longest index the matrix file format holds; the matrix is its square.
constexpr std::size_t kMaxIndex = 998;

// A line without its line end, a carriage return before the newline included: it is no
// residue letter.
bool read_line(std::FILE* fp, std::string& line) {
    if (!detail::next_line(fp, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

std::optional<float_matrix> QAV_readpm(std::FILE* fp, std::string& title, std::string& index,
                                       float& high, float& low, int print, std::FILE* out) {
    high = -10000.0f;
    low = 10000.0f;
    std::string title_line, index_line;
    // A longer index is no index of residue letters, and would cost its square in memory
    // before a value is read.
    if (!read_line(fp, title_line) || !read_line(fp, index_line) || index_line.size() > kMaxIndex) {
        std::fprintf(out, "error: premature end of matrix file\n");
        return std::nullopt;
    }
    title = std::move(title_line);
    index = std::move(index_line);
    if (print) std::fprintf(out, "%s\n", index.c_str());

    const std::size_t n = index.size();
    if (print) {
        std::fprintf(out, "  ");
        for (char c : index)
            if (c != '_') std::fprintf(out, "  %c   ", c);
        std::fprintf(out, "\n");
    }
    float_matrix m(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool row_read = index[i] != '_';
        if (print && row_read) std::fprintf(out, "%c ", index[i]);
        for (std::size_t j = 0; j < n; ++j) {
            if (!row_read || index[j] == '_') {
                m[i].push_back(0.0f);
                continue;
            }
            float v;
            if (!detail::scan_float(fp, v)) {
                std::fprintf(out, "error: premature end of matrix file\n");
                return std::nullopt;
            }
            if (v > high) high = v;
            if (v < low) low = v;
            if (print) std::fprintf(out, "%5.2f ", static_cast<double>(v));
            m[i].push_back(v);
        }
        if (print && row_read) std::fprintf(out, "\n");
    }
    if (print)
        std::fprintf(out, "highest: %7.3f; lowest: %7.3f\n", static_cast<double>(high),
                     static_cast<double>(low));
    return m;
}

}  // namespace voral
