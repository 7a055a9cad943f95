// Printing two sets of aligned sequences in blocks under a position ruler.
#include "voral/scoring.h"

namespace voral {

namespace {

// "Position " and a ruler whose labels end under the positions they count (from 1).
void print_ruler(int b, int w, int length, std::FILE* out) {
    std::fprintf(out, "Position ");
    for (int c = b; c < b + w - 2 && c < length - 2; ++c) {
        if ((c + 3) % 10 == 0) {
            std::fprintf(out, "%3d", c + 3);
            c += 2;
        } else {
            std::fprintf(out, " ");
        }
    }
    std::fprintf(out, "\n");
}

}  // namespace

int QAV_dispone(std::string_view seq, int w, int first, int limit, std::FILE* out) {
    for (int p = first; p < first + w; ++p)
        if (p >= 0 && p < limit && static_cast<std::size_t>(p) < seq.size())
            std::fprintf(out, "%c", seq[static_cast<std::size_t>(p)]);
    std::fprintf(out, "\n");
    return 0;
}

// Every sequence is cut at the length of the first sequence of a, the length the
// blocks are counted over.
int QAV_display_align(const std::vector<std::string>& a, const std::vector<std::string>& b,
                      int w, std::FILE* out) {
    if (a.empty() || w <= 0) return 0;
    const int length = static_cast<int>(a[0].size());
    for (int start = 0; start < length; start += w) {
        print_ruler(start, w, length, out);
        for (std::size_t k = 0; k < a.size(); ++k) {
            std::fprintf(out, "A(aa%3d): ", static_cast<int>(k + 1));
            QAV_dispone(a[k], w, start, length, out);
        }
        for (std::size_t k = 0; k < b.size(); ++k) {
            std::fprintf(out, "B(aa%3d): ", static_cast<int>(k + 1));
            QAV_dispone(b[k], w, start, length, out);
        }
        std::fprintf(out, "\n");
    }
    return 0;
}

}  // namespace voral
