#include "ordered_run.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace voral::batch {

unsigned worker_count(unsigned jobs, std::size_t count) {
    if (count == 1) return 1;  // without asking the system for its cores
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    if (count == 0) return jobs;
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(jobs, count)));
}

namespace {

struct slot {
    task_fn task;
    bool ready = false;
    std::optional<screen_row> row;
    std::exception_ptr failure;
};

// What the threads share. Each waits on its own condition: the workers for a task in
// the queue (one is woken per task), the calling thread for the one row it delivers
// next, so that a finished row wakes nobody but, when it is that row, the caller.
struct shared_run {
    std::mutex m;
    std::condition_variable work_cv;
    std::condition_variable next_cv;
    std::vector<slot> slots;
    std::deque<std::size_t> queue;  // inputs claimed, not yet taken by a worker
    std::size_t next_deliver = 0;
    unsigned idle = 0;              // workers waiting for a task
    bool stop = false;
};

void work_loop(shared_run& run, unsigned w) {
    for (;;) {
        std::size_t i;
        task_fn task;
        {
            std::unique_lock lock(run.m);
            ++run.idle;
            run.work_cv.wait(lock, [&] { return run.stop || !run.queue.empty(); });
            --run.idle;
            if (run.stop) return;
            i = run.queue.front();
            run.queue.pop_front();
            task = std::move(run.slots[i % run.slots.size()].task);
        }
        slot result;
        try {
            result.row = task(w);
        } catch (...) {
            result.failure = std::current_exception();
        }
        std::lock_guard lock(run.m);
        slot& s = run.slots[i % run.slots.size()];
        s.row = std::move(result.row);
        s.failure = result.failure;
        s.ready = true;
        if (i == run.next_deliver) run.next_cv.notify_one();
    }
}

}  // namespace

void run_ordered(const claim_fn& claim, unsigned workers, const deliver_fn& deliver) {
    if (workers <= 1) {  // no threads to start for one worker
        while (std::optional<task_fn> task = claim()) deliver((*task)(0));
        return;
    }
    shared_run run;
    // Enough slack that a slow input does not idle the others for long, small enough
    // that the rows held stay a few kilobytes.
    run.slots.resize(64 * static_cast<std::size_t>(workers));
    std::vector<std::thread> threads;
    const auto stop_and_join = [&] {
        {
            std::lock_guard lock(run.m);
            run.stop = true;
        }
        run.work_cv.notify_all();
        for (std::thread& t : threads) t.join();
        threads.clear();
    };
    std::size_t claimed = 0;
    bool exhausted = false;
    std::exception_ptr claim_failure;
    try {
        for (;;) {
            // Claim while the window has room: the inputs stay ahead of the workers.
            while (!exhausted && claimed < run.next_deliver + run.slots.size()) {
                std::optional<task_fn> task;
                try {
                    task = claim();
                } catch (...) {
                    claim_failure = std::current_exception();
                }
                if (!task) {
                    exhausted = true;
                    break;
                }
                bool start = false;
                {
                    std::lock_guard lock(run.m);
                    run.slots[claimed % run.slots.size()].task = std::move(*task);
                    run.queue.push_back(claimed++);
                    start = run.idle == 0 && threads.size() < workers;
                }
                if (start)
                    threads.emplace_back(work_loop, std::ref(run), static_cast<unsigned>(threads.size()));
                else
                    run.work_cv.notify_one();
            }
            if (run.next_deliver == claimed) break;
            slot taken;
            {
                std::unique_lock lock(run.m);
                slot& s = run.slots[run.next_deliver % run.slots.size()];
                run.next_cv.wait(lock, [&] { return s.ready; });
                taken = std::move(s);
                s = slot{};
                ++run.next_deliver;
            }
            if (taken.failure) std::rethrow_exception(taken.failure);
            deliver(std::move(taken.row));
        }
    } catch (...) {
        stop_and_join();
        throw;
    }
    stop_and_join();
    if (claim_failure) std::rethrow_exception(claim_failure);
}

}  // namespace voral::batch
