// The public face of the batch engine: one file, many files, a CathDomall file.

#include "voral/screen_batch.h"

#include <string_view>

#include "dssp_cache.h"
#include "ordered_run.h"
#include "screen_one.h"
#include "shard.h"
#include "voral/cath_domall.h"
#include "voral/input.h"

namespace voral {

using namespace batch;

namespace {

// Per-worker DSSP caches over one run's place: worker w only ever touches caches[w].
struct dssp_store {
    dssp_place place;
    std::vector<dssp_cache> caches;

    dssp_store(const screen_options& o, unsigned workers)
        : place(settle_dssp_place(o)), caches(workers, dssp_cache(o.cache_proteins, o.cache_bytes)) {}

    numbering_lookup lookup(unsigned w) {
        return [this, w](const std::string& code) -> const dssp_numbering& {
            return caches[w].get(code, [this](const std::string& c) { return load_dssp(c, place); });
        };
    }
};

// Runs work over the slice of total inputs that options choose, rows to sink.
void run_slice(std::size_t total, const screen_options& options, unsigned jobs,
               const std::function<std::optional<screen_row>(std::size_t, const numbering_lookup&)>& work,
               const row_sink& sink, const progress_fn& progress) {
    const slice s = shard_slice(total, options.shard, options.shards);
    const unsigned workers = worker_count(jobs, s.size());
    dssp_store store(options, workers);
    std::vector<numbering_lookup> lookups;
    for (unsigned w = 0; w < workers; ++w) lookups.push_back(store.lookup(w));
    std::size_t done = 0;
    run_ordered(
        s.size(), workers,
        [&](std::size_t i, unsigned w) { return work(s.begin + i, lookups[w]); },
        [&](std::optional<screen_row>&& row) {
            if (row) sink(std::move(*row));
            if (progress) progress(++done, s.size());
        });
}

std::vector<screen_row> collect(const std::function<void(const row_sink&, const progress_fn&)>& run,
                                const std::function<void(std::size_t)>& progress) {
    std::vector<screen_row> rows;
    progress_fn p;
    if (progress) p = [&](std::size_t done, std::size_t) { progress(done); };
    run([&](screen_row&& row) { rows.push_back(std::move(row)); }, p);
    return rows;
}

// The lines of text, without their line feeds; a last line without one counts.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        lines.push_back(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    return lines;
}

}  // namespace

screen_row screen_file(const std::string& path, const screen_options& options) {
    dssp_store store(options, 1);
    return screen_path(path, store.lookup(0), options);
}

void screen_many(const std::vector<std::string>& paths, const screen_options& options,
                 unsigned jobs, const row_sink& sink, const progress_fn& progress) {
    run_slice(
        paths.size(), options, jobs,
        [&](std::size_t i, const numbering_lookup& lookup) -> std::optional<screen_row> {
            return screen_path(paths[i], lookup, options);
        },
        sink, progress);
}

std::vector<screen_row> screen_many(const std::vector<std::string>& paths,
                                    const screen_options& options, unsigned jobs,
                                    const std::function<void(std::size_t)>& progress) {
    return collect([&](const row_sink& sink, const progress_fn& p) { screen_many(paths, options, jobs, sink, p); },
                   progress);
}

void screen_cath_domall(const std::string& path, const screen_options& options, unsigned jobs,
                        const row_sink& sink, const progress_fn& progress) {
    const std::string text = read_input(path);
    // Chains are parsed line by line in the workers: a whole CATH release parsed at
    // once would hold hundreds of thousands of domain records.
    const std::vector<std::string_view> lines = lines_of(text);
    run_slice(
        lines.size(), options, jobs,
        [&](std::size_t i, const numbering_lookup& lookup) -> std::optional<screen_row> {
            std::optional<cath_chain> chain = read_cath_line(lines[i], static_cast<int>(i + 1));
            if (!chain) return std::nullopt;  // a comment or blank line
            return screen_chain(std::move(*chain), lookup, options);
        },
        sink, progress);
}

std::vector<screen_row> screen_cath_domall(const std::string& path, const screen_options& options,
                                           unsigned jobs,
                                           const std::function<void(std::size_t)>& progress) {
    return collect(
        [&](const row_sink& sink, const progress_fn& p) { screen_cath_domall(path, options, jobs, sink, p); },
        progress);
}

}  // namespace voral
