// Tidying of sequence and secondary-structure strings after reading.

#include "voral/rdssp.h"

namespace voral {

// DSSP writes the cysteines of a disulphide bridge as lower-case letters, one per bridge.
std::string& disul_s(std::string& aa) {
    for (char& c : aa)
        if (c >= 'a' && c <= 'z') c = 'C';
    return aa;
}

std::string& dblank_ss(std::string& ss) {
    for (char& c : ss)
        if (c == ' ') c = '-';
    return ss;
}

}  // namespace voral
