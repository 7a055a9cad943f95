#pragma once
// Runs units on worker threads and hands their rows over in input order on the calling
// thread. The calling thread claims the units and delivers the rows; workers only run
// units and format their rows. Only a window of units and finished rows is held, so a
// worker that runs too far ahead of the slowest unit waits.

#include <cstddef>
#include <functional>

#include "voral/engine.h"

namespace voral::batch {

// A unit to run, where it stands (the worker is set by the worker that runs it), and the
// bytes of its input (0: not counted), from which the bytes its rows will hold are
// foreseen until they are made.
struct claimed_unit {
    input_unit unit;
    engine::unit_context at;
    std::size_t input_bytes = 0;
};
// Fills the next unit in; false at the end of the units.
using claim_fn = std::function<bool(claimed_unit& next)>;

// claim is called on the calling thread, in input order, until it gives nothing. Each
// unit's rows go to rows' sink in input order, after the text the channels made of them;
// unit_done is called after each unit's rows. A worker is started only when there is a
// unit waiting for one, so no more workers run than units, and none for a run of a
// single unit, which runs on the calling thread. An exception from claim comes out of
// run_ordered after the rows of the units before it; one from a unit, a format or a
// delivery stops the workers and comes out at once (after the rows of the units before
// it in its block).
// What the window holds is bounded by units and by bytes: no unit is claimed while the
// units claimed and not yet delivered, their rows and texts, and the rows delivered but
// not yet freed, hold byte_bound bytes or more, unless nothing is under way. Rows of a
// few hundred bytes never come near it; units of megabytes (a table of chains with 1 MB
// ids) are then run a few at a time, not a thousand at once.
constexpr std::size_t default_byte_bound = 8u << 20;
void run_ordered(const claim_fn& claim, unsigned workers, const engine::detail::rows_of& rows,
                 const std::function<void()>& unit_done, std::size_t byte_bound = default_byte_bound);

// The number of workers jobs asks for: the cores for 0, never more than count units
// when it is known (not 0).
unsigned worker_count(unsigned jobs, std::size_t count);

}  // namespace voral::batch
