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
#include <string>
#include <vector>

#include "progress.h"
#include "row_format.h"
#include "voral/input.h"
#include "voral/input_kinds.h"
#include "voral/screen_batch.h"

namespace {

using namespace voral;

constexpr const char* screen_usage =
    "usage: voral screen [options] FILE...\n"
    "       voral screen [options] --files-from LIST\n"
    "       voral screen [options] --cath-domall FILE\n";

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
    bool quiet = false;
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
    if (sources.empty()) throw usage_error{"no input: give domain files, --files-from LIST or --cath-domall FILE"};
    return sources;
}

// Where DSSP files are to be found is checked before any input is read.
void check_dssp_places(const screen_args& a) {
    if (std::string why; !a.dssp_dir.empty() && !(why = dssp_dir_problem(a.dssp_dir)).empty())
        throw usage_error{"--dssp " + a.dssp_dir + ": " + why};
    if (std::string why; !a.dssp_dirs.empty() && !(why = dssp_dirs_problem(a.dssp_dirs)).empty())
        throw usage_error{"--dssp-dirs " + a.dssp_dirs + ": " + why +
                          (why.starts_with("a directory") ? " (a folder of DSSP files is --dssp)" : "")};
    if (std::string why; !a.structures_dir.empty() && !(why = dssp_dir_problem(a.structures_dir)).empty())
        throw usage_error{"--structures " + a.structures_dir + ": " + why};
}

int run_screen(const screen_args& a) {
    const auto started = std::chrono::steady_clock::now();
    const auto shard = parse_shard(a.shard);
    if (!shard) throw usage_error{"--shard wants K/N with 1 <= K <= N, not '" + a.shard + "'"};
    const std::vector<input_source> sources = sources_of(a);
    check_dssp_places(a);

    screen_options options;
    options.kesto = a.kesto || !a.mirel;
    options.mirel = a.mirel || !a.kesto;
    options.lenient = a.lenient;
    options.dssp_dir = a.dssp_dir;
    options.dssp_dirs = a.dssp_dirs;
    options.structures_dir = a.structures_dir;
    options.shard = shard->shard;
    options.shards = shard->shards;
    options.null_separated = a.null_separated;
    const auto max_size = parse_size(a.max_input_size);
    if (!max_size)
        throw usage_error{"--max-input-size wants a size in bytes, with K, M or G for KiB, MiB or GiB, not '" +
                          a.max_input_size + "'"};
    options.max_input_size = *max_size;
    const cli::row_format format = *cli::format_named(a.format);

    std::FILE* out = stdout;
    if (!a.output.empty() && !(out = std::fopen(a.output.c_str(), "w")))
        throw run_error{a.output + ": " + std::strerror(errno)};

    cli::tally tally;
    cli::progress_line progress(stderr);
    const bool show_progress = !a.quiet && isatty(STDERR_FILENO);
    // The header goes out with the first row, so that a CathDomall file that cannot be
    // read leaves no table behind, and at the end when there is no row.
    bool header_written = false;
    const auto write_header = [&] {
        if (!header_written) write_text(cli::header(format), out);
        header_written = true;
    };
    const auto sink = [&](screen_row&& row) {
        write_header();
        write_text(cli::format_row(row, format), out);
        tally.add(row);
    };
    const progress_fn on_progress =
        show_progress ? progress_fn([&](std::size_t done, std::size_t total) { progress.update(done, total); })
                      : progress_fn();
    try {
        screen_sources(sources, options, a.jobs, sink, on_progress);
    } catch (const read_error& e) {
        progress.clear();
        throw run_error{e.what()};
    }
    progress.clear();
    write_header();
    bool written = std::fflush(out) == 0 && !std::ferror(out);
    if (out != stdout) written = std::fclose(out) == 0 && written;
    const int write_errno = errno;
    if (!written)
        throw run_error{(a.output.empty() ? "standard output" : a.output) + ": " + std::strerror(write_errno)};
    if (!a.quiet) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fputs(cli::summary(tally, options.kesto, options.mirel, seconds).c_str(), stderr);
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
    screen.add_option("--format", a.format, "Output format: tsv (default), jsonl or text")
        ->check(CLI::IsMember({"tsv", "jsonl", "text"}));
    screen.add_option("-o,--output", a.output, "Write the rows to FILE instead of standard output")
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
    app.set_version_flag("-V,--version", "voral " VORAL_VERSION);
    app.require_subcommand(1);
    app.footer("See voral(1).");
    screen_args args;
    CLI::App* screen = app.add_subcommand(
        "screen", "Run the kesto and mirel screens over domain files or a CathDomall file, one row per input");
    screen->set_version_flag("-V,--version", "voral " VORAL_VERSION);
    add_screen_options(*screen, args);
    screen->footer(
        "Exit status: 0 every input got a verdict, 1 some input is an ERROR row, 2 usage error\n"
        "or an input list, CathDomall file or the output could not be read or written.\n");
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
