// voral: the package's command for people and pipelines. Its subcommand `screen` runs
// the small-insertion (kesto) and single-domain (mirel) screens over many domain
// description files or a CathDomall file, one row per input, with reasons; `measure`
// gives TED's measures of each of their domains (measure_command.cpp).

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "input_options.h"
#include "measure_command.h"
#include "output_files.h"
#include "rows_output.h"
#include "row_choice.h"
#include "summary.h"
#include "viewer_output.h"
#include "voral/engine.h"
#include "voral/input.h"
#include "voral/input_kinds.h"
#include "voral/report.h"
#include "voral/row_text.h"
#include "voral/screen_batch.h"
#include "voral/version.h"

namespace {

using namespace voral;

constexpr const char* screen_usage =
    "usage: voral screen [options] FILE...\n"
    "       voral screen [options] --files-from LIST\n"
    "       voral screen [options] --cath-domall FILE\n"
    "       voral screen [options] --choppings FILE [--chopping-format NAME]\n";

// screen's arguments: those it shares with measure, then its own.
struct screen_args : cli::input_args {
    bool lenient = false;
    std::string dssp_dirs;
    std::string only;                           // the rows the table keeps: all when empty
    std::optional<std::string> viewer_scripts;  // folder for the scripts of FAIL rows
    std::string numbering = "files";
    int max_residues = screen_options{}.numbering.max_residues;
};

using cli::run_error;
using cli::usage_error;

// Without a place for numbering files no row with domains could be screened: one usage
// error, not the same ERROR on every row.
void check_numbering_place(const screen_options& options) {
    if (const std::string why = numbering_place_problem(options); !why.empty())
        throw usage_error{why +
                          "; give --dssp DIR, --dssp-dirs FILE or --structures DIR, set VORALDIR, or "
                          "number residues with --numbering sequential"};
}

cli::row_choice row_choice_of(const screen_args& a) {
    if (a.only.empty()) return {};
    const auto only = cli::parse_row_choice(a.only);
    if (!only)
        throw usage_error{"--only wants " + cli::row_choice_names() + " (several separated by ','), not '" + a.only +
                          "'"};
    return *only;
}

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
    const cli::row_choice only = row_choice_of(a);
    check_outputs(a, sources, options);
    if (std::string why; a.viewer_scripts && !(why = cli::prepare_script_folder(*a.viewer_scripts)).empty())
        throw usage_error{"--viewer-scripts '" + *a.viewer_scripts + "': " + why};
    options.output.keep_map = a.viewer_scripts.has_value();
    cli::viewer_writer scripts(a.viewer_scripts.value_or(""),
                               options.numbering.kind == numbering_kind::sequential ? a.structures_dir : "");
    const row_format format = *row_format_named(a.format);
    cli::report_output<report_writer> report;
    if (!a.report.empty()) {
        options.output.keep_map = true;
        report.open(a.report, heading_of(a));
    }
    cli::rows_output table(a.output, row_header(format, a.source_column));

    cli::tally tally;
    // Rows are formatted by the workers and written a run of rows at a time; so are the
    // report's.
    std::vector<engine::channel<screen_row>> channels{
        {[format, only, source = a.source_column](const screen_row& row, std::string& to) {
             if (cli::chosen(only, row)) append_row(to, row, format, source);
         },
         [&](std::string& rows) {
             if (!rows.empty()) table.write(rows);  // comment lines only: no row yet
         }}};
    if (report) channels.push_back(report->channel());
    single_residue_watch single_residue;
    const auto sink = [&](screen_row&& row) {
        tally.add(row);
        single_residue.add(row);
        if (a.viewer_scripts) scripts.add(row);
    };
    cli::run_into(table, a.quiet, [&](const progress_fn& progress) {
        screen_sources(sources, options, a.jobs, channels, sink, progress);
    });
    report.finish();
    if (!scripts.problem().empty()) throw run_error{"--viewer-scripts: " + scripts.problem()};
    if (owner_given(a, "table") && single_residue.doubtful())
        std::fputs(
            "voral: warning: every domain of the table's first rows is a single residue: is the chopping "
            "column the right one?\n",
            stderr);
    if (!a.quiet) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fputs(cli::summary(tally, options.checks.kesto, options.checks.mirel, seconds).c_str(), stderr);
    }
    return tally.errors > 0 ? 1 : 0;
}

void add_screen_options(CLI::App& screen, screen_args& a) {
    CLI::Option* dssp = cli::add_input_options(
        screen, a,
        {"Find DSSP files as DIR/<code>.dssp, .dssp.gz, or mkdssp's mmCIF as .cif, .cif.gz, .mmcif (code as given, "
         "in lower, in upper case)",
         "Number residues as mkdssp would from the structure file DIR/<code>.cif, .pdb, .ent or pdb<code>.ent (each "
         "also .gz); with --dssp or --dssp-dirs, for proteins without a DSSP file",
         "Also write an HTML report of the rows to FILE: verdict counts, plots, a table to sort, filter and "
         "download, and the domain map of each row (one file, opens offline)",
         {"tsv", "csv", "jsonl", "text"},
         "Output format: tsv (default), csv (RFC 4180, the same columns), jsonl or text"});
    screen.add_flag("--lenient", a.lenient,
                    "Give boundaries missing from the DSSP numbering, and assignments the screens read "
                    "otherwise (one identifier twice, several proteins, chain letters matched by case, "
                    "segments ending before they start), the screens' own treatment (a verdict, what was "
                    "found named in the reason) instead of an ERROR row");
    screen
        .add_option("--numbering", a.numbering,
                    "Where residue numbers are placed: files (default; DSSP or structure files found by --dssp, "
                    "--dssp-dirs, --structures or $VORALDIR) or sequential (residue n at position n, no file read: "
                    "AlphaFold models, chains numbered 1..N)")
        ->type_name("KIND")
        ->check(CLI::IsMember(numbering_kind_names()));
    screen
        .add_option("--max-residues", a.max_residues,
                    "Sequential numbering: the most residues a chain may have (its nres, else the highest residue "
                    "named); a longer chain is an ERROR row (default " +
                        std::to_string(screen_options{}.numbering.max_residues) + ")")
        ->type_name("N")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    screen
        .add_option("--dssp-dirs", a.dssp_dirs,
                    "Find DSSP files through this directories file instead of $VORALDIR/dssp_files")
        ->type_name("FILE")
        ->excludes(dssp);
    screen
        .add_option("--only", a.only,
                    "Write only the rows of these kinds, several separated by ',': " + cli::row_choice_meanings() +
                        ". The summary and the exit status count every row; the report and the viewer "
                        "scripts take every row, as without it")
        ->type_name("ROWS");
    screen
        .add_option("--viewer-scripts", a.viewer_scripts,
                    "Write a PyMOL script (NAME.pml) and a ChimeraX command file (NAME.cxc) for each "
                    "FAIL row into DIR (made if missing), NAME from the row's input")
        ->type_name("DIR");
}

// Help ends with exactly one line feed, whatever the CLI11 version makes of the footer.
int print_help(const CLI::App& app, const CLI::ParseError& e) {
    std::string text = e.get_name() == "CallForAllHelp" ? app.help("", CLI::AppFormatMode::All) : app.help();
    while (text.ends_with('\n')) text.pop_back();
    std::printf("%s\n", text.c_str());
    return 0;
}

int usage(const std::string& message, const char* command = "screen", const char* command_usage = screen_usage) {
    std::fprintf(stderr, "voral: %s\n%sTry 'voral --help' or 'voral %s --help'.\n", message.c_str(), command_usage,
                 command);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"voral: screen protein domain assignments (kesto, mirel) by the thousand", "voral"};
    app.set_version_flag("-V,--version", std::string("voral ") + voral::version());
    app.require_subcommand(1);
    app.footer("See voral(1).");
    screen_args args;
    CLI::App* screen = app.add_subcommand(
        "screen",
        "Run the kesto and mirel screens over domain files, a CathDomall file or a chopping table, one row per input");
    screen->set_version_flag("-V,--version", std::string("voral ") + voral::version());
    add_screen_options(*screen, args);
    screen->footer(
        "Exit status: 0 every input got a verdict, 1 some input is an ERROR row, 2 usage error\n"
        "or an input list, table or the output could not be read or written.\n");
    voral::cli::measure_args measure_args;
    CLI::App* measure = app.add_subcommand(
        "measure",
        "Measure every domain of domain files, a CathDomall file or a chopping table over its chain's structure "
        "(TED's size, md5, packing density, normalised Rg, mean pLDDT; compactness; DSSP counts) beside the "
        "chain's kesto and mirel verdicts, one row per domain");
    measure->set_version_flag("-V,--version", std::string("voral ") + voral::version());
    voral::cli::add_measure_options(*measure, measure_args);
    measure->footer(
        "Exit status: 0 every domain was measured and screened, 1 some row is an ERROR, 2 usage error\n"
        "or an input list, table or the output could not be read or written.\n");
    const bool measuring = argc > 1 && std::strcmp(argv[1], "measure") == 0;
    const auto fail = [measuring](const std::string& message) {
        return measuring ? usage(message, "measure", voral::cli::measure_usage) : usage(message);
    };
    // CLI11 would call a misspelt command a missing one.
    if (argc > 1 && argv[1][0] != '-' && std::strcmp(argv[1], "screen") != 0 && !measuring)
        return usage(std::string("unknown command '") + argv[1] + "'");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_name() == "CallForHelp" || e.get_name() == "CallForAllHelp") return print_help(app, e);
        if (e.get_exit_code() == 0) return app.exit(e);  // --version: standard output
        return fail(e.what());
    }
    try {
        if (measuring) {
            measure_args.given = voral::cli::options_given(*measure);
            return voral::cli::run_measure(measure_args);
        }
        args.given = voral::cli::options_given(*screen);
        return run_screen(args);
    } catch (const usage_error& e) {
        return fail(e.message);
    } catch (const run_error& e) {
        std::fprintf(stderr, "voral: %s\n", e.message.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "voral: %s\n", e.what());
        return 2;
    }
}
