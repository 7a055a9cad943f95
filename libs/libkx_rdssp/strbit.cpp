/*
 * Cuts positions first to last, 0-based and both included, out of a line; positions outside it
 * stay blank, so -1 to 2 of "AB" gives " AB ".
 */
#include "voral/rdssp.h"

namespace voral {

std::string strbit(int first, int last, std::string_view line) {
    if (last < first) return {};
    std::string out(static_cast<std::size_t>(last) - static_cast<std::size_t>(first) + 1, ' ');
    const int size = static_cast<int>(line.size());
    for (int i = first < 0 ? 0 : first; i <= last && i < size; ++i)
        out[static_cast<std::size_t>(i - first)] = line[static_cast<std::size_t>(i)];
    return out;
}

}  // namespace voral
