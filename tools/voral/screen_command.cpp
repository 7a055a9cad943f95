// `voral screen`: the kesto and mirel screens of every input, one row per input, with
// reasons (voral/screen_batch.h does the work).

#include "screen_command.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "output_files.h"
#include "rows_output.h"
#include "row_choice.h"
#include "summary.h"
#include "viewer_output.h"
#include "voral/engine.h"
#include "voral/input.h"
#include "voral/report.h"
#include "voral/row_text.h"
#include "voral/screen_batch.h"

namespace voral::cli {

namespace {

// Without a place for numbering files no row with domains could be screened: one usage
// error, not the same ERROR on every row.
void check_numbering_place(const screen_options& options) {
    // numbering_place_problem answers with the reason in words, and an empty answer lets the run
    // go on. It reads the finished options, so set_input_options has to come first.
    if (const std::string why = numbering_place_problem(options); !why.empty())
        throw usage_error{why +
                          "; give --dssp DIR, --dssp-dirs FILE or --structures DIR, set VORALDIR, or "
                          "number residues with --numbering sequential"};
}

// The choice --only makes. Without the option a default row_choice is returned and nothing is
// parsed; a text parse_row_choice cannot read becomes a usage error that lists the accepted names.
row_choice row_choice_of(const screen_args& a) {
    if (a.only.empty()) return {};
    const auto only = parse_row_choice(a.only);
    if (!only)
        throw usage_error{"--only wants " + row_choice_names() + " (several separated by ','), not '" + a.only + "'"};
    return *only;
}

}  // namespace

// Settles the options, refuses a bad command line, opens the outputs, and then hands everything to
// screen_sources. Rows leave it by two ways: the channels turn them into text for the table and
// the report, while the sink counts them and writes viewer scripts. The usage errors thrown here
// come before any input is screened.
int run_screen(const screen_args& a) {
    const auto started = std::chrono::steady_clock::now();
    screen_options options;
    options.checks.lenient = a.lenient;
    options.numbering.dssp_dirs = a.dssp_dirs;
    options.numbering.kind = *numbering_kind_named(a.numbering);  // CLI11 took only its names
    options.numbering.max_residues = a.max_residues;
    set_input_options(a, options);
    const std::vector<input_source> sources = sources_of(a);
    check_numbering_place(options);
    const row_choice only = row_choice_of(a);
    check_outputs(a, sources, options);
    // The test for a value comes first, so a run without --viewer-scripts makes no folder. An
    // option given with an empty name still has a value and is refused by prepare_script_folder.
    if (std::string why; a.viewer_scripts && !(why = prepare_script_folder(*a.viewer_scripts)).empty())
        throw usage_error{"--viewer-scripts '" + *a.viewer_scripts + "': " + why};
    // The scripts are written from the row's domain map, which with_model also needs to put in a
    // model's path.
    options.output.keep_map = a.viewer_scripts.has_value();
    // Without the option the writer gets an empty folder name, which is harmless because the sink
    // then never calls add.
    viewer_writer scripts(a.viewer_scripts.value_or(""),
                          options.numbering.kind == numbering_kind::sequential ? a.structures_dir : "");
    const row_format format = *row_format_named(a.format);
    report_output<report_writer> report;
    // The report needs the maps too, and may be asked for without viewer scripts, so keep_map is
    // set again here, before screen_sources reads the options.
    if (!a.report.empty()) {
        options.output.keep_map = true;
        report.open(a.report, heading_of(a));
    }
    rows_output table(a.output, row_header(format, a.source_column));

    tally tally;
    // Rows are formatted by the workers and written a run of rows at a time; so are the
    // report's.
    std::vector<engine::channel<screen_row>> channels{
        {[format, only, source = a.source_column](const screen_row& row, std::string& to) {
             // A row --only leaves out adds no text here, yet still reaches the sink, so the
             // summary and the exit status count it.
             if (chosen(only, row)) append_row(to, row, format, source);
         },
         [&](std::string& rows) {
             // Text is empty too when --only kept none of the rows in this run of them.
             if (!rows.empty()) table.write(rows);  // comment lines only: no row yet
         }}};
    // The report has a channel of its own, which does not consult the --only choice.
    if (report) channels.push_back(report->channel());
    single_residue_watch single_residue;
    const auto sink = [&](screen_row&& row) {
        tally.add(row);
        single_residue.add(row);
        if (a.viewer_scripts) scripts.add(row);
    };
    // The lambda holds channels, sink and options by reference; they are locals of this function
    // and outlive the call.
    run_into(table, a.quiet,
             [&](const progress_fn& progress) { screen_sources(sources, options, a.jobs, channels, sink, progress); });
    report.finish();
    // Looked at only after the run: a script that could not be written stops further scripts, not
    // the screening, so the table and report are finished before the command fails.
    if (!scripts.problem().empty()) throw run_error{"--viewer-scripts: " + scripts.problem()};
    // This warning is for --choppings-style tables alone and is printed even with --quiet, which
    // silences the summary below.
    if (owner_given(a, "table") && single_residue.doubtful())
        std::fputs(
            "voral: warning: every domain of the table's first rows is a single residue: is the chopping "
            "column the right one?\n",
            stderr);
    if (!a.quiet) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fputs(summary(tally, options.checks.kesto, options.checks.mirel, seconds).c_str(), stderr);
    }
    // A FAIL verdict does not change the status: 5 PASS and 1 FAIL give 0, while one ERROR row
    // among them gives 1.
    return tally.errors > 0 ? 1 : 0;
}

// Ties the options to the fields of a, whose initial values stand for options not given. The
// option returned for --dssp is kept so that --dssp-dirs can exclude it.
void add_screen_options(option_adder& screen, screen_args& a) {
    const option_ref dssp = add_input_options(
        screen, a,
        {"Find DSSP files as DIR/<code>.dssp, .dssp.gz, or mkdssp's mmCIF as .cif, .cif.gz, .mmcif (code as given, "
         "in lower, in upper case)",
         "Number residues as mkdssp would from the structure file DIR/<code>.cif, .pdb, .ent or pdb<code>.ent (each "
         "also .gz); with --dssp or --dssp-dirs, for proteins without a DSSP file",
         "Also write an HTML report of the rows to FILE: verdict counts, plots, a table to sort, filter and "
         "download, and the domain map of each row (one file, opens offline)",
         {"tsv", "csv", "jsonl", "text"},
         "Output format: tsv (default), csv (RFC 4180, the same columns), jsonl or text"});
    screen.flag("--lenient", a.lenient,
                "Give boundaries missing from the DSSP numbering, and assignments the screens read "
                "otherwise (one identifier twice, several proteins, chain letters matched by case, "
                "segments ending before they start), the screens' own treatment (a verdict, what was "
                "found named in the reason) instead of an ERROR row");
    // The membership check is what lets run_screen dereference numbering_kind_named without
    // testing it.
    screen
        .option("--numbering", a.numbering,
                "Where residue numbers are placed: files (default; DSSP or structure files found by --dssp, "
                "--dssp-dirs, --structures or $VORALDIR) or sequential (residue n at position n, no file read: "
                "AlphaFold models, chains numbered 1..N)")
        .type_name("KIND")
        .check(CLI::IsMember(numbering_kind_names()));
    screen
        .option("--max-residues", a.max_residues,
                "Sequential numbering: the most residues a chain may have (its nres, else the highest residue "
                "named); a longer chain is an ERROR row (default " +
                    std::to_string(screen_options{}.numbering.max_residues) + ")")
        .type_name("N")
        .check(CLI::Range(1, std::numeric_limits<int>::max()));
    screen
        .option("--dssp-dirs", a.dssp_dirs,
                "Find DSSP files through this directories file instead of $VORALDIR/dssp_files")
        .type_name("FILE")
        .excludes(dssp);
    // The value is taken as plain text here; row_choice_of parses it once the run starts.
    screen
        .option("--only", a.only,
                "Write only the rows of these kinds, several separated by ',': " + row_choice_meanings() +
                    ". The summary and the exit status count every row; the report and the viewer "
                    "scripts take every row, as without it")
        .type_name("ROWS");
    screen
        .option("--viewer-scripts", a.viewer_scripts,
                "Write a PyMOL script (NAME.pml) and a ChimeraX command file (NAME.cxc) for each "
                "FAIL row into DIR (made if missing), NAME from the row's input")
        .type_name("DIR");
}

}  // namespace voral::cli
