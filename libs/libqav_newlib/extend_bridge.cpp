// Widening of isolated bridges over the coil around them.
#include "voral/secondary_structure.h"

namespace voral {

namespace {

bool overwritable_at(const std::string& sec, long pos, std::string_view overwritable) {
    return overwritable.find(sec[static_cast<std::size_t>(pos)]) != std::string_view::npos;
}

}  // namespace

int QAV_extend_bridge(std::string& sec, char state, int max, std::string_view overwritable) {
    const long size = static_cast<long>(sec.size());
    long i = 0;
    while (i < size) {
        if (sec[static_cast<std::size_t>(i)] != state) {
            ++i;
            continue;
        }
        // Both walks start beside the first character of the run, so a run longer than
        // one stops the forward walk at once unless state is itself overwritable.
        for (long j = i - 1; j >= i - max && j >= 1; --j) {
            if (!overwritable_at(sec, j, overwritable)) break;
            sec[static_cast<std::size_t>(j)] = state;
        }
        for (long k = i + 1; k <= i + max && k < size; ++k) {
            if (!overwritable_at(sec, k, overwritable)) break;
            sec[static_cast<std::size_t>(k)] = state;
        }
        while (i < size && sec[static_cast<std::size_t>(i)] == state) ++i;
    }
    return 0;
}

}  // namespace voral
