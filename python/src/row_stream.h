#pragma once
// Rows of a run made by a thread of its own and handed over in order through a bounded
// queue, so that Python takes them one by one while the run's source streams: the
// iterators of voral.screen_choppings and voral.measure.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "bindings.h"

namespace voral::python {

template <class Row>
class row_stream {
public:
    using sink = std::function<void(Row&&)>;
    // run makes the rows, each to the sink it is given, on the stream's thread; record
    // makes a row's Python object. held tells the bytes a row holds.
    row_stream(std::function<void(const sink&)> run, py::object (*record)(const Row&), std::size_t (*held)(const Row&))
        : record_(record), held_(held) {
        worker_ = std::thread([this, run = std::move(run)] { go(run); });
    }
    ~row_stream() { close(); }
    row_stream(const row_stream&) = delete;
    row_stream& operator=(const row_stream&) = delete;

    // The rows not yet queued are not wanted: the run ends at its next row. From any thread.
    void cancel() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

    // Cancels and waits for the run to end. Without the interpreter's lock: a source that
    // Python code feeds through a pipe (a file object) may need it to reach its end.
    void close() {
        cancel();
        if (!worker_.joinable()) return;
        if (PyGILState_Check()) {
            py::gil_scoped_release unlocked;
            worker_.join();
        } else {
            worker_.join();
        }
        rows_.clear();  // the run has ended: no other thread touches them
    }

    // The next row, waiting without the interpreter's lock; StopIteration at the end.
    py::object next() {
        std::optional<Row> row;
        std::exception_ptr failure;
        {
            py::gil_scoped_release unlocked;
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return !rows_.empty() || ended_; });
            if (!rows_.empty()) {
                rows_bytes_ -= row_bytes_.front();
                row_bytes_.pop_front();
                row = std::move(rows_.front());
                rows_.pop_front();
            } else {
                failure = std::exchange(failure_, nullptr);
            }
        }
        changed_.notify_all();
        if (row) return record_(*row);
        if (failure) std::rethrow_exception(failure);
        throw py::stop_iteration();
    }

private:
    struct stop_run {};
    // Rows waiting for Python: at most window of them, and while they hold less than
    // window_bytes (a row repeats its chain's id, and an id may be of megabytes).
    static constexpr std::size_t window = 4096;
    static constexpr std::size_t window_bytes = 4u << 20;

    void go(const std::function<void(const sink&)>& run) {
        try {
            run([this](Row&& r) {
                std::unique_lock<std::mutex> hold(lock_);
                changed_.wait(hold, [this] {
                    return (rows_.size() < window && (rows_bytes_ < window_bytes || rows_.empty())) || stopped_;
                });
                if (stopped_) throw stop_run{};
                row_bytes_.push_back(held_(r));
                rows_bytes_ += row_bytes_.back();
                rows_.push_back(std::move(r));
                hold.unlock();
                changed_.notify_all();
            });
        } catch (const stop_run&) {
        } catch (...) {
            std::lock_guard<std::mutex> hold(lock_);
            failure_ = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            ended_ = true;
        }
        changed_.notify_all();
    }

    py::object (*record_)(const Row&);
    std::size_t (*held_)(const Row&);
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Row> rows_;
    std::deque<std::size_t> row_bytes_;  // each row's, as counted when it came
    std::size_t rows_bytes_ = 0;
    std::exception_ptr failure_;
    bool ended_ = false;
    bool stopped_ = false;
    std::thread worker_;
};

}  // namespace voral::python
