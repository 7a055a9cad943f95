/*
 * Worker threads claim indexes in rising order, run work without holding the lock, and store each
 * result in a ring of slots; the calling thread empties the ring in input order and calls deliver
 * itself. The ring, both counters and stop are shared under one mutex. next_deliver is both the
 * input waited for and the lower edge of the window, so moving it on lets waiting workers claim
 * again.
 */
#include "ordered_run.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace voral::batch {

unsigned worker_count(unsigned jobs, std::size_t count) {
    if (count <= 1) return 1;  // without asking the system for its cores
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    // Eight jobs for three inputs give three workers.
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(jobs, count)));
}

namespace {

struct slot {
    bool ready = false;
    std::optional<screen_row> row;
    std::exception_ptr failure;
};

}  // namespace

void run_ordered(std::size_t count, unsigned jobs, const work_fn& work, const deliver_fn& deliver) {
    const unsigned workers = worker_count(jobs, count);
    if (workers == 1) {  // no threads to start for one worker
        for (std::size_t i = 0; i < count; ++i) deliver(work(i, 0));
        return;
    }
    // Enough slack that a slow input does not idle the others for long, small enough
    // that the rows held stay a few kilobytes.
    const std::size_t window = 64 * static_cast<std::size_t>(workers);
    std::vector<slot> slots(window);
    std::mutex m;
    std::condition_variable done_cv;  // a slot became ready
    std::condition_variable room_cv;  // the window moved on, or the run stops
    std::size_t next_claim = 0;
    std::size_t next_deliver = 0;
    bool stop = false;

    auto worker = [&](unsigned w) {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(m);
                // With 4 workers the window is 256: while input 0 is undelivered, input 256 must
                // wait, as it would overwrite slot 0.
                room_cv.wait(lock, [&] { return stop || next_claim >= count || next_claim < next_deliver + window; });
                if (stop || next_claim >= count) return;
                i = next_claim++;
            }
            slot result;
            try {
                result.row = work(i, w);
            } catch (...) {
                result.failure = std::current_exception();
            }
            result.ready = true;
            std::lock_guard lock(m);
            slots[i % window] = std::move(result);
            // Other slots need no signal: the calling thread tests ready before it sleeps.
            if (i == next_deliver) done_cv.notify_one();
        }
    };

    std::vector<std::thread> threads;
    auto stop_and_join = [&] {
        {
            std::lock_guard lock(m);
            stop = true;
        }
        room_cv.notify_all();
        for (std::thread& t : threads) t.join();
        threads.clear();
    };
    try {
        // Inside the try, because a thread that fails to start must still leave the earlier ones
        // joined.
        for (unsigned w = 0; w < workers; ++w) threads.emplace_back(worker, w);
        for (; next_deliver < count;) {
            slot taken;
            {
                std::unique_lock lock(m);
                slot& s = slots[next_deliver % window];
                done_cv.wait(lock, [&] { return s.ready; });
                taken = std::move(s);
                // Clears ready, or the input one window later would seem finished before it ran.
                s = slot{};
                ++next_deliver;
            }
            room_cv.notify_all();
            // Raised at its turn, so the results of earlier inputs have already been delivered.
            if (taken.failure) std::rethrow_exception(taken.failure);
            deliver(std::move(taken.row));
        }
    } catch (...) {
        stop_and_join();
        throw;
    }
    stop_and_join();
}

}  // namespace voral::batch
