#include "voral/detail/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace voral::batch {

unsigned usable_cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // A mask over more than CPU_SETSIZE CPUs fails to fit: the machine's count then.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace voral::batch
