/*
 * Passes the caller's open stream to count_domain and returns its result unchanged.
 */
#include "voral/count_domain.h"

namespace voral {

int QAV_count_domain(std::FILE* in) { return count_domain(in); }

}  // namespace voral
