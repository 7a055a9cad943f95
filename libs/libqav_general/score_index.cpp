// Residue letters as indices of the current score matrix.
#include "voral/array.h"

namespace voral {

pmatrix matrix;

// An unset current matrix (empty indx) maps every letter to 0, so nothing is read
// outside the index string.
std::uint8_t sfind(char c) {
    if (matrix.indx.empty()) return 0;
    const std::size_t pos = matrix.indx.find(c);
    const int index = pos == std::string::npos ? matrix.inlen - 2 : static_cast<int>(pos);
    return static_cast<std::uint8_t>(index);
}

void seqtoi(std::string& s, int n) {
    for (int i = 0; i < n - 1 && static_cast<std::size_t>(i) < s.size(); ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>(sfind(s[static_cast<std::size_t>(i)]));
}

}  // namespace voral
