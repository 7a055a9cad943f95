// The Metropolis acceptance test of simulated annealing.

#include <cmath>

#include "voral/qav_random.h"

namespace voral {

int metrop(float de, float t) {
    // ran3 only ever sets a seed to 1, and this one starts at 1: it matters only if
    // this call is the one that seeds the process-wide generator.
    static int idum = 1;
    if (de < 0.0f) return 1;
    float u = ran3(idum);
    float x = -de / t;
    return u < std::exp(static_cast<double>(x)) ? 1 : 0;
}

}  // namespace voral
