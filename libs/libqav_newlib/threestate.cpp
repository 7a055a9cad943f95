// Reduction of a many-letter secondary-structure assignment to the states H, B and c.
#include "voral/secondary_structure.h"

namespace voral {

int QAV_threestate(std::string& sec, std::string_view helix, std::string_view strand,
                   std::string_view coil) {
    // The tests run in this order on what the previous one left, so a letter listed in
    // several sets ends as the last set that takes it (and a c made from a coil letter
    // becomes H when the helix set holds c).
    for (char& ch : sec) {
        if (coil.find(ch) != std::string_view::npos) ch = 'c';
        if (helix.find(ch) != std::string_view::npos) ch = 'H';
        if (strand.find(ch) != std::string_view::npos) ch = 'B';
    }
    return 0;
}

}  // namespace voral
