#pragma once
// The batch engine for results of any row type. The sources of a run (voral/input_kinds.h)
// are cut into units on the calling thread; worker threads turn each unit into zero or
// more rows of the caller's type; the rows come back to the calling thread in input order
// (a unit's rows in the order it made them), each to the caller's sink, after the text the
// caller's channels made of them on the workers. What waits in memory is bounded by units
// and by bytes; a shard, progress, and a source that cannot be read behave as in
// screen_sources, which is this engine with screen_row as its row.
//
// How a caller uses it:
//
//     engine::run<domain_row> run;
//     run.work = [&](input_unit&& unit, const engine::unit_context& at, std::vector<domain_row>& out) {
//         for (...) out.push_back(row_of(unit, at));   // on a worker: zero or more rows
//     };
//     run.bytes = [](const domain_row& r) { return sizeof r + r.id.size(); };  // optional
//     run.channels.push_back({[](const domain_row& r, std::string& text) { text += ...; },  // worker
//                             [&](std::string& text) { fwrite(text...); }});            // caller
//     run.sink = [&](domain_row&& r) { ... };          // calling thread, input order
//     engine::run_units(sources, options, jobs, run, progress);
//
// Every function of a run is called through a reference: nothing is built per unit.
// work runs on several workers at once: what it shares must be safe to share, and what
// it keeps per worker it finds by at.worker (0..workers-1, engine::workers_for tells how
// many). A throw from work, a format, a write or the sink stops the run and comes out of
// run_units (a read_error from a source after the rows of the units before it).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "voral/input_kinds.h"

namespace voral::engine {

// Where a unit stands: the worker running it, its place among all the run's units (from
// 0, counted over every shard), its kind and the source it came from.
struct unit_context {
    unsigned worker = 0;
    std::size_t place = 0;
    const input_kind* kind = nullptr;
    const std::string* source = nullptr;
};

// A text made of every row: format appends a row's text on the worker that made the row;
// write gets, on the calling thread and in input order, the text of a run of rows before
// the sink gets those rows (the channels in their order).
template <class Row>
struct channel {
    std::function<void(const Row& row, std::string& text)> format;
    std::function<void(std::string& text)> write;
    // When given, what each worker formats with in place of format, made once for that
    // worker: a format that keeps something from row to row (a cache, a room to write
    // in) keeps it there, for one thread at a time.
    std::function<std::function<void(const Row& row, std::string& text)>()> format_for_worker = {};
};

template <class Row>
struct run {
    std::function<void(input_unit&& unit, const unit_context& at, std::vector<Row>& out)> work;
    std::vector<channel<Row>> channels;
    std::function<void(Row&& row)> sink;
    // The bytes a row holds, against the bound on what waits; sizeof(Row) when not given.
    std::function<std::size_t(const Row& row)> bytes = {};
};

// The number of workers a run of jobs (0: the cores) over sources starts at most, for a
// caller that keeps state per worker: never more than the units when they are known.
unsigned workers_for(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs);

namespace detail {

// What one worker keeps for the whole run: the formats of the channels it runs.
class worker_state {
public:
    virtual ~worker_state() = default;
};

// The rows of a block of units as the untyped core holds them. One is made per worker
// and per job slot; a worker fills it, the calling thread delivers it, and it goes back
// to the worker that filled it to be emptied there.
class results {
public:
    virtual ~results() = default;
    // Runs a unit on the calling worker, appending its rows and their texts (one text
    // per channel) made with the worker's state; a unit that throws leaves no row.
    // Returns the rows added.
    virtual std::size_t add(input_unit&& unit, const unit_context& at, worker_state& state,
                            std::vector<std::string>& texts) = 0;
    virtual std::size_t bytes(std::size_t from, std::size_t to) const = 0;
    // Rows [from, to) to the sink, in order.
    virtual void deliver(std::size_t from, std::size_t to) = 0;
    virtual void clear() = 0;
};

// What the core knows of a run: how to make a block's results and write a channel's text.
class rows_of {
public:
    virtual ~rows_of() = default;
    virtual std::unique_ptr<results> make() const = 0;
    virtual std::unique_ptr<worker_state> state() const = 0;  // for a worker, made on it
    virtual std::size_t channels() const = 0;
    virtual void write(std::size_t channel, std::string& text) const = 0;
};

template <class Row>
struct typed_state final : worker_state {
    std::vector<std::function<void(const Row& row, std::string& text)>> formats;
};

template <class Row>
class typed_results final : public results {
public:
    explicit typed_results(const run<Row>& r) : run_(r) {}
    std::size_t add(input_unit&& unit, const unit_context& at, worker_state& state,
                    std::vector<std::string>& texts) override {
        const std::size_t from = rows_.size();
        try {
            run_.work(std::move(unit), at, rows_);
        } catch (...) {
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from), rows_.end());
            throw;
        }
        const auto& formats = static_cast<typed_state<Row>&>(state).formats;
        text_sizes_.resize(formats.size());
        for (std::size_t c = 0; c < formats.size(); ++c) text_sizes_[c] = texts[c].size();
        try {
            for (std::size_t c = 0; c < formats.size(); ++c)
                for (std::size_t k = from; k < rows_.size(); ++k) formats[c](rows_[k], texts[c]);
        } catch (...) {  // neither the unit's rows nor their texts
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from), rows_.end());
            for (std::size_t c = 0; c < formats.size(); ++c) texts[c].resize(text_sizes_[c]);
            throw;
        }
        return rows_.size() - from;
    }
    std::size_t bytes(std::size_t from, std::size_t to) const override {
        if (!run_.bytes) return (to - from) * sizeof(Row);
        std::size_t n = 0;
        for (std::size_t k = from; k < to; ++k) n += run_.bytes(rows_[k]);
        return n;
    }
    void deliver(std::size_t from, std::size_t to) override {
        for (std::size_t k = from; k < to; ++k) run_.sink(std::move(rows_[k]));
    }
    void clear() override { rows_.clear(); }

private:
    const run<Row>& run_;
    std::vector<Row> rows_;
    std::vector<std::size_t> text_sizes_;  // before the unit's texts, kept from unit to unit
};

template <class Row>
class typed_rows final : public rows_of {
public:
    explicit typed_rows(const run<Row>& r) : run_(r) {}
    std::unique_ptr<results> make() const override { return std::make_unique<typed_results<Row>>(run_); }
    std::unique_ptr<worker_state> state() const override {
        auto s = std::make_unique<typed_state<Row>>();
        for (const channel<Row>& c : run_.channels)
            s->formats.push_back(c.format_for_worker ? c.format_for_worker() : c.format);
        return s;
    }
    std::size_t channels() const override { return run_.channels.size(); }
    void write(std::size_t channel, std::string& text) const override { run_.channels[channel].write(text); }

private:
    const run<Row>& run_;
};

void run_units(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
               const rows_of& rows, const progress_fn& progress);

}  // namespace detail

// Runs the units of sources with jobs workers (0: the CPUs the process may run on); progress gets
// (units done, units in the run or 0 when not counted), as screen_sources says.
template <class Row>
void run_units(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
               const run<Row>& r, const progress_fn& progress = {}) {
    detail::run_units(sources, options, jobs, detail::typed_rows<Row>(r), progress);
}

}  // namespace voral::engine
