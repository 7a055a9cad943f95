// Factorials, binomial coefficients and the enumeration of combinations.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "voral/qav_random.h"

namespace voral {

double QAV_factorial(int n) {
    double f = 1.0;
    for (int i = 2; i <= n; i++) f *= i;
    return f;
}

// The quotient of factorials in double precision is inexact from n = 23 on, and
// truncating it then drops one (24 over 1 came out as 23), so the coefficient is
// built as a product instead: after step i it is (m + i) over i, an exact integer,
// and it only grows, so the first step beyond INT_MAX decides saturation. Every
// intermediate stays below 2^62.
int QAV_nCr(int n, int r) {
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    if (r < 0 || r > n) return 0;
    int s = std::min(r, n - r);
    std::int64_t m = static_cast<std::int64_t>(n) - s;
    std::int64_t c = 1;
    for (int i = 1; i <= s; i++) {
        c = c * (m + i) / i;
        if (c > most) return static_cast<int>(most);
    }
    return static_cast<int>(c);
}

std::vector<std::vector<int>> QAV_comb(int k, int level, int n, std::vector<int>& cur,
                                       std::vector<std::vector<int>> list) {
    if (k >= 0 && cur.size() < static_cast<std::size_t>(k) + 1)
        cur.resize(static_cast<std::size_t>(k) + 1, 0);
    while (level > 0 && level <= k) {
        if (level < k) {
            if (cur[level] < n - k + level) {
                cur[level]++;
                cur[level + 1] = cur[level];
                level++;
            } else {
                level--;
            }
        } else if (cur[k] < n) {
            cur[k]++;
            list.emplace_back(cur.begin() + 1, cur.begin() + 1 + k);
        } else {
            level--;
        }
    }
    return list;
}

}  // namespace voral
