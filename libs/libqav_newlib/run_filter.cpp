#include "run_filter.h"

namespace voral::detail {

void keep_runs(int* flags, std::size_t n, int window) {
    for (std::size_t j = 0; j < n; ++j) {
        if (!flags[j]) continue;
        int count = 0;
        for (std::size_t t = j + 1; t < n && count < window && flags[t]; ++t) ++count;
        int before = 0;
        for (std::size_t t = j; t > 0 && before < window && flags[t - 1]; --t) ++before;
        // The flag itself counts too, so that no window, however small, overflows.
        flags[j] = count + before + 1 >= window ? 1 : 0;
    }
}

}  // namespace voral::detail
