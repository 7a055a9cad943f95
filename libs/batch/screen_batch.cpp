// Screening on the engine (voral/engine.h): each unit to its kind's screen, one row or
// none; and the calls for one file, many files and a CathDomall file.

#include "voral/screen_batch.h"

#include <algorithm>
#include <memory>

#include "dssp_cache.h"
#include "reasons.h"
#include "row_map.h"
#include "sequential_numbering.h"
#include "voral/engine.h"
#include "voral/input.h"
#include "voral/input_kinds.h"

namespace voral {

// The row counter moves on for every row, errors and rows without domains included, because it is
// the first test made. Past rows_looked_at nothing more is recorded. other_ stays set once one row
// with domains is not of single-residue domains.
void single_residue_watch::add(const screen_row& row) {
    if (rows_++ >= rows_looked_at || row.error() || row.reason == batch::no_domain()) return;
    ++with_domains_;
    other_ = other_ || !row.single_residue_domains;
}

using namespace batch;

std::vector<numbering_lookup> numbering_lookups(const screen_options& options, unsigned count) {
    // One place for all (VORALDIR and the directories file read once); a cache each. The
    // records of sequential numberings (a table of a thousand places) only where there are
    // such numberings: a run over one file touches little else.
    auto place = std::make_shared<const dssp_place>(settle_dssp_place(options));
    // One set of records for all workers, or null when the numbering is not sequential.
    auto sequential =
        options.numbering.kind == numbering_kind::sequential ? std::make_shared<sequential_records>() : nullptr;
    std::vector<numbering_lookup> out;
    for (unsigned w = 0; w < count; ++w) {
        auto cache = std::make_shared<dssp_cache>(options.numbering.cache_proteins, options.numbering.cache_bytes);
        // place and cache are captured by value as shared pointers, so they live as long as any
        // copy of the lookup. Copies share one cache, so a copy does not make a lookup fit for a
        // second worker.
        numbering_lookup lookup([place, cache](const std::string& code) -> const dssp_numbering& {
            return cache->get(code, [&place](const std::string& c) { return load_dssp(c, *place); });
        });
        // One for each lookup, since recent_numberings is for one thread at a time.
        lookup.recent = std::make_shared<recent_numberings>();
        lookup.sequential = sequential;
        out.push_back(std::move(lookup));
    }
    return out;
}

namespace {

void run_sources(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
                 const std::vector<engine::channel<screen_row>>& channels, const row_sink& sink,
                 const progress_fn& progress) {
    // Sized from the same sources, options and jobs that run_units gets below, so that at.worker
    // always has a lookup of its own. The lookups are a local that the work function refers to,
    // and so must last until run_units returns.
    const std::vector<numbering_lookup> lookups =
        numbering_lookups(options, engine::workers_for(sources, options, jobs));
    engine::run<screen_row> run;
    run.work = [&](input_unit&& unit, const engine::unit_context& at, std::vector<screen_row>& out) {
        // out may already hold rows of earlier units. If it holds three and this unit adds one,
        // only out[3] gets this source; a unit that adds none changes nothing.
        const std::size_t from = out.size();
        at.kind->screen(std::move(unit), at.place, lookups[at.worker], options, out);
        if (options.output.source_column)
            for (std::size_t k = from; k < out.size(); ++k) out[k].source = *at.source;
    };
    run.channels = channels;
    run.sink = sink;
    // Gives the engine each row's approximate memory, map included.
    run.bytes = [](const screen_row& row) { return held_bytes(row); };
    engine::run_units(sources, options, jobs, run, progress);
}

}  // namespace

void screen_sources(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
                    const row_sink& sink, const progress_fn& progress) {
    run_sources(sources, options, jobs, {}, sink, progress);
}

void screen_sources(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
                    const std::vector<engine::channel<screen_row>>& channels, const row_sink& sink,
                    const progress_fn& progress) {
    run_sources(sources, options, jobs, channels, sink, progress);
}

namespace {

std::vector<input_source> sources_of(const input_kind& kind, const std::vector<std::string>& paths) {
    std::vector<input_source> sources;
    sources.reserve(paths.size());
    // A source keeps the address of kind, not a copy, so kind must outlive the run.
    for (const std::string& p : paths) sources.push_back({&kind, p});
    return sources;
}

std::vector<screen_row> collect(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
                                const std::function<void(std::size_t)>& progress) {
    std::vector<screen_row> rows;
    progress_fn p;
    // The wrapper drops the second argument. It is made only for a progress that can be called:
    // wrapped unconditionally, an empty one would throw at its first call, while an empty p can be
    // tested for.
    if (progress) p = [&](std::size_t done, std::size_t) { progress(done); };
    // push_back takes no lock, so this relies on the sink being called by one thread at a time.
    screen_sources(
        sources, options, jobs, [&](screen_row&& row) { rows.push_back(std::move(row)); }, p);
    return rows;
}

}  // namespace

std::size_t held_bytes(const screen_row& row) {
    // An estimate: it adds the lengths of the strings, not their capacities, to the size of the
    // row itself.
    std::size_t n = sizeof(screen_row) + row.input.size() + row.code.size() + row.reason.size() + row.insertion.size() +
                    row.host.size() + row.source.size();
    if (const domain_map* m = row.map.get()) {
        n += sizeof(domain_map) + m->segments.size() * sizeof(map_segment) + m->numbering_path.size() +
             m->structure_path.size();
        for (const std::string& d : m->domains) n += sizeof(std::string) + d.size();
        // The numbering counts only when this map is its sole owner. A record shared through
        // recent_numberings would otherwise be added again for each row: ten rows on one numbering
        // of 300 records would count 3,000.
        if (m->numbering && m->numbering.use_count() == 1) n += m->numbering->size() * sizeof(brookn);
    }
    return n;
}

screen_row screen_file(const std::string& path, const screen_options& options) {
    std::vector<screen_row> rows;
    // Calls the kind's screen directly, without the engine, as worker 0. The lookup is a temporary
    // that lasts to the end of this statement, so no numbering is kept from one call to the next.
    domain_file_kind().screen(input_unit{path, 0, {}, {}}, 0, numbering_lookups(options, 1)[0], options, rows);
    // Needs the screen to have added a row: front() on an empty vector is undefined.
    return std::move(rows.front());
}

void screen_many(const std::vector<std::string>& paths, const screen_options& options, unsigned jobs,
                 const row_sink& sink, const progress_fn& progress) {
    screen_sources(sources_of(domain_file_kind(), paths), options, jobs, sink, progress);
}

std::vector<screen_row> screen_many(const std::vector<std::string>& paths, const screen_options& options, unsigned jobs,
                                    const std::function<void(std::size_t)>& progress) {
    return collect(sources_of(domain_file_kind(), paths), options, jobs, progress);
}

void screen_cath_domall(const std::string& path, const screen_options& options, unsigned jobs, const row_sink& sink,
                        const progress_fn& progress) {
    // The whole file goes in as a single source, and its rows reach the sink by the same path as
    // those of many files.
    screen_sources({{&cath_domall_kind(), path}}, options, jobs, sink, progress);
}

std::vector<screen_row> screen_cath_domall(const std::string& path, const screen_options& options, unsigned jobs,
                                           const std::function<void(std::size_t)>& progress) {
    return collect({{&cath_domall_kind(), path}}, options, jobs, progress);
}

}  // namespace voral
