#pragma once
// Runs work over inputs 0..count-1 on worker threads and hands the results over in
// input order on the calling thread, holding only a window of finished results: a
// worker that runs too far ahead of the slowest input waits.

#include <cstddef>
#include <functional>
#include <optional>

#include "voral/screen_batch.h"

namespace voral::batch {

// work(index, worker) gives the row of one input, or none (a comment line); worker is
// 0..jobs-1, for per-worker state. deliver gets every result in input order. jobs 0
// means the machine's cores. An exception from work or deliver stops the workers and
// comes out of run_ordered.
using work_fn = std::function<std::optional<screen_row>(std::size_t index, unsigned worker)>;
using deliver_fn = std::function<void(std::optional<screen_row>&&)>;
void run_ordered(std::size_t count, unsigned jobs, const work_fn& work, const deliver_fn& deliver);

// The number of workers jobs asks for: the cores for 0, never more than the inputs.
unsigned worker_count(unsigned jobs, std::size_t count);

}  // namespace voral::batch
