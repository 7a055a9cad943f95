/*
 * Turns the parsed arguments of one run into options and sources, has the domains measured on
 * worker threads, and reduces the outcome to an exit status. Argument errors and output clashes
 * are raised before the report or the table is opened. From there each row takes two paths: a
 * channel formats it as text for the table, and the sink counts it and passes it to the report, if
 * there is one.
 */
#include "measure_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "rows_output.h"
#include "voral/measure_batch.h"
#include "voral/measure_report.h"

namespace voral::cli {

namespace {

// Rows counted for the summary line.
struct measure_tally {
    std::size_t rows = 0;
    std::size_t errors = 0;      // rows whose measures or screens are ERROR
    std::size_t unmeasured = 0;  // of those, rows without measures

    void add(const measure_row& row) {
        ++rows;
        unmeasured += row.error;
        // Joined with || so that a row counts once: one unmeasured with both screens ERROR adds 1
        // here, not 3.
        errors += row.error || row.kesto == verdict::error || row.mirel == verdict::error;
    }
};

// "voral: 18 domains in 0.05 s; 1 ERROR (1 not measured)".
std::string measure_summary(const measure_tally& t, double seconds) {
    char text[160];
    std::snprintf(text, sizeof text, "voral: %zu domain%s in %.2f s; %zu ERROR (%zu not measured)\n", t.rows,
                  t.rows == 1 ? "" : "s", seconds, t.errors, t.unmeasured);
    return text;
}

}  // namespace

void add_measure_options(option_adder& measure, measure_args& a) {
    // Filled by position in the field order of input_option_words, so two swapped texts would
    // still compile.
    add_input_options(
        measure, a,
        {"Count each domain's helices and strands (dssp_helices, dssp_strands) from the chain's classic DSSP file "
         "DIR/<code>.dssp or .dssp.gz (code as given, in lower, in upper case)",
         "Find each chain's structure as DIR/<code>.cif, .pdb, .ent or pdb<code>.ent (each also .gz): the atoms "
         "measured and the numbering screened (domain files: instead of the file each domain names)",
         "Also write an HTML report of the domains to FILE",
         {"tsv", "csv", "jsonl"},
         "Output format: tsv (default), csv (RFC 4180, the same columns) or jsonl"});
}

int run_measure(const measure_args& a) {
    const auto started = std::chrono::steady_clock::now();
    measure_options options;
    set_input_options(a, options.screen);
    const std::vector<input_source> sources = sources_of(a);
    // A table's chains (a kind whose units are its own file's) name no structure file.
    if (a.structures_dir.empty() &&
        std::any_of(sources.begin(), sources.end(), [](const input_source& s) { return s.kind->alone; }))
        throw usage_error{
            "a table names no structure file: give --structures DIR, the folder of its chains' "
            "structures"};
    check_outputs(a, sources, options.screen);
    // Dereferenced untested: a.format must already be a name that row_format_named knows.
    const row_format format = *row_format_named(a.format);
    report_output<measure_report_writer> report;
    if (!a.report.empty()) {
        options.chain_residues = true;
        report.open(a.report, heading_of(a));
    }
    // The header takes the same format and source flag as the rows below; were they to differ,
    // columns and names would not match.
    rows_output table(a.output, measure_header(format, a.source_column));

    measure_tally tally;
    // Rows are formatted by the workers and written a run of rows at a time.
    const std::vector<engine::channel<measure_row>> channels{
        {[format, source = a.source_column](const measure_row& row, std::string& text) {
             append_measure_row(text, row, format, source);
         },
         [&](std::string& rows) {
             if (!rows.empty()) table.write(rows);
         }}};
    // The tally has no lock, so this relies on sink calls not overlapping.
    const measure_sink sink = [&](measure_row&& row) {
        tally.add(row);
        if (report) report->add(row);
    };
    run_into(table, a.quiet,
             [&](const progress_fn& progress) { measure_sources(sources, options, a.jobs, channels, sink, progress); });
    // Reached only when run_into returns; an exception skips both this and the summary.
    report.finish();
    if (!a.quiet) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fputs(measure_summary(tally, seconds).c_str(), stderr);
    }
    // One ERROR row among 18 is enough for 1; thrown errors become 2 in main.
    return tally.errors > 0 ? 1 : 0;
}

}  // namespace voral::cli
