#include "ordered_run.h"

#include "voral/detail/usable_cores.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace voral::batch {

unsigned worker_count(unsigned jobs, std::size_t count) {
    if (count == 1) return 1;  // without asking the system for its cores
    if (jobs == 0) jobs = usable_cores();
    if (count == 0) return jobs;
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(jobs, count)));
}

namespace {

using engine::detail::results;
using engine::detail::rows_of;

// A row repeats the name of its unit: as its input and code, in its reason, in the ids
// of its insertion and host, and again in each text of it. A unit's bytes times this
// are what its rows are foreseen to hold until they are made.
constexpr std::size_t row_bytes_per_input_byte = 8;

// Consecutive units that one worker runs in a go: units that take microseconds (lines
// of a table) would otherwise spend more on the hand-over than on their work. Blocks
// start at one unit and grow with the run, so that a short run of slow units still
// spreads over every worker.
constexpr std::size_t largest_block = 256;

// Blocks queued before an idle worker is woken: a wakeup goes through the kernel, and
// a worker woken for one block of microsecond units sleeps again before the next.
constexpr std::size_t blocks_per_wakeup = 4;

// How long, for each of its units, the calling thread waits for the block it delivers
// next before it starts workers for the blocks behind it: far longer than a unit of a
// table or a small file takes, far shorter than a slow unit.
constexpr std::chrono::milliseconds slow_unit{1};

// The rows a worker made of a block, their texts (one per channel), and where each
// unit's rows end. Made by one worker and reused by it alone: the rows are freed on the
// thread that made them.
struct output {
    std::unique_ptr<results> rows;
    std::vector<std::size_t> ends;
    std::vector<std::string> texts;
    std::size_t bytes = 0;  // of the rows and texts, counted in shared_run::held until emptied
};

struct block {
    std::vector<claimed_unit> units;
    std::unique_ptr<output> out;
    std::exception_ptr failure;  // of the unit at out->ends.size(): the units before it stand
    unsigned worker = 0;         // that ran it
    bool ready = false;
    std::size_t bytes = 0;        // counted in shared_run::held: foreseen when claimed, measured once made
    std::size_t input_bytes = 0;  // of its units, counted until the calling thread frees them
    std::size_t count = 0;        // of its units
};

// What a thread made is freed by that thread: the units (and the inputs they hold) go
// back to the calling thread once run, the rows to their worker once delivered. glibc's
// malloc gives each thread its own arena, and a block freed by another thread takes that
// arena's lock from under its owner; with units and rows by the million, that contention
// cost more than the screening.
struct run_units {
    std::vector<claimed_unit> units;
    std::size_t input_bytes = 0;
};

// What the threads share. Each waits on its own condition: the workers for a block in
// the queue, the calling thread for the one block it delivers next, so that a finished
// block wakes nobody but, when it is that block, the caller.
struct shared_run {
    std::mutex m;
    std::condition_variable work_cv;
    std::condition_variable next_cv;
    std::vector<block> slots;
    std::deque<std::size_t> queue;                            // blocks claimed, not yet taken by a worker
    std::vector<run_units> spent_units;                       // run, for the calling thread to free
    std::vector<std::vector<std::unique_ptr<output>>> spent;  // delivered, for worker w to empty
    std::size_t next_deliver = 0;
    unsigned idle = 0;      // workers waiting for a block
    unsigned starting = 0;  // workers started that have not yet looked for one
    bool stop = false;
    // Bytes of the blocks claimed, of the units of those run and of the rows delivered,
    // until freed: a row of a unit of a megabyte may be a line (an ERROR row that
    // shortens a long id), and the units wait for the calling thread to free them.
    std::size_t held = 0;
};

std::unique_ptr<output> fresh_output(const rows_of& rows) {
    auto out = std::make_unique<output>();
    out->rows = rows.make();
    out->texts.resize(rows.channels());
    return out;
}

void empty(output& out) {
    out.rows->clear();
    out.ends.clear();
    for (std::string& t : out.texts) t.clear();
    out.bytes = 0;
}

// Runs units into out; the failure of the unit that threw, after the units before it.
std::exception_ptr run_block(std::vector<claimed_unit>& units, unsigned w, engine::detail::worker_state& state,
                             output& out) {
    std::size_t made = 0;
    try {
        for (claimed_unit& u : units) {
            u.at.worker = w;
            made += out.rows->add(std::move(u.unit), u.at, state, out.texts);
            out.ends.push_back(made);
        }
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

std::size_t bytes_of(const output& out) {
    std::size_t n = out.rows->bytes(0, out.ends.empty() ? 0 : out.ends.back());
    for (const std::string& t : out.texts) n += t.size();
    return n;
}

// The texts, then each unit's rows, of a block run.
void deliver(const rows_of& rows, output& out, const std::function<void()>& unit_done) {
    for (std::size_t c = 0; c < out.texts.size(); ++c) rows.write(c, out.texts[c]);
    std::size_t from = 0;
    for (const std::size_t end : out.ends) {
        out.rows->deliver(from, end);
        from = end;
        if (unit_done) unit_done();
    }
}

void work_loop(shared_run& run, unsigned w, const rows_of& rows) {
    std::vector<std::unique_ptr<output>> pool;      // emptied, ready for a block
    std::vector<std::unique_ptr<output>> returned;  // delivered, to empty
    const std::unique_ptr<engine::detail::worker_state> state = rows.state();
    bool started = false;
    for (;;) {
        std::size_t i;
        std::vector<claimed_unit> units;
        {
            std::unique_lock lock(run.m);
            if (!started) --run.starting;
            started = true;
            if (run.queue.empty() && !run.stop) {
                ++run.idle;
                run.work_cv.wait(lock, [&] { return run.stop || !run.queue.empty(); });
                --run.idle;
            }
            if (run.stop) return;
            i = run.queue.front();
            run.queue.pop_front();
            units = std::move(run.slots[i % run.slots.size()].units);
            std::swap(returned, run.spent[w]);
            for (const std::unique_ptr<output>& o : returned) run.held -= o->bytes;  // emptied just below
        }
        for (std::unique_ptr<output>& o : returned) {
            empty(*o);
            pool.push_back(std::move(o));
        }
        returned.clear();
        std::unique_ptr<output> out;
        if (pool.empty()) {
            out = fresh_output(rows);
        } else {
            out = std::move(pool.back());
            pool.pop_back();
        }
        const std::exception_ptr failure = run_block(units, w, *state, *out);
        out->bytes = bytes_of(*out);
        std::lock_guard lock(run.m);
        block& s = run.slots[i % run.slots.size()];
        run.held = run.held - s.bytes + out->bytes + s.input_bytes;
        s.bytes = out->bytes;
        s.out = std::move(out);
        s.failure = failure;
        s.worker = w;
        s.ready = true;
        run.spent_units.push_back({std::move(units), s.input_bytes});
        if (i == run.next_deliver) run.next_cv.notify_one();
    }
}

// The run on the calling thread alone, first units first.
void run_here(std::vector<claimed_unit>& first, const claim_fn& claim, bool more, const rows_of& rows,
              const std::function<void()>& unit_done) {
    const std::unique_ptr<output> out = fresh_output(rows);
    const std::unique_ptr<engine::detail::worker_state> state = rows.state();
    std::vector<claimed_unit> one(1);
    const auto run_one = [&](claimed_unit& u) {
        std::exception_ptr failure;
        one[0] = std::move(u);
        failure = run_block(one, 0, *state, *out);
        deliver(rows, *out, unit_done);
        empty(*out);
        if (failure) std::rethrow_exception(failure);
    };
    for (claimed_unit& u : first) run_one(u);
    if (!more) return;
    claimed_unit next;
    while (claim(next)) run_one(next);
}

class threaded_run {
public:
    threaded_run(const claim_fn& claim, unsigned workers, const rows_of& rows, const std::function<void()>& unit_done,
                 std::size_t byte_bound)
        : claim_(claim),
          workers_(workers),
          rows_(rows),
          unit_done_(unit_done),
          byte_bound_(byte_bound),
          // A block's share of the bytes, so that units of megabytes spread over the
          // workers that can run at once (-j1024 must not cut blocks to a few units).
          block_bytes_bound_(std::max<std::size_t>(1, byte_bound / (4 * std::size_t{std::min(workers, cores_)}))) {
        // Enough slack that a slow unit does not idle the others for long, small enough
        // that the rows held stay some hundred kilobytes.
        run_.slots.resize(16 * static_cast<std::size_t>(std::min(workers, cores_)));
        run_.spent.resize(workers);
    }
    threaded_run(const threaded_run&) = delete;
    threaded_run& operator=(const threaded_run&) = delete;
    ~threaded_run() { stop_and_join(); }

    void go(std::vector<claimed_unit>& first) {
        first_ = &first;
        for (;;) {
            claim_blocks();
            if (run_.next_deliver == claimed_) break;
            deliver_next();
        }
        stop_and_join();
        if (claim_failure_) std::rethrow_exception(claim_failure_);
    }

private:
    bool next_unit(claimed_unit& u) {
        if (first_at_ < first_->size()) {
            u = std::move((*first_)[first_at_++]);
            return true;
        }
        try {
            return claim_(u);
        } catch (...) {
            claim_failure_ = std::current_exception();
            return false;
        }
    }

    // Claims while the window has room: the units stay ahead of the workers. With nothing
    // under way a block is claimed whatever the bytes held, so that the run goes on (a
    // worker empties the rows delivered to it when it takes a block).
    void claim_blocks() {
        std::size_t unwoken = 0;  // blocks queued since a worker was last woken
        while (!exhausted_ && claimed_ < run_.next_deliver + run_.slots.size()) {
            const std::size_t held = held_now();
            if (held >= byte_bound_ && claimed_ > run_.next_deliver) break;
            claimed_block b = claim_block(held);
            if (b.units.empty()) break;
            const std::pair<bool, bool> start_wake = queue_block(b, unwoken);
            if (start_wake.first) {
                threads_.emplace_back(work_loop, std::ref(run_), static_cast<unsigned>(threads_.size()),
                                      std::cref(rows_));
            } else if (start_wake.second) {
                run_.work_cv.notify_one();
                unwoken = 0;
            }
        }
        // The calling thread is about to wait: no block may wait for a wakeup.
        if (unwoken) {
            std::lock_guard lock(run_.m);
            wake_for_queue();
        }
    }

    struct claimed_block {
        std::vector<claimed_unit> units;
        std::size_t foreseen = 0;  // bytes of their rows
        std::size_t input_bytes = 0;
    };

    std::size_t held_now() {
        std::lock_guard lock(run_.m);
        return run_.held;
    }

    // Units for the next block, as many as the run so far asks for and the bytes allow
    // with held bytes already held; none at the end of the units.
    claimed_block claim_block(std::size_t held) {
        // Of the workers running, not of those asked for: -j1024 over microsecond
        // units must not cut them into single units that each start a thread.
        const std::size_t running = std::max<std::size_t>(1, threads_.size());
        const std::size_t size = std::clamp<std::size_t>(units_claimed_ / (8 * running), 1, largest_block);
        claimed_block b{take_spare()};
        while (b.units.size() < size &&
               (b.units.empty() || (b.foreseen < block_bytes_bound_ && held + b.foreseen < byte_bound_))) {
            b.units.emplace_back();
            if (!next_unit(b.units.back())) {
                b.units.pop_back();
                exhausted_ = true;
                break;
            }
            b.foreseen += row_bytes_per_input_byte * b.units.back().input_bytes;
            b.input_bytes += b.units.back().input_bytes;
        }
        units_claimed_ += b.units.size();
        return b;
    }

    // Puts b in the queue; whether to start a worker for it, and else whether to wake one.
    std::pair<bool, bool> queue_block(claimed_block& b, std::size_t& unwoken) {
        std::lock_guard lock(run_.m);
        block& s = run_.slots[claimed_ % run_.slots.size()];
        run_.held += b.foreseen;
        s.bytes = b.foreseen;
        s.input_bytes = b.input_bytes;
        s.count = b.units.size();
        s.units = std::move(b.units);
        run_.queue.push_back(claimed_++);
        // A worker more only for a backlog that the busy ones leave: units of
        // microseconds keep a few busy, and a thread too many costs its start,
        // its caches and their reading (the DSSP files again). Past the CPUs the
        // process may run on, a worker more only takes time from the others (and
        // from the calling thread, which claims their units).
        const bool start = threads_.size() < std::min(workers_, cores_) && run_.idle == 0 && run_.starting == 0 &&
                           run_.queue.size() > threads_.size();
        if (start) {
            ++run_.starting;
            return {true, false};
        }
        return {false, run_.idle > 0 && ++unwoken >= blocks_per_wakeup};
    }

    // A worker started for blocks queued that no worker waits for, when the block to
    // deliver is slow to come: slow units (seconds each), claimed faster than the workers
    // start, still spread over the workers asked for, as far as the cores go: past them a
    // thread more adds no time to compute in, and units slowed by their neighbours (a
    // lock in the C library, a loaded machine) must not start a thread each. Under run_.m.
    void start_for_backlog() {
        if (run_.queue.size() <= std::size_t{run_.idle} + run_.starting ||
            threads_.size() >= std::min(workers_, cores_))
            return;
        ++run_.starting;
        threads_.emplace_back(work_loop, std::ref(run_), static_cast<unsigned>(threads_.size()), std::cref(rows_));
    }

    // A worker woken for each block queued, as far as workers wait. Under run_.m.
    void wake_for_queue() {
        for (std::size_t k = std::min<std::size_t>(run_.queue.size(), run_.idle); k > 0; --k) run_.work_cv.notify_one();
    }

    void deliver_next() {
        block taken;
        {
            std::unique_lock lock(run_.m);
            block& s = run_.slots[run_.next_deliver % run_.slots.size()];
            if (!s.ready) wake_for_queue();
            // A block of slow units: workers for the blocks that wait behind it.
            const auto slow = slow_unit * static_cast<long>(std::max<std::size_t>(s.count, 1));
            while (!run_.next_cv.wait_for(lock, slow, [&] { return s.ready; })) start_for_backlog();
            taken = std::move(s);
            s = block{};
            ++run_.next_deliver;
            std::swap(units_run_, run_.spent_units);
        }
        std::size_t freed = 0;
        for (run_units& u : units_run_) {
            freed += u.input_bytes;
            u.units.clear();
            if (spare_.size() < run_.slots.size()) spare_.push_back(std::move(u.units));
        }
        units_run_.clear();
        if (freed) {
            std::lock_guard lock(run_.m);
            run_.held -= freed;
        }
        if (taken.out) deliver(rows_, *taken.out, unit_done_);
        if (taken.failure) std::rethrow_exception(taken.failure);
        std::lock_guard lock(run_.m);
        run_.spent[taken.worker].push_back(std::move(taken.out));
    }

    // A units vector run before, emptied, its room kept.
    std::vector<claimed_unit> take_spare() {
        if (spare_.empty()) return {};
        std::vector<claimed_unit> v = std::move(spare_.back());
        spare_.pop_back();
        return v;
    }

    void stop_and_join() {
        {
            std::lock_guard lock(run_.m);
            run_.stop = true;
        }
        run_.work_cv.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

    const claim_fn& claim_;
    const unsigned workers_;
    const unsigned cores_ = usable_cores();
    const rows_of& rows_;
    const std::function<void()>& unit_done_;
    const std::size_t byte_bound_;
    const std::size_t block_bytes_bound_;
    shared_run run_;
    std::vector<std::thread> threads_;
    std::vector<claimed_unit>* first_ = nullptr;
    std::size_t first_at_ = 0;
    std::size_t claimed_ = 0;        // blocks
    std::size_t units_claimed_ = 0;  // units in them
    bool exhausted_ = false;
    std::exception_ptr claim_failure_;
    std::vector<run_units> units_run_;
    std::vector<std::vector<claimed_unit>> spare_;
};

}  // namespace

void run_ordered(const claim_fn& claim, unsigned workers, const rows_of& rows, const std::function<void()>& unit_done,
                 std::size_t byte_bound) {
    // Two units claimed first: a run of one unit starts no thread (`voral screen FILE`).
    std::vector<claimed_unit> first;
    std::exception_ptr claim_failure;
    bool more = true;
    while (first.size() < (workers <= 1 ? 0u : 2u) && more) {
        first.emplace_back();
        try {
            more = claim(first.back());
        } catch (...) {
            claim_failure = std::current_exception();
            more = false;
        }
        if (!more) first.pop_back();
    }
    if (workers <= 1 || !more) {
        run_here(first, claim, more, rows, unit_done);
        if (claim_failure) std::rethrow_exception(claim_failure);
        return;
    }
    threaded_run(claim, workers, rows, unit_done, byte_bound).go(first);
}

}  // namespace voral::batch
