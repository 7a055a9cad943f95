#include "voral/printdomain.h"

#include <algorithm>
#include <cstddef>

namespace voral {

namespace {

// A blank chain identifier or insertion code is written "_" so the reader gets it back.
int shown(unsigned char c) { return c == ' ' ? '_' : c; }

template <class Matrix, class Vector>
void print_rows(const Matrix& m, const Vector& v, int n, std::FILE* out) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) std::fprintf(out, "%10.5f ", static_cast<double>(m[i][j]));
        std::fprintf(out, "         %10.5f \n", static_cast<double>(v[i]));
    }
}

}  // namespace

int QAV_printdomain(std::FILE* out, const domain_loc& d, int trans) {
    std::fprintf(out, "%s ", d.filename.c_str());
    std::fprintf(out, "%s {", d.id.c_str());
    // nobj counts the segments; a record whose arrays hold fewer is written as far as
    // they go rather than read past their end.
    std::size_t n = std::min({static_cast<std::size_t>(std::max(d.nobj, 0)), d.type.size(),
                              d.start.size(), d.end.size()});
    bool written = false;
    for (std::size_t i = 0; i < n; ++i) {
        written = written || (d.type[i] >= SEG_ALL && d.type[i] <= SEG_RANGE);
        // A reversed segment is written with its keyword: without it the flag would be
        // lost when the description is read back.
        bool reversed = i < d.reverse.size() && d.reverse[i] == 1;
        const brookn& s = d.start[i];
        const brookn& e = d.end[i];
        switch (d.type[i]) {
            case SEG_ALL:
                std::fprintf(out, "%s ALL ", reversed ? " REVERSE" : "");
                break;
            case SEG_CHAIN:
                std::fprintf(out, "%s CHAIN %c ", reversed ? " REVERSE" : "", shown(s.cid));
                break;
            case SEG_RANGE:
                std::fprintf(out, "%s %c %d %c to %c %d %c ", reversed ? " REVERSE" : "",
                             shown(s.cid), s.n, shown(s.in), shown(e.cid), e.n, shown(e.in));
                break;
            default:
                break;
        }
    }
    if (trans) {
        std::fprintf(out, "\n");
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) std::fprintf(out, "%10.5f ", static_cast<double>(d.R[i][j]));
            std::fprintf(out, "     %10.5f ", static_cast<double>(d.V[i]));
            if (i < 2) std::fprintf(out, " \n");
        }
    }
    // A domain line whose braces hold only a blank does not read back (blanks alone are
    // no descriptor list), so a line without descriptors closes directly: "{}".
    std::fprintf(out, written || trans ? " }\n" : "}\n");
    return 0;
}

// n larger than the matrix given is the caller's mistake; only the rows and columns
// that exist are printed, never memory beyond them.
void QAV_printmat(const std::vector<std::vector<float>>& m, const std::vector<float>& v, int n,
                  std::FILE* out) {
    std::size_t k = std::min(static_cast<std::size_t>(std::max(n, 0)), std::min(m.size(), v.size()));
    for (std::size_t i = 0; i < k; ++i) k = std::min(k, m[i].size());
    print_rows(m, v, static_cast<int>(k), out);
}

void QAV_printmat(const mat3& m, const vec3& v, int n, std::FILE* out) {
    print_rows(m, v, std::clamp(n, 0, 3), out);
}

}  // namespace voral
