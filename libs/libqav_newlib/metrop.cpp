// The newer library's Metropolis test. It draws from the same generator as metrop with
// a seed of its own that, like metrop's, starts at 1 and can only ever be 1, so the two
// behave identically and this one simply is metrop.

#include "voral/qav_random.h"

namespace voral {

int QAV_metrop(float de, float t) { return metrop(de, t); }

}  // namespace voral
