#include "measure_command.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "output_files.h"
#include "progress.h"
#include "voral/measure_batch.h"
#include "voral/measure_report.h"

namespace voral::cli {

namespace {

// Rows counted for the summary line.
struct measure_tally {
    std::size_t rows = 0;
    std::size_t errors = 0;  // rows whose measures or screens are ERROR
    std::size_t unmeasured = 0;  // of those, rows without measures

    void add(const measure_row& row) {
        ++rows;
        unmeasured += row.error;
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

void write_text(const std::string& text, std::FILE* out) { std::fwrite(text.data(), 1, text.size(), out); }

}  // namespace

void add_measure_options(CLI::App& measure, measure_args& a) {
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
    if (a.structures_dir.empty() && (given(a, "choppings") || given(a, "cath-domall")))
        throw usage_error{"a table names no structure file: give --structures DIR, the folder of its chains' "
                          "structures"};
    check_outputs(a, sources, options.screen);
    const row_format format = *row_format_named(a.format);
    // The report is opened before any input is read, as screen's is.
    std::optional<output_file> report_file;
    std::optional<measure_report_writer> report;
    if (!a.report.empty()) {
        options.chain_residues = true;
        try {
            report_file.emplace(a.report);
            report.emplace(report_file->write_path(), heading_of(a));
        } catch (const std::runtime_error& e) {  // output_error, write_error
            throw usage_error{std::string("--report ") + e.what()};
        }
    }

    std::optional<output_file> rows_file;
    std::FILE* out = stdout;
    try {
        if (!a.output.empty()) out = rows_file.emplace(a.output).stream();
    } catch (const output_error& e) {
        throw run_error{e.what()};
    }
    if (!isatty(fileno(out))) std::setvbuf(out, nullptr, _IOFBF, 1u << 16);

    measure_tally tally;
    progress_line progress(stderr);
    const bool show_progress = !a.quiet && isatty(STDERR_FILENO);
    // The header goes out with the first row, so that a table that cannot be read leaves
    // no table behind, and at the end when there is no row.
    bool header_written = false;
    const auto write_header = [&] {
        if (!header_written) write_text(measure_header(format, a.source_column), out);
        header_written = true;
    };
    // Rows are formatted by the workers and written a run of rows at a time.
    const std::vector<engine::channel<measure_row>> channels{
        {[format, source = a.source_column](const measure_row& row, std::string& text) {
             append_measure_row(text, row, format, source);
         },
         [&](std::string& rows) {
             if (rows.empty()) return;
             write_header();
             write_text(rows, out);
         }}};
    const measure_sink sink = [&](measure_row&& row) {
        tally.add(row);
        if (report) report->add(row);
    };
    const progress_fn on_progress =
        show_progress ? progress_fn([&](std::size_t done, std::size_t total) { progress.update(done, total); })
                      : progress_fn();
    std::optional<std::string> unreadable;
    try {
        measure_sources(sources, options, a.jobs, channels, sink, on_progress);
    } catch (const read_error& e) {
        unreadable = e.what();
    }
    progress.clear();
    if (!unreadable) write_header();
    try {
        if (rows_file && header_written) rows_file->commit();
    } catch (const output_error& e) {
        throw run_error{e.what()};
    }
    if (!rows_file && (std::fflush(out) != 0 || std::ferror(out)))
        throw run_error{std::string("standard output: ") + std::strerror(errno)};
    if (unreadable) throw run_error{*unreadable};
    try {
        if (report) {
            report->finish();
            report_file->commit();
        }
    } catch (const std::runtime_error& e) {  // write_error, output_error
        throw run_error{e.what()};
    }
    if (!a.quiet) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fputs(measure_summary(tally, seconds).c_str(), stderr);
    }
    return tally.errors > 0 ? 1 : 0;
}

}  // namespace voral::cli
