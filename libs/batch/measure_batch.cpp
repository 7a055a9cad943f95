// Measuring every unit of a run's sources, rows in input order.

#include "voral/measure_batch.h"

namespace voral {

void measure_sources(const std::vector<input_source>& sources, const measure_options& options, unsigned,
                     const measure_sink& sink, const progress_fn& progress) {
    std::size_t place = 0;
    for (const input_source& s : sources) {
        const std::unique_ptr<unit_reader> reader = s.kind->open(s.path, options.screen);
        while (std::optional<input_unit> unit = reader->next()) {
            std::optional<unit_chain> chain = s.kind->chain(std::move(*unit), options.screen);
            if (!chain) continue;
            for (measure_row& row : measure_chain(*s.kind, std::move(*chain), options, place)) {
                if (options.screen.output.source_column) row.source = s.path;
                sink(std::move(row));
            }
            ++place;
            if (progress) progress(place, 0);
        }
    }
}

}  // namespace voral
