// A square matrix printed row by row, each row with its entry of a vector beside it.

#include <algorithm>
#include <cstddef>

#include "voral/printdomain.h"

namespace voral {

namespace {

template <class Matrix, class Vector>
void print_rows(const Matrix& m, const Vector& v, int n, std::FILE* out) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) std::fprintf(out, "%10.5f ", static_cast<double>(m[i][j]));
        std::fprintf(out, "         %10.5f \n", static_cast<double>(v[i]));
    }
}

}  // namespace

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
