// The newer library's subtractive generator: the same routine over its own state, so
// its sequence and that of ran3 do not interfere.

#include "voral/qav_random.h"

namespace voral {

namespace {
ran3_state qav_state;
}

float QAV_ran3(int& idum) { return ran3(qav_state, idum); }

}  // namespace voral
