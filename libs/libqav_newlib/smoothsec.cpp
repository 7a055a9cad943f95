// Removal of helices and strands that are too short to count as elements.
#include <cstdio>

#include "voral/secondary_structure.h"

namespace voral {

// Expects only H, B and c. Any other character ends the work with -1, leaving short runs before it
// already rewritten.
int QAV_smoothsec(std::string& sec, int minhelix, int minstrand) {
    std::size_t i = 0;
    while (i < sec.size()) {
        char state = sec[i];
        if (state == 'c') {
            ++i;
            continue;
        }
        if (state != 'H' && state != 'B') {
            std::printf("error: unrecognised secondary structure character found: %c\n", state);
            return -1;
        }
        std::size_t run_end = i;
        while (run_end < sec.size() && sec[run_end] == state) ++run_end;
        const int minimum = state == 'H' ? minhelix : minstrand;
        // A run of exactly the minimum stays: with minhelix 4, HHH becomes ccc and HHHH is kept.
        if (static_cast<long>(run_end - i) < minimum) {
            for (std::size_t k = i; k < run_end; ++k) sec[k] = 'c';
        }
        i = run_end;
    }
    return 0;
}

}  // namespace voral
