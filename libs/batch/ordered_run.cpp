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

// A row repeats the name of its input: as its input and code, in its reason, in the ids
// of its insertion and host, and again in each text of it. An input's bytes times this
// are what its row is foreseen to hold until it is made.
constexpr std::size_t row_bytes_per_input_byte = 8;

// Consecutive inputs that one worker runs in a go: inputs that take microseconds (lines
// of a table) would otherwise spend more on the hand-over than on their work. Jobs
// start at one input and grow with the run, so that a short run still spreads over
// every worker.
constexpr std::size_t largest_job = 64;

struct job {
    std::vector<task_fn> tasks;
    std::vector<std::optional<screen_row>> rows;
    std::vector<std::string> texts;  // the rows formatted, one text per channel
    std::exception_ptr failure;  // of the task at rows.size(): the rows before it stand
    unsigned worker = 0;         // that ran it
    bool ready = false;
    std::size_t bytes = 0;  // counted in shared_run::held: foreseen when claimed, measured once made
    std::size_t input_bytes = 0;  // of the inputs its tasks hold, counted until the tasks are freed
};

// What a thread made is freed by that thread: the tasks (and the inputs they hold) go back
// to the calling thread once run, the rows to their worker once delivered. glibc's malloc
// gives each thread its own arena, and a block freed by another thread takes that arena's
// lock from under its owner; with inputs and rows by the million, that contention cost
// more than the screening.
struct run_tasks {
    std::vector<task_fn> tasks;
    std::size_t input_bytes = 0;
};
struct spent_rows {
    std::vector<std::optional<screen_row>> rows;
    std::vector<std::string> texts;
    std::size_t bytes = 0;
};

// What the threads share. Each waits on its own condition: the workers for a job in
// the queue (one is woken per job), the calling thread for the one job it delivers
// next, so that a finished job wakes nobody but, when it is that job, the caller.
struct shared_run {
    std::mutex m;
    std::condition_variable work_cv;
    std::condition_variable next_cv;
    std::vector<job> slots;
    std::deque<std::size_t> queue;  // jobs claimed, not yet taken by a worker
    std::vector<run_tasks> spent_tasks;  // run, for the calling thread to free
    std::vector<std::vector<spent_rows>> spent;     // delivered, for worker w to free
    std::size_t next_deliver = 0;
    unsigned idle = 0;              // workers waiting for a job
    bool stop = false;
    // Bytes of the jobs claimed, of the inputs of those run and of the rows delivered,
    // until freed: a row of an input of a megabyte may be a line (an ERROR row that
    // shortens a long id), and the inputs wait for the calling thread to free them.
    std::size_t held = 0;
};

std::size_t bytes_of(const std::vector<std::optional<screen_row>>& rows, const std::vector<std::string>& texts) {
    std::size_t n = 0;
    for (const std::optional<screen_row>& r : rows)
        if (r) n += held_bytes(*r);
    for (const std::string& t : texts) n += t.size();
    return n;
}

void work_loop(shared_run& run, unsigned w, const std::vector<text_channel>& channels) {
    std::vector<spent_rows> mine;  // rows this worker made, delivered
    for (;;) {
        mine.clear();
        std::size_t i;
        std::vector<task_fn> tasks;
        {
            std::unique_lock lock(run.m);
            ++run.idle;
            run.work_cv.wait(lock, [&] { return run.stop || !run.queue.empty(); });
            --run.idle;
            if (run.stop) return;
            i = run.queue.front();
            run.queue.pop_front();
            tasks = std::move(run.slots[i % run.slots.size()].tasks);
            std::swap(mine, run.spent[w]);
            for (const spent_rows& r : mine) run.held -= r.bytes;  // freed just below
        }
        mine.clear();
        job result;
        result.rows.reserve(tasks.size());
        result.texts.resize(channels.size());
        try {
            for (task_fn& task : tasks) {
                result.rows.push_back(task(w));
                if (result.rows.back())
                    for (std::size_t c = 0; c < channels.size(); ++c)
                        channels[c].format(*result.rows.back(), result.texts[c]);
            }
        } catch (...) {
            result.failure = std::current_exception();
        }
        const std::size_t made = bytes_of(result.rows, result.texts);
        std::lock_guard lock(run.m);
        job& s = run.slots[i % run.slots.size()];
        run.held = run.held - s.bytes + made + s.input_bytes;
        s.bytes = made;
        s.rows = std::move(result.rows);
        s.texts = std::move(result.texts);
        s.failure = result.failure;
        s.worker = w;
        s.ready = true;
        run.spent_tasks.push_back({std::move(tasks), s.input_bytes});
        if (i == run.next_deliver) run.next_cv.notify_one();
    }
}

}  // namespace

void run_ordered(const claim_fn& claim, unsigned workers, const deliver_fn& deliver,
                 const std::vector<text_channel>& texts, std::size_t byte_bound) {
    if (workers <= 1) {  // no threads to start for one worker
        std::string text;
        while (std::optional<claimed_task> task = claim()) {
            std::optional<screen_row> row = task->task(0);
            if (row)
                for (const text_channel& c : texts) {
                    text.clear();
                    c.format(*row, text);
                    c.deliver_text(text);
                }
            deliver(std::move(row));
        }
        return;
    }
    shared_run run;
    // Enough slack that a slow input does not idle the others for long, small enough
    // that the rows held stay some hundred kilobytes.
    run.slots.resize(16 * static_cast<std::size_t>(workers));
    run.spent.resize(workers);
    std::vector<run_tasks> tasks_run;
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
    std::size_t claimed = 0;         // jobs
    std::size_t inputs_claimed = 0;  // inputs in them
    bool exhausted = false;
    std::exception_ptr claim_failure;
    // A job's share of the bytes, so that inputs of megabytes spread over the workers.
    const std::size_t job_bytes_bound = std::max<std::size_t>(1, byte_bound / (4 * std::size_t{workers}));
    try {
        for (;;) {
            // Claim while the window has room: the inputs stay ahead of the workers. With
            // nothing under way a job is claimed whatever the bytes held, so that the run
            // goes on (a worker frees the rows delivered to it when it takes a job).
            while (!exhausted && claimed < run.next_deliver + run.slots.size()) {
                std::size_t held;
                {
                    std::lock_guard lock(run.m);
                    held = run.held;
                }
                if (held >= byte_bound && claimed > run.next_deliver) break;
                const std::size_t size =
                    std::clamp<std::size_t>(inputs_claimed / (8 * std::size_t{workers}), 1, largest_job);
                std::vector<task_fn> tasks;
                tasks.reserve(size);
                std::size_t foreseen = 0;
                std::size_t input_bytes = 0;
                while (tasks.size() < size &&
                       (tasks.empty() || (foreseen < job_bytes_bound && held + foreseen < byte_bound))) {
                    std::optional<claimed_task> task;
                    try {
                        task = claim();
                    } catch (...) {
                        claim_failure = std::current_exception();
                    }
                    if (!task) {
                        exhausted = true;
                        break;
                    }
                    foreseen += row_bytes_per_input_byte * task->input_bytes;
                    input_bytes += task->input_bytes;
                    tasks.push_back(std::move(task->task));
                }
                if (tasks.empty()) break;
                inputs_claimed += tasks.size();
                bool start = false;
                {
                    std::lock_guard lock(run.m);
                    run.held += foreseen;
                    run.slots[claimed % run.slots.size()].bytes = foreseen;
                    run.slots[claimed % run.slots.size()].input_bytes = input_bytes;
                    run.slots[claimed % run.slots.size()].tasks = std::move(tasks);
                    run.queue.push_back(claimed++);
                    start = run.idle == 0 && threads.size() < workers;
                }
                if (start)
                    threads.emplace_back(work_loop, std::ref(run), static_cast<unsigned>(threads.size()), std::cref(texts));
                else
                    run.work_cv.notify_one();
            }
            if (run.next_deliver == claimed) break;
            job taken;
            {
                std::unique_lock lock(run.m);
                job& s = run.slots[run.next_deliver % run.slots.size()];
                run.next_cv.wait(lock, [&] { return s.ready; });
                taken = std::move(s);
                s = job{};
                ++run.next_deliver;
                std::swap(tasks_run, run.spent_tasks);
            }
            std::size_t freed = 0;
            for (const run_tasks& t : tasks_run) freed += t.input_bytes;
            tasks_run.clear();
            if (freed) {
                std::lock_guard lock(run.m);
                run.held -= freed;
            }
            for (std::size_t c = 0; c < taken.texts.size(); ++c) texts[c].deliver_text(taken.texts[c]);
            for (std::optional<screen_row>& row : taken.rows) deliver(std::move(row));
            if (taken.failure) std::rethrow_exception(taken.failure);
            std::lock_guard lock(run.m);
            run.spent[taken.worker].push_back({std::move(taken.rows), std::move(taken.texts), taken.bytes});
        }
    } catch (...) {
        stop_and_join();
        throw;
    }
    stop_and_join();
    if (claim_failure) std::rethrow_exception(claim_failure);
}

}  // namespace voral::batch
