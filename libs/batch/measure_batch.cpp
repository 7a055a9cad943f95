// Measuring every unit of a run's sources on the engine, rows in input order.

#include "voral/measure_batch.h"

namespace voral {

// Runs measure_unit over each unit of the sources by filling in an engine run and handing it to
// run_units.
void measure_sources(const std::vector<input_source>& sources, const measure_options& options, unsigned jobs,
                     const std::vector<engine::channel<measure_row>>& channels, const measure_sink& sink,
                     const progress_fn& progress) {
    engine::run<measure_row> run;
    run.work = [&options](input_unit&& unit, const engine::unit_context& at, std::vector<measure_row>& out) {
        for (measure_row& row : measure_unit(*at.kind, std::move(unit), options, at.place)) {
            // measure_unit leaves row.source unset, so without the column held_bytes counts no
            // path.
            if (options.screen.output.source_column) row.source = *at.source;
            out.push_back(std::move(row));
        }
    };
    run.channels = channels;
    // An empty sink becomes one that drops its rows, so run.sink can be called either way.
    run.sink = sink ? sink : measure_sink([](measure_row&&) {});
    run.bytes = [](const measure_row& row) { return held_bytes(row); };
    engine::run_units(sources, options.screen, jobs, run, progress);
}

}  // namespace voral
