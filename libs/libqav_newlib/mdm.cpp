// The newer names of the mutation data matrix reader and lookup.
#include "voral/scoring.h"

namespace voral {

std::optional<int_matrix> QAV_readmdm(std::FILE* fp, std::string& title, std::string& index,
                                      int& n) {
    return readmdm(fp, title, index, n);
}

int QAV_lookmdm(std::string_view index, const int_matrix& mdm, char a, char b) {
    return lookmdm(index, mdm, a, b);
}

}  // namespace voral
