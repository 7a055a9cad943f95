// Mutation data matrices: reading them and looking a pair up.
#include <utility>

#include "voral/detail/text_input.h"
#include "voral/scoring.h"

namespace voral {

std::optional<int_matrix> readmdm(std::FILE* fp, std::string& title, std::string& index, int& n) {
    std::string title_line, index_line;
    if (!detail::next_line(fp, title_line) || !detail::next_line(fp, index_line)) {
        std::printf("error: premature end of MDM file\n");
        return std::nullopt;
    }
    title = std::move(title_line);
    index = std::move(index_line);
    n = static_cast<int>(index.size());

    // Rows grow as values arrive, so a long index line costs nothing the file does not hold.
    int_matrix m(index.size());
    for (auto& row : m) {
        for (std::size_t j = 0; j < index.size(); ++j) {
            int v;
            if (!detail::scan_int(fp, v)) {
                std::printf("error: premature end of matrix file\n");
                return std::nullopt;
            }
            row.push_back(v);
        }
    }
    return m;
}

int lookmdm(std::string_view index, const int_matrix& mdm, char a, char b) {
    const auto pa = index.rfind(a);
    const auto pb = index.rfind(b);
    if (pa == std::string_view::npos || pb == std::string_view::npos) return 0;
    if (pa >= mdm.size() || pb >= mdm[pa].size()) return 0;
    return mdm[pa][pb];
}

}  // namespace voral
