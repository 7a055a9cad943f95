// The engine's runs: sources cut into units by their kind, screened by workers, rows
// delivered in order; and the calls for one file, many files and a CathDomall file.

#include "voral/screen_batch.h"

#include <algorithm>
#include <memory>

#include "dssp_cache.h"
#include "reasons.h"
#include "ordered_run.h"
#include "shard.h"
#include "voral/input.h"
#include "voral/input_kinds.h"

namespace voral {

void single_residue_watch::add(const screen_row& row) {
    if (rows_++ >= rows_looked_at || row.error() || row.reason == batch::no_domain()) return;
    ++with_domains_;
    other_ = other_ || !row.single_residue_domains;
}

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
    const std::string& path() const { return sources_[at_].path; }

    bool next(input_unit& unit, const input_kind*& kind) {
        while (at_ < sources_.size()) {
            if (!opened_[at_]) opened_[at_] = sources_[at_].kind->open(sources_[at_].path, options_);
            if (std::optional<input_unit> u = opened_[at_]->next()) {
                unit = std::move(*u);
                kind = sources_[at_].kind;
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

}  // namespace

std::vector<numbering_lookup> numbering_lookups(const screen_options& options, unsigned count) {
    // One place for all (VORALDIR and the directories file read once); a cache each.
    auto place = std::make_shared<const dssp_place>(settle_dssp_place(options));
    std::vector<numbering_lookup> out;
    for (unsigned w = 0; w < count; ++w) {
        auto cache = std::make_shared<dssp_cache>(options.numbering.cache_proteins, options.numbering.cache_bytes);
        out.push_back([place, cache](const std::string& code) -> const dssp_numbering& {
            return cache->get(code, [&place](const std::string& c) { return load_dssp(c, *place); });
        });
    }
    return out;
}

namespace {

void run_sources(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
                 const text_rows* text, const row_sink& sink, const progress_fn& progress) {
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
    const unsigned workers = worker_count(jobs, sharded || counted ? std::max<std::size_t>(in_run, 1) : 0);
    const std::vector<numbering_lookup> lookups = numbering_lookups(options, workers);

    std::vector<text_channel> channels;
    if (text && text->format) channels.push_back({text->format, text->write});
    if (text && text->second_format) channels.push_back({text->second_format, text->second_write});

    std::size_t index = 0;  // of the next unit in the whole of the sources
    std::size_t done = 0;
    run_ordered(
        [&]() -> std::optional<claimed_task> {
            input_unit unit;
            const input_kind* kind = nullptr;
            std::size_t place = 0;
            for (;;) {
                if (sharded && index >= part.end) return std::nullopt;
                if (!units.next(unit, kind)) return std::nullopt;
                place = index++;
                if (!sharded || place >= part.begin) break;
            }
            const std::string* source = options.output.source_column ? &units.path() : nullptr;
            // A unit's text is what its row repeats: a table chain's id, a file's path.
            const std::size_t bytes = unit.text.size();
            return claimed_task(task_fn([&, kind, place, source, u = std::move(unit)](unsigned w) mutable {
                                    std::optional<screen_row> row = kind->screen(std::move(u), lookups[w], options);
                                    if (row) row->place = place;
                                    if (row && source) row->source = *source;
                                    return row;
                                }),
                                bytes);
        },
        workers,
        [&](std::optional<screen_row>&& row) {
            if (row) sink(std::move(*row));
            if (progress) progress(++done, in_run);
        },
        channels);
}

}  // namespace

void screen_sources(const std::vector<input_source>& sources, const screen_options& options,
                    unsigned jobs, const row_sink& sink, const progress_fn& progress) {
    run_sources(sources, options, jobs, nullptr, sink, progress);
}

void screen_sources(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
                    const text_rows& text, const row_sink& sink, const progress_fn& progress) {
    run_sources(sources, options, jobs, &text, sink, progress);
}

namespace {

std::vector<input_source> sources_of(const input_kind& kind, const std::vector<std::string>& paths) {
    std::vector<input_source> sources;
    sources.reserve(paths.size());
    for (const std::string& p : paths) sources.push_back({&kind, p});
    return sources;
}

std::vector<screen_row> collect(const std::vector<input_source>& sources, const screen_options& options,
                                unsigned jobs, const std::function<void(std::size_t)>& progress) {
    std::vector<screen_row> rows;
    progress_fn p;
    if (progress) p = [&](std::size_t done, std::size_t) { progress(done); };
    screen_sources(sources, options, jobs, [&](screen_row&& row) { rows.push_back(std::move(row)); }, p);
    return rows;
}

}  // namespace

std::size_t held_bytes(const screen_row& row) {
    std::size_t n = sizeof(screen_row) + row.input.size() + row.code.size() + row.reason.size() +
                    row.insertion.size() + row.host.size() + row.source.size();
    if (const domain_map* m = row.map.get()) {
        n += sizeof(domain_map) + m->segments.size() * sizeof(map_segment) + m->numbering_path.size() +
             m->structure_path.size();
        for (const std::string& d : m->domains) n += sizeof(std::string) + d.size();
        if (m->numbering && m->numbering.use_count() == 1) n += m->numbering->size() * sizeof(brookn);
    }
    return n;
}

screen_row screen_file(const std::string& path, const screen_options& options) {
    return *domain_file_kind().screen(input_unit{path, 0, {}, {}}, numbering_lookups(options, 1)[0], options);
}

void screen_many(const std::vector<std::string>& paths, const screen_options& options,
                 unsigned jobs, const row_sink& sink, const progress_fn& progress) {
    screen_sources(sources_of(domain_file_kind(), paths), options, jobs, sink, progress);
}

std::vector<screen_row> screen_many(const std::vector<std::string>& paths,
                                    const screen_options& options, unsigned jobs,
                                    const std::function<void(std::size_t)>& progress) {
    return collect(sources_of(domain_file_kind(), paths), options, jobs, progress);
}

void screen_cath_domall(const std::string& path, const screen_options& options, unsigned jobs,
                        const row_sink& sink, const progress_fn& progress) {
    screen_sources({{input_kind_named("cath-domall"), path}}, options, jobs, sink, progress);
}

std::vector<screen_row> screen_cath_domall(const std::string& path, const screen_options& options,
                                           unsigned jobs,
                                           const std::function<void(std::size_t)>& progress) {
    return collect({{input_kind_named("cath-domall"), path}}, options, jobs, progress);
}

}  // namespace voral
