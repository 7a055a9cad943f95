#pragma once
// The CPUs this process may run on: what a default -j and the caps on threads count, so
// that under `taskset -c 0,1` a run starts threads for two CPUs, not for the machine's.

namespace voral::batch {

// The CPUs of the process's affinity mask (at least 1); the machine's cores where the
// mask cannot be read.
unsigned usable_cores();

}  // namespace voral::batch
