#include "voral/dssp_sum.h"

namespace voral {

// The size counted the C buffer's terminator: at most size - 1 letters. A size below 1
// leaves no room at all, so the first letter already overflows.
int QAV_get_dssp_sum(std::FILE* dssp, brookn first, brookn last, int type, std::string& sum, int reverse,
                     int size, std::FILE* out) {
    return detail::read_dssp_sum(dssp, first, last, type, sum, {size < 1 ? -1 : size - 1, false, reverse != 0}, out);
}

}  // namespace voral
