#pragma once
// Work on many items from Python, spread over threads without the interpreter's lock.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "voral/detail/usable_cores.h"

namespace voral::python {

// The threads that n items take in blocks of block: jobs (0: one per core), but no more
// than their blocks.
inline unsigned threads_for(std::size_t n, unsigned jobs, std::size_t block) {
    if (jobs == 0) jobs = batch::usable_cores();
    return static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(n / block, 1)));
}

// Runs work(i, t) for i in [0, n) on threads t in [0, threads), a block of items at a time
// (each block on one thread); the first exception ends the run and is thrown again.
template <class F>
void parallel_for(std::size_t n, unsigned threads, std::size_t block, F work) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    const auto run = [&](unsigned t) {
        try {
            for (std::size_t at; (at = next.fetch_add(block)) < n;)
                for (std::size_t i = at; i < std::min(n, at + block); ++i) work(i, t);
        } catch (...) {
            std::lock_guard<std::mutex> hold(failure_lock);
            failure = std::current_exception();
            next = n;
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(run, t);
    run(0);
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace voral::python
