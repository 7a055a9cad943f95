// The newer library's schedule reader is the same routine.

#include "voral/qav_random.h"

namespace voral {

std::optional<std::vector<sched_entry>> QAV_read_sa_sched(std::string_view fname) {
    return read_sa_sched(fname);
}

}  // namespace voral
