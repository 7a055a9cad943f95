// voral: the package's command for people and pipelines. Its subcommand `screen` runs
// the small-insertion (kesto) and single-domain (mirel) screens over many domain
// description files or a CathDomall file, one row per input, with reasons.

#include <unistd.h>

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

#include "output_files.h"
#include "progress.h"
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

struct screen_args {
    std::vector<std::string> files;
    // The file given to each kind's option (--files-from, --cath-domall, ...), by kind.
    std::vector<std::string> sources = std::vector<std::string>(input_kinds().size());
    bool null_separated = false;
    std::string max_input_size = "256M";
    bool kesto = false;
    bool mirel = false;
    bool lenient = false;
    std::string dssp_dir;
    std::string dssp_dirs;
    std::string structures_dir;
    unsigned jobs = 0;
    std::string shard = "1/1";
    std::string format = "tsv";
    std::string output;
    std::string only;  // the rows the table keeps: all when empty
    std::string report;
    bool quiet = false;
    std::optional<std::string> viewer_scripts;  // folder for the scripts of FAIL rows
    std::string numbering = "files";
    int max_residues = screen_options{}.numbering.max_residues;
    // Chopping tables: empty where not given.
    std::string chopping_format;
    std::string ted_levels;
    std::string id_column;
    std::string chopping_column;
    std::string domain_sep;
    std::string segment_sep;
    std::string sep;
    bool header = false;
    bool no_header = false;
    std::string numbers_from;
    std::string chainsaw_set;
    bool source_column = false;
    std::vector<std::string> given;  // the options as written, for the report's heading
};

// A problem with the command line itself: the message, a short usage, status 2.
struct usage_error {
    std::string message;
};

// A run that cannot be done (a list or the output that cannot be read or written).
struct run_error {
    std::string message;
};

// Text by its length: a NUL in a name must not cut a row.
void write_text(const std::string& text, std::FILE* out) { std::fwrite(text.data(), 1, text.size(), out); }

// A size in bytes, "0" for no bound, with an optional K, M or G (powers of 1024).
std::optional<std::uint64_t> parse_size(std::string_view text) {
    std::uint64_t unit = 1;
    if (!text.empty()) {
        switch (text.back()) {
            case 'K': unit = 1u << 10; break;
            case 'M': unit = 1u << 20; break;
            case 'G': unit = 1u << 30; break;
            default: break;
        }
        if (unit > 1) text.remove_suffix(1);
    }
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n > UINT64_MAX / unit)
        return std::nullopt;
    return n * unit;
}

// The sources of the run: the domain files given as arguments, then the file of each
// kind's option. A kind whose inputs are its own file's (a table) goes alone.
std::vector<input_source> sources_of(const screen_args& a) {
    std::vector<input_source> sources;
    for (const std::string& f : a.files) sources.push_back({&domain_file_kind(), f});
    const input_kind* alone = nullptr;
    for (std::size_t k = 0; k < input_kinds().size(); ++k) {
        const input_kind& kind = input_kinds()[k];
        if (a.sources[k].empty()) continue;
        sources.push_back({&kind, a.sources[k]});
        if (kind.alone) alone = &kind;
    }
    if (alone && sources.size() > 1)
        throw usage_error{"--" + std::string(alone->name) + " screens its own chains; give no domain files with it"};
    std::size_t stdin_uses = 0;
    for (const input_source& s : sources) stdin_uses += s.path == "-";
    if (stdin_uses > 1) throw usage_error{"standard input ('-') can be read only once"};
    if (sources.empty())
        throw usage_error{"no input: give domain files, --files-from LIST, --cath-domall FILE or --choppings FILE"};
    return sources;
}

// The options checked before any input is read, as the library checks them, each named
// as this command spells it. Both screens off, --dssp with --dssp-dirs and a
// --max-residues below 1 cannot be given here (the flags, CLI11's excludes and range).
void check_options(const screen_options& options) {
    const auto fault = screen_options_problem(options);
    if (!fault) return;
    const auto named = [&](const char* option) { return std::string(option) + " " + fault->place + ": " + fault->why; };
    switch (fault->option) {
        case screen_option::dssp_dir: throw usage_error{named("--dssp")};
        case screen_option::dssp_dirs:
            throw usage_error{named("--dssp-dirs") +
                              (fault->why.starts_with("a directory") ? " (a folder of DSSP files is --dssp)" : "")};
        case screen_option::structures_dir: throw usage_error{named("--structures")};
        case screen_option::screens: throw usage_error{"--kesto and --mirel both off: " + fault->why};
        case screen_option::dssp_and_dssp_dirs: throw usage_error{"--dssp and --dssp-dirs: " + fault->why};
        case screen_option::max_residues: throw usage_error{"--max-residues " + fault->why};
    }
}

// The report's title line: the inputs, the other options given and the date.
report_heading heading_of(const screen_args& a) {
    report_heading heading{a.files, a.given, ""};
    for (const std::string& source : a.sources)
        if (!source.empty()) heading.inputs.push_back(source);
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    char date[40];
    if (gmtime_r(&now, &utc) && std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", &utc)) heading.date = date;
    return heading;
}

// Every option given but the inputs, as "--name" and its values, in the order of --help.
std::vector<std::string> options_given(const CLI::App& screen) {
    std::vector<std::string> out;
    for (const CLI::Option* o : screen.get_options()) {
        if (o->count() == 0 || o->get_positional()) continue;
        const std::string name = o->get_lnames().empty() ? "-" + o->get_snames().front() : "--" + o->get_lnames().front();
        bool input = false;
        for (const input_kind& kind : input_kinds()) input = input || name == "--" + std::string(kind.name);
        if (input) continue;
        if (o->get_expected_max() == 0) {  // a flag
            out.push_back(name);
            continue;
        }
        for (const std::string& value : o->results()) {
            out.push_back(name);
            out.push_back(value);
        }
    }
    return out;
}

// Without a place for numbering files no row with domains could be screened: one usage
// error, not the same ERROR on every row.
void check_numbering_place(const screen_options& options) {
    if (const std::string why = numbering_place_problem(options); !why.empty())
        throw usage_error{why + "; give --dssp DIR, --dssp-dirs FILE or --structures DIR, set VORALDIR, or "
                                "number residues with --numbering sequential"};
}

// Outputs that would write over an input or over each other are refused before anything
// is written: the table's file or standard output (when the rows go there), the report's.
void check_outputs(const screen_args& a, const std::vector<input_source>& sources, const screen_options& options) {
    std::vector<cli::named_output> outputs;
    if (a.output.empty()) outputs.push_back({"standard output", ""});
    else outputs.push_back({"-o " + a.output, a.output});
    if (!a.report.empty()) outputs.push_back({"--report " + a.report, a.report});
    std::string why;
    try {
        why = cli::output_clash(outputs, sources, options);
    } catch (const read_error& e) {  // a list read again for the files it names
        throw run_error{e.what()};
    }
    if (!why.empty()) throw usage_error{why};
}

cli::row_choice row_choice_of(const screen_args& a) {
    if (a.only.empty()) return {};
    const auto only = cli::parse_row_choice(a.only);
    if (!only)
        throw usage_error{"--only wants " + cli::row_choice_names() + " (several separated by ','), not '" +
                          a.only + "'"};
    return *only;
}

bool given(const screen_args& a, std::string_view kind) {
    for (std::size_t k = 0; k < input_kinds().size(); ++k)
        if (input_kinds()[k].name == kind) return !a.sources[k].empty();
    return false;
}

char separator(const std::string& text, const char* option) {
    if (text == "\\t" || text == "tab") return '\t';
    if (text.size() != 1)
        throw usage_error{std::string(option) + " wants one character (or 'tab'), not '" + text + "'"};
    return text[0];
}

int column(const std::string& text, const char* option) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1)
        throw usage_error{std::string(option) + " wants a column number, 1 or more, not '" + text + "'"};
    return n;
}

// The options of chopping tables, checked before anything is read.
// --sep: ',' (or comma), tab, or whitespace (blanks and tabs).
char field_separator(const std::string& text) {
    if (text == "," || text == "comma") return ',';
    if (text == "\\t" || text == "tab" || text == "\t") return '\t';
    if (text == " " || text == "whitespace" || text == "space") return ' ';
    throw usage_error{"--sep wants ',' (comma), tab or whitespace, not '" + text + "'"};
}

void set_chopping_options(const screen_args& a, screen_options& options) {
    const bool generic_given = !a.id_column.empty() || !a.chopping_column.empty() || !a.domain_sep.empty() ||
                               !a.segment_sep.empty() || !a.sep.empty();
    const bool table_given = generic_given || a.header || a.no_header || !a.numbers_from.empty() ||
                             !a.chainsaw_set.empty();
    if (!given(a, "choppings")) {
        if (!a.chopping_format.empty() || !a.ted_levels.empty() || table_given)
            throw usage_error{"--chopping-format, --ted-levels, --id-column, --chopping-column, --domain-sep, "
                              "--segment-sep, --sep, --header, --no-header, --numbers-from and --chainsaw-set go "
                              "with --choppings FILE"};
        return;
    }
    chopping_options& o = options.table.reading;
    if (!a.chopping_format.empty()) {
        const auto format = chopping_format_named(a.chopping_format);
        if (!format)
            throw usage_error{"--chopping-format wants " + chopping_format_names() + ", not '" + a.chopping_format +
                              "'"};
        options.table.give_format(*format);
    }
    const std::optional<chopping_format> format = options.table.given_format();
    const bool generic = format == chopping_format::generic;
    if (generic_given && !generic)
        throw usage_error{"--id-column, --chopping-column, --domain-sep, --segment-sep and --sep describe "
                          "--chopping-format generic"};
    if (a.header && a.no_header) throw usage_error{"--header and --no-header say opposite things"};
    if (a.header) o.header = true;
    if (a.no_header) o.header = false;
    if (!a.numbers_from.empty()) {
        if (a.numbers_from != "0" && a.numbers_from != "1")
            throw usage_error{"--numbers-from wants 0 or 1, not '" + a.numbers_from + "'"};
        o.numbers_from = a.numbers_from == "0" ? 0 : 1;
    }
    if (!a.chainsaw_set.empty()) {
        if (format != chopping_format::chainsaw_benchmark)
            throw usage_error{"--chainsaw-set chooses the set of --chopping-format chainsaw-benchmark"};
        if (a.chainsaw_set != "true" && a.chainsaw_set != "pred")
            throw usage_error{"--chainsaw-set wants true or pred, not '" + a.chainsaw_set + "'"};
        o.chainsaw_true = a.chainsaw_set == "true";
    }
    if (!a.sep.empty()) o.field_separator = field_separator(a.sep);
    if (generic && a.chopping_column.empty())
        throw usage_error{"--chopping-format generic wants --chopping-column N (and --id-column N, default 1)"};
    if (!a.ted_levels.empty()) {
        if (format && *format != chopping_format::ted_consensus && *format != chopping_format::ted_domains)
            throw usage_error{"--ted-levels chooses levels of ted-consensus and ted-domains tables, not of " +
                              a.chopping_format};
        const auto levels = parse_ted_levels(a.ted_levels);
        if (!levels)
            throw usage_error{"--ted-levels wants levels high, medium and low separated by ',', not '" +
                              a.ted_levels + "'"};
        set_ted_levels(*levels, o);
    }
    if (!a.id_column.empty()) o.id_column = column(a.id_column, "--id-column");
    if (!a.chopping_column.empty()) o.chopping_column = column(a.chopping_column, "--chopping-column");
    if (!a.domain_sep.empty()) o.domain_separator = separator(a.domain_sep, "--domain-sep");
    if (!a.segment_sep.empty()) o.segment_separator = separator(a.segment_sep, "--segment-sep");
    if (const std::string why = chopping_options_error(o); !why.empty()) throw usage_error{why};
}

int run_screen(const screen_args& a) {
    const auto started = std::chrono::steady_clock::now();
    const auto shard = parse_shard(a.shard);
    if (!shard) throw usage_error{"--shard wants K/N with 1 <= K <= N, not '" + a.shard + "'"};
    const std::vector<input_source> sources = sources_of(a);

    screen_options options;
    options.checks.kesto = a.kesto || !a.mirel;
    options.checks.mirel = a.mirel || !a.kesto;
    options.checks.lenient = a.lenient;
    options.numbering.dssp_dir = a.dssp_dir;
    options.numbering.dssp_dirs = a.dssp_dirs;
    options.numbering.structures_dir = a.structures_dir;
    options.shard = shard->shard;
    options.shards = shard->shards;
    options.null_separated = a.null_separated;
    options.numbering.kind = *numbering_kind_named(a.numbering);  // CLI11 took only its names
    options.numbering.max_residues = a.max_residues;
    check_options(options);
    set_chopping_options(a, options);
    options.output.source_column = a.source_column;
    const auto max_size = parse_size(a.max_input_size);
    if (!max_size)
        throw usage_error{"--max-input-size wants a size in bytes, with K, M or G for KiB, MiB or GiB, not '" +
                          a.max_input_size + "'"};
    options.max_input_size = *max_size;
    check_numbering_place(options);
    const cli::row_choice only = row_choice_of(a);
    check_outputs(a, sources, options);
    if (std::string why; a.viewer_scripts && !(why = cli::prepare_script_folder(*a.viewer_scripts)).empty())
        throw usage_error{"--viewer-scripts '" + *a.viewer_scripts + "': " + why};
    options.output.keep_map = a.viewer_scripts.has_value();
    cli::viewer_writer scripts(a.viewer_scripts.value_or(""),
                               options.numbering.kind == numbering_kind::sequential ? a.structures_dir : "");
    const row_format format = *row_format_named(a.format);
    // The report is opened before any input is read: a path it cannot be written to is
    // a usage error, not a run thrown away at its end. Its file outlives its writer,
    // which removes what it wrote when it is not finished.
    std::optional<cli::output_file> report_file;
    std::optional<report_writer> report;
    if (!a.report.empty()) {
        options.output.keep_map = true;
        try {
            report_file.emplace(a.report);
            report.emplace(report_file->write_path(), heading_of(a));
        } catch (const std::runtime_error& e) {  // output_error, write_error
            throw usage_error{std::string("--report ") + e.what()};
        }
    }

    std::optional<cli::output_file> rows_file;
    std::FILE* out = stdout;
    try {
        if (!a.output.empty()) out = rows_file.emplace(a.output).stream();
    } catch (const cli::output_error& e) {
        throw run_error{e.what()};
    }
    // Rows come a run at a time, some kilobytes, more than stdio's own buffer holds: a
    // larger one writes them in fewer calls. A terminal keeps its line buffering.
    if (!isatty(fileno(out))) std::setvbuf(out, nullptr, _IOFBF, 1u << 16);

    cli::tally tally;
    cli::progress_line progress(stderr);
    const bool show_progress = !a.quiet && isatty(STDERR_FILENO);
    // The header goes out with the first row, so that a CathDomall file that cannot be
    // read leaves no table behind, and at the end when there is no row.
    bool header_written = false;
    const auto write_header = [&] {
        if (!header_written) write_text(row_header(format, a.source_column), out);
        header_written = true;
    };
    // Rows are formatted by the workers and written a run of rows at a time; so are the
    // report's.
    std::vector<engine::channel<screen_row>> channels{
        {[format, only, source = a.source_column](const screen_row& row, std::string& to) {
             if (cli::chosen(only, row)) append_row(to, row, format, source);
         },
         [&](std::string& rows) {
             if (rows.empty()) return;  // comment lines only: no row yet
             write_header();
             write_text(rows, out);
         }}};
    if (report) channels.push_back(report->channel());
    single_residue_watch single_residue;
    const auto sink = [&](screen_row&& row) {
        tally.add(row);
        single_residue.add(row);
        if (a.viewer_scripts) scripts.add(row);
    };
    const progress_fn on_progress =
        show_progress ? progress_fn([&](std::size_t done, std::size_t total) { progress.update(done, total); })
                      : progress_fn();
    // A source that cannot be read stops the run: the rows before it are kept (with no
    // row yet, no table is left), the report is dropped.
    std::optional<std::string> unreadable;
    try {
        screen_sources(sources, options, a.jobs, channels, sink, on_progress);
    } catch (const read_error& e) {
        unreadable = e.what();
    }
    progress.clear();
    if (!unreadable) write_header();
    try {
        if (rows_file && header_written) rows_file->commit();
    } catch (const cli::output_error& e) {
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
    if (!scripts.problem().empty()) throw run_error{"--viewer-scripts: " + scripts.problem()};
    if (given(a, "choppings") && single_residue.doubtful())
        std::fputs("voral: warning: every domain of the table's first rows is a single residue: is the chopping "
                   "column the right one?\n",
                   stderr);
    if (!a.quiet) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fputs(cli::summary(tally, options.checks.kesto, options.checks.mirel, seconds).c_str(), stderr);
    }
    return tally.errors > 0 ? 1 : 0;
}

void add_screen_options(CLI::App& screen, screen_args& a) {
    screen.add_option("files", a.files, std::string(domain_file_kind().help));
    for (std::size_t k = 0; k < input_kinds().size(); ++k) {
        const input_kind& kind = input_kinds()[k];
        if (&kind == &domain_file_kind()) continue;
        screen.add_option("--" + std::string(kind.name), a.sources[k], std::string(kind.help))
            ->type_name(std::string(kind.value_name));
    }
    screen.add_flag("-0,--null", a.null_separated,
                    "Names in --files-from LIST end with a NUL byte, as find -print0 writes them");
    screen.add_flag("--kesto", a.kesto, "Run only the small-insertion screen (with --mirel: both)");
    screen.add_flag("--mirel", a.mirel, "Run only the single-domain screen (with --kesto: both)");
    screen.add_flag("--lenient", a.lenient,
                    "Give boundaries missing from the DSSP numbering, and assignments the screens read "
                    "otherwise (one identifier twice, several proteins, chain letters matched by case, "
                    "segments ending before they start), the screens' own treatment (a verdict, what was "
                    "found named in the reason) instead of an ERROR row");
    screen.add_option("--chopping-format", a.chopping_format,
                      "Format of the --choppings table: " + chopping_format_names() +
                          " (default: recognised from its header row or the shape of its lines; generic never is)")
        ->type_name("NAME");
    screen.add_option("--chainsaw-set", a.chainsaw_set,
                      "chainsaw-benchmark tables: the set of domains read, pred (default: pred_dbounds, "
                      "pred_dnames) or true (true_dbounds, true_dnames)")
        ->type_name("SET");
    screen.add_flag("--header", a.header,
                    "The --choppings table's first line (blank and '#' lines aside) is a header row, never a row");
    screen.add_flag("--no-header", a.no_header,
                    "No line of the --choppings table is a header row but a format's own header names (default: a "
                    "generic table's first line is one when its chopping field holds no digit)");
    screen.add_option("--numbers-from", a.numbers_from,
                      "What the table's residue numbers count from: 1 (default) or 0, read one higher and written "
                      "1-based (chainsaw-benchmark: 0 unless given)")
        ->type_name("N");
    screen.add_option("--sep", a.sep,
                      "generic tables: what separates fields: ',' (comma, RFC 4180 quotes taken off), tab, or "
                      "whitespace (runs of blanks and tabs); default: tabs in a line that has one, else runs of "
                      "blanks")
        ->type_name("SEP");
    screen.add_option("--ted-levels", a.ted_levels,
                      "Consensus levels taken from ted-consensus and ted-domains tables, separated by ',' "
                      "(default high,medium, the TED set; the low level may hold overlapping domains)")
        ->type_name("LEVELS");
    screen.add_option("--id-column", a.id_column, "generic tables: the 1-based column of the chain id (default 1)")
        ->type_name("N");
    screen.add_option("--chopping-column", a.chopping_column, "generic tables: the 1-based column of the chopping")
        ->type_name("N");
    screen.add_option("--domain-sep", a.domain_sep, "generic tables: the character between domains (default ',')")
        ->type_name("C");
    screen.add_option("--segment-sep", a.segment_sep,
                      "generic tables: the character between the segments of a domain (default '_')")
        ->type_name("C");
    screen.add_option("--numbering", a.numbering,
                      "Where residue numbers are placed: files (default; DSSP or structure files found by --dssp, "
                      "--dssp-dirs, --structures or $VORALDIR) or sequential (residue n at position n, no file read: "
                      "AlphaFold models, chains numbered 1..N)")
        ->type_name("KIND")
        ->check(CLI::IsMember(numbering_kind_names()));
    screen.add_option("--max-residues", a.max_residues,
                      "Sequential numbering: the most residues a chain may have (its nres, else the highest residue "
                      "named); a longer chain is an ERROR row (default " +
                          std::to_string(screen_options{}.numbering.max_residues) + ")")
        ->type_name("N")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    auto* dssp = screen.add_option("--dssp", a.dssp_dir,
                                   "Find DSSP files as DIR/<code>.dssp, .dssp.gz, or mkdssp's mmCIF as .cif, "
                                   ".cif.gz, .mmcif (code as given, in lower, in upper case)")
                     ->type_name("DIR");
    screen.add_option("--dssp-dirs", a.dssp_dirs,
                      "Find DSSP files through this directories file instead of $VORALDIR/dssp_files")
        ->type_name("FILE")
        ->excludes(dssp);
    screen.add_option("--structures", a.structures_dir,
                      "Number residues as mkdssp would from the structure file DIR/<code>.cif, .pdb, .ent or "
                      "pdb<code>.ent (each also .gz); with --dssp or --dssp-dirs, for proteins without a DSSP file")
        ->type_name("DIR");
    screen.add_option("--max-input-size", a.max_input_size,
                      "The most bytes read from one domain or DSSP file, after inflating gzip (K, M, G: "
                      "KiB, MiB, GiB; 0: no bound); a larger file is an ERROR row (default 256M)")
        ->type_name("SIZE");
    screen.add_option("-j,--jobs", a.jobs, "Worker threads (default: the machine's cores)")
        ->type_name("N")
        ->check(CLI::Range(1u, max_jobs));
    screen.add_option("--shard", a.shard, "Screen only the K-th of N equal slices of the inputs")
        ->type_name("K/N");
    screen.add_option("--format", a.format,
                      "Output format: tsv (default), csv (RFC 4180, the same columns), jsonl or text")
        ->check(CLI::IsMember({"tsv", "csv", "jsonl", "text"}));
    screen.add_flag("--source-column", a.source_column,
                    "Add a last column, source, naming the input each row came from (the --choppings table, "
                    "the list, the file), so that rows of several tables can be told apart");
    screen.add_option("-o,--output", a.output,
                      "Write the rows to FILE instead of standard output (a regular file is replaced "
                      "once the run ends; it may not be an input or the --report file)")
        ->type_name("FILE");
    screen.add_option("--only", a.only,
                      "Write only the rows of these kinds, several separated by ',': " +
                          cli::row_choice_meanings() +
                          ". The summary and the exit status count every row; the report and the viewer "
                          "scripts take every row, as without it")
        ->type_name("ROWS");
    screen.add_option("--viewer-scripts", a.viewer_scripts,
                      "Write a PyMOL script (NAME.pml) and a ChimeraX command file (NAME.cxc) for each "
                      "FAIL row into DIR (made if missing), NAME from the row's input")
        ->type_name("DIR");
    screen.add_option("--report", a.report,
                      "Also write an HTML report of the rows to FILE: verdict counts, plots, a table to "
                      "sort, filter and download, and the domain map of each row (one file, opens offline)")
        ->type_name("FILE");
    screen.add_flag("-q,--quiet", a.quiet, "No progress line and no summary on standard error");
}

// Help ends with exactly one line feed, whatever the CLI11 version makes of the footer.
int print_help(const CLI::App& app, const CLI::ParseError& e) {
    std::string text = e.get_name() == "CallForAllHelp" ? app.help("", CLI::AppFormatMode::All) : app.help();
    while (text.ends_with('\n')) text.pop_back();
    std::printf("%s\n", text.c_str());
    return 0;
}

int usage(const std::string& message) {
    std::fprintf(stderr, "voral: %s\n%sTry 'voral --help' or 'voral screen --help'.\n", message.c_str(),
                 screen_usage);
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
    // CLI11 would call a misspelt command a missing one.
    if (argc > 1 && argv[1][0] != '-' && std::strcmp(argv[1], "screen") != 0)
        return usage(std::string("unknown command '") + argv[1] + "'");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_name() == "CallForHelp" || e.get_name() == "CallForAllHelp") return print_help(app, e);
        if (e.get_exit_code() == 0) return app.exit(e);  // --version: standard output
        return usage(e.what());
    }
    args.given = options_given(*screen);
    try {
        return run_screen(args);
    } catch (const usage_error& e) {
        return usage(e.message);
    } catch (const run_error& e) {
        std::fprintf(stderr, "voral: %s\n", e.message.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "voral: %s\n", e.what());
        return 2;
    }
}
