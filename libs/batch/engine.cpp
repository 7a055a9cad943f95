// The engine's runs over sources: units cut by their kind on the calling thread, a shard
// of them chosen, counted when a shard or progress needs it, run by ordered_run.

#include "voral/engine.h"

#include <algorithm>
#include <memory>

#include "ordered_run.h"
#include "shard.h"
#include "unit_readers.h"

namespace voral::engine {

using namespace batch;

namespace {

// Standard input read whole into units: it cannot be read twice, once to count.
class held_units : public unit_reader {
public:
    explicit held_units(std::unique_ptr<unit_reader> from) {
        while (std::optional<input_unit> u = from->next()) units_.push_back(std::move(*u));
    }
    std::optional<input_unit> next() override {
        if (at_ == units_.size()) return std::nullopt;
        return std::move(units_[at_++]);
    }
    std::size_t size() const { return units_.size(); }

private:
    std::vector<input_unit> units_;
    std::size_t at_ = 0;
};

// The units of the sources, one after another, with the kind of each. A source with a
// reader opened beforehand (held standard input) is read through it.
class unit_stream {
public:
    unit_stream(const std::vector<input_source>& sources, const screen_options& options,
                std::vector<std::unique_ptr<unit_reader>> opened)
        : sources_(sources), options_(options), opened_(std::move(opened)) {}

    // The source of the unit next() gave last.
    const input_source& source() const { return sources_[at_]; }

    bool next(input_unit& unit) {
        while (at_ < sources_.size()) {
            if (!opened_[at_]) opened_[at_] = sources_[at_].kind->open(sources_[at_].path, options_);
            if (std::optional<input_unit> u = opened_[at_]->next()) {
                unit = std::move(*u);
                return true;
            }
            opened_[at_++].reset();
        }
        return false;
    }

private:
    const std::vector<input_source>& sources_;
    const screen_options& options_;
    std::vector<std::unique_ptr<unit_reader>> opened_;
    std::size_t at_ = 0;
};

std::size_t count_units(const input_source& source, const screen_options& options) {
    std::unique_ptr<unit_reader> reader = source.kind->open(source.path, options);
    std::size_t n = 0;
    while (reader->next()) ++n;
    return n;
}

// The units of the run when known without reading a source: a domain file is one.
std::size_t units_known(const std::vector<input_source>& sources) {
    for (const input_source& s : sources)
        if (s.kind != &domain_file_kind()) return 0;
    return sources.size();
}

}  // namespace

unsigned workers_for(const std::vector<input_source>& sources, const screen_options&, unsigned jobs) {
    return worker_count(jobs, units_known(sources));
}

namespace detail {

void run_units(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
               const rows_of& rows, const progress_fn& progress) {
    const bool sharded = options.shards > 1;
    shard_slice(0, options.shard, options.shards);  // throws for a shard that does not exist, before any reading
    // Counted only when a shard or a progress line needs the total. Standard input
    // cannot be read twice: a shard of it is held in memory, a progress line goes
    // without its total.
    std::size_t total = 0;
    bool counted = sharded || progress;
    std::vector<std::unique_ptr<unit_reader>> opened(sources.size());
    for (std::size_t i = 0; i < sources.size() && counted; ++i) {
        const input_source& s = sources[i];
        if (s.path != "-") {
            total += count_units(s, options);
        } else if (sharded) {
            auto held = std::make_unique<held_units>(s.kind->open(s.path, options));
            total += held->size();
            opened[i] = std::move(held);
        } else {
            counted = false;
        }
    }
    const slice part = sharded ? shard_slice(total, options.shard, options.shards) : slice{0, 0};
    const std::size_t in_run = sharded ? part.size() : counted ? total : 0;
    unit_stream units(sources, options, std::move(opened));

    // An empty shard still runs (no rows): one worker, which starts no thread.
    const std::size_t known = sharded || counted ? std::max<std::size_t>(in_run, 1) : units_known(sources);
    const unsigned workers = worker_count(jobs, known);

    std::size_t index = 0;  // of the next unit in the whole of the sources
    std::size_t done = 0;
    run_ordered(
        [&](claimed_unit& next) {
            for (;;) {
                if (sharded && index >= part.end) return false;
                if (!units.next(next.unit)) return false;
                next.at.place = index++;
                if (!sharded || next.at.place >= part.begin) break;
            }
            next.at.kind = units.source().kind;
            next.at.source = &units.source().path;
            // A unit's text is what its rows repeat: a table chain's id, a file's path.
            next.input_bytes = next.unit.text.size();
            return true;
        },
        workers, rows,
        [&] {
            if (progress) progress(++done, in_run);
        });
}

}  // namespace detail

}  // namespace voral::engine
