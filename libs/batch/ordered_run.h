#pragma once
// Runs the inputs of a stream on worker threads and hands the results over in input
// order on the calling thread. The calling thread reads the inputs and delivers the
// rows; workers only screen. Only a window of inputs and finished results is held, so a
// worker that runs too far ahead of the slowest input waits.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "voral/screen_batch.h"

namespace voral::batch {

// The work of one input: its row, or none (a comment line); worker is 0..workers-1,
// for per-worker state.
using task_fn = std::function<std::optional<screen_row>(unsigned worker)>;
// An input's work and the bytes of its input (0: not counted), from which the bytes its
// row will hold are foreseen until it is made.
struct claimed_task {
    claimed_task(task_fn t, std::size_t b = 0) : task(std::move(t)), input_bytes(b) {}
    task_fn task;
    std::size_t input_bytes;
};
// The next input's work, or nothing at the end of the inputs.
using claim_fn = std::function<std::optional<claimed_task>()>;
using deliver_fn = std::function<void(std::optional<screen_row>&&)>;
// What a row becomes as text, appended on the thread that made the row; and the text of
// a run of rows, delivered before those rows.
using format_fn = std::function<void(const screen_row&, std::string&)>;
using deliver_text_fn = std::function<void(std::string&)>;
struct text_channel {
    format_fn format;
    deliver_text_fn deliver_text;
};

// claim is called on the calling thread, in input order, until it gives nothing.
// deliver gets every result in input order. For each text channel, each row is also
// formatted on the worker that made it, and the channel's deliver_text gets the text of
// the rows about to be delivered (the channels in their order). A worker is started only
// when there is an input waiting for one, so no more workers run than inputs. An
// exception from claim comes out of run_ordered after the results of the inputs before
// it; one from a task, from a format or from a delivery stops the workers and comes out
// at once.
// What the window holds is bounded by rows and by bytes: no input is claimed while the
// inputs claimed and not yet delivered, their rows and texts, and the rows delivered but
// not yet freed, hold byte_bound bytes or more, unless nothing is under way. Rows of a
// few hundred bytes never come near it; inputs of megabytes (a table of chains with
// 1 MB ids) are then run a few at a time, not a thousand at once.
constexpr std::size_t default_byte_bound = 8u << 20;
void run_ordered(const claim_fn& claim, unsigned workers, const deliver_fn& deliver,
                 const std::vector<text_channel>& texts = {}, std::size_t byte_bound = default_byte_bound);


// The number of workers jobs asks for: the cores for 0, never more than count inputs
// when it is known (not 0).
unsigned worker_count(unsigned jobs, std::size_t count);

}  // namespace voral::batch
