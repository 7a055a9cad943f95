// The options voral screen and voral measure share, and their reading into screen_options.

#include "input_options.h"

#include <charconv>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "output_files.h"
#include "voral/chopping.h"
#include "voral/screen_batch.h"

namespace voral::cli {

namespace {

// Takes the two characters backslash and t, or the word tab, as a tab; a real tab character passes
// as a text of size 1. Size is counted in bytes, so a character that UTF-8 writes in several bytes
// is refused.
char separator(const std::string& text, const char* option) {
    if (text == "\\t" || text == "tab") return '\t';
    if (text.size() != 1)
        throw usage_error{std::string(option) + " wants one character (or 'tab'), not '" + text + "'"};
    return text[0];
}

int column(const std::string& text, const char* option) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text has to be a number: "3x" stops at the x and is refused, as are "0", " 3" and
    // a value too large for int.
    if (ec != std::errc() || end != text.data() + text.size() || n < 1)
        throw usage_error{std::string(option) + " wants a column number, 1 or more, not '" + text + "'"};
    return n;
}

// --sep: ',' (or comma), tab, or whitespace (blanks and tabs).
char field_separator(const std::string& text) {
    // A blank as the result stands for runs of blanks and tabs, not for one blank. Unlike
    // separator, this accepts a fixed set, so ";" is refused.
    if (text == "," || text == "comma") return ',';
    if (text == "\\t" || text == "tab" || text == "\t") return '\t';
    if (text == " " || text == "whitespace" || text == "space") return ' ';
    throw usage_error{"--sep wants ',' (comma), tab or whitespace, not '" + text + "'"};
}

}  // namespace

// A size in bytes, "0" for no bound, with an optional K, M or G (powers of 1024).
std::optional<std::uint64_t> parse_size(std::string_view text) {
    // For "256M" the unit becomes 1048576, the suffix is dropped, and 256 * 1048576 = 268435456 is
    // returned. Suffixes are upper case only; with "256m" the m stays in the text and the parse
    // fails.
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
    // A lone "K" is empty once its suffix is gone, hence the test for empty here. Dividing the
    // maximum by the unit catches overflow before the multiplication: with G the largest number
    // allowed is 17179869183.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n > UINT64_MAX / unit)
        return std::nullopt;
    return n * unit;
}

// The sources of the run: the domain files given as arguments, then the file of each
// kind's option. A kind whose inputs are its own file's (a table) goes alone.
std::vector<input_source> sources_of(const input_args& a) {
    std::vector<input_source> sources;
    for (const std::string& f : a.files) sources.push_back({&domain_file_kind(), f});
    const input_kind* alone = nullptr;
    // a.sources runs parallel to input_kinds(): slot k holds the path given to the option of kind
    // k, and an empty path means the option was not used.
    for (std::size_t k = 0; k < input_kinds().size(); ++k) {
        const input_kind& kind = input_kinds()[k];
        if (a.sources[k].empty()) continue;
        sources.push_back({&kind, a.sources[k]});
        if (kind.alone) alone = &kind;
    }
    // The test has to wait until every source is collected, as a kind that goes alone may be met
    // before or after the others.
    if (alone && sources.size() > 1)
        throw usage_error{"--" + std::string(alone->name) + " screens its own chains; give no domain files with it"};
    std::size_t stdin_uses = 0;
    // Counts across domain files and option files together, because they would all draw on the
    // same stream.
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
    // The library reports a problem by option and reason without knowing the command line, so the
    // switch below puts the spelling of the option in front.
    const auto fault = screen_options_problem(options);
    if (!fault) return;
    const auto named = [&](const char* option) { return std::string(option) + " " + fault->place + ": " + fault->why; };
    switch (fault->option) {
        case screen_option::dssp_dir: throw usage_error{named("--dssp")};
        case screen_option::dssp_dirs:
            // The hint hangs on the opening words of the library's reason: if that wording
            // changes, the hint silently disappears while the error itself remains.
            throw usage_error{named("--dssp-dirs") +
                              (fault->why.starts_with("a directory") ? " (a folder of DSSP files is --dssp)" : "")};
        case screen_option::structures_dir: throw usage_error{named("--structures")};
        case screen_option::screens: throw usage_error{"--kesto and --mirel both off: " + fault->why};
        case screen_option::dssp_and_dssp_dirs: throw usage_error{"--dssp and --dssp-dirs: " + fault->why};
        case screen_option::max_residues: throw usage_error{"--max-residues " + fault->why};
    }
}

// The report's title line: the inputs, the other options given and the date.
report_heading heading_of(const input_args& a) {
    // Inputs are listed as sources_of orders them: domain files first, then the option files by
    // kind.
    report_heading heading{a.files, a.given, ""};
    for (const std::string& source : a.sources)
        if (!source.empty()) heading.inputs.push_back(source);
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    char date[40];
    // The date stays empty when either call fails, and the heading is still returned. A date with
    // a four-digit year takes 20 characters, well within the buffer.
    if (gmtime_r(&now, &utc) && std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", &utc)) heading.date = date;
    return heading;
}

// Every option given but the inputs, as "--name" and its values, in the order of --help.
std::vector<std::string> options_given(const CLI::App& command) {
    std::vector<std::string> out;
    for (const CLI::Option* o : command.get_options()) {
        // A count of 0 means the option was not on the command line, so defaults are not listed.
        // The positional option is the domain files, which heading_of reports as inputs.
        if (o->count() == 0 || o->get_positional()) continue;
        // The long name wins where there is one: a run with -j 4 is listed as --jobs 4.
        const std::string name =
            o->get_lnames().empty() ? "-" + o->get_snames().front() : "--" + o->get_lnames().front();
        bool input = false;
        // The options that name inputs are recognised by building their names just as
        // add_input_options does, so the two spellings must change together.
        for (const input_kind& kind : input_kinds()) input = input || name == "--" + std::string(kind.name);
        if (input) continue;
        if (o->get_expected_max() == 0) {  // a flag
            out.push_back(name);
            continue;
        }
        // The name is repeated before each value, so an option with values x and y is listed as
        // --name x --name y.
        for (const std::string& value : o->results()) {
            out.push_back(name);
            out.push_back(value);
        }
    }
    return out;
}

// Outputs that would write over an input or over each other are refused before anything
// is written: the table's file or standard output (when the rows go there), the report's.
void check_outputs(const input_args& a, const std::vector<input_source>& sources, const screen_options& options) {
    std::vector<named_output> outputs;
    // An empty path marks standard output, while the first text is what a message calls this
    // output.
    if (a.output.empty())
        outputs.push_back({"standard output", ""});
    else
        outputs.push_back({"-o " + a.output, a.output});
    if (!a.report.empty()) outputs.push_back({"--report " + a.report, a.report});
    std::string why;
    try {
        // Finding clashes can mean opening the input lists, so a list that cannot be read ends
        // here as a run_error, not as a mistake in the command line.
        why = output_clash(outputs, sources, options);
    } catch (const read_error& e) {  // a list read again for the files it names
        throw run_error{e.what()};
    }
    if (!why.empty()) throw usage_error{why};
}

// Throws logic_error because the group name comes from the code and not from the user: no match
// means that the table of kinds and its callers disagree.
const input_kind& owner_of(std::string_view group) {
    for (const input_kind& k : input_kinds())
        if (k.own_options == group) return k;
    throw std::logic_error("no input kind has the options " + std::string(group));
}

// Tells whether the option of the kind that owns this group was given a path. Only the first kind
// with the group is looked at, and an unknown group gives false where owner_of throws.
bool owner_given(const input_args& a, std::string_view group) {
    for (std::size_t k = 0; k < input_kinds().size(); ++k)
        if (input_kinds()[k].own_options == group) return !a.sources[k].empty();
    return false;
}

// Moves the table options from text into options.table. The format is settled first, since most
// later checks ask which one was given; the single columns and separators follow, and the
// combination is judged last. An option that was not given leaves its setting as it stands.
void set_chopping_options(const input_args& a, screen_options& options) {
    // These five describe a generic table and need that format, so they are kept apart from the
    // options that other formats accept too.
    const bool generic_given = !a.id_column.empty() || !a.chopping_column.empty() || !a.domain_sep.empty() ||
                               !a.segment_sep.empty() || !a.sep.empty();
    const bool table_given =
        generic_given || a.header || a.no_header || !a.numbers_from.empty() || !a.chainsaw_set.empty();
    // Without a table these options would have no effect, so they are refused instead of ignored.
    // If none was given there is nothing to set and the function returns.
    if (!owner_given(a, "table")) {
        const input_kind& table = owner_of("table");
        if (!a.chopping_format.empty() || !a.ted_levels.empty() || table_given)
            throw usage_error{
                "--chopping-format, --ted-levels, --id-column, --chopping-column, --domain-sep, "
                "--segment-sep, --sep, --header, --no-header, --numbers-from and --chainsaw-set go "
                "with --" +
                std::string(table.name) + " " + std::string(table.value_name)};
        return;
    }
    // A reference, so everything set through o below lands directly in options.
    chopping_options& o = options.table.reading;
    if (!a.chopping_format.empty()) {
        const auto format = chopping_format_named(a.chopping_format);
        if (!format)
            throw usage_error{"--chopping-format wants " + chopping_format_names() + ", not '" + a.chopping_format +
                              "'"};
        options.table.give_format(*format);
    }
    // Empty when the format is left to be recognised from the table. The comparison below is then
    // false, so --id-column and its like are refused unless generic is named outright.
    const std::optional<chopping_format> format = options.table.given_format();
    const bool generic = format == chopping_format::generic;
    if (generic_given && !generic)
        throw usage_error{
            "--id-column, --chopping-column, --domain-sep, --segment-sep and --sep describe "
            "--chopping-format generic"};
    if (a.header && a.no_header) throw usage_error{"--header and --no-header say opposite things"};
    // With neither flag, o.header is left alone, which keeps the default handling of the first
    // line.
    if (a.header) o.header = true;
    if (a.no_header) o.header = false;
    if (!a.numbers_from.empty()) {
        // Compared as text, so "01" or "+1" is refused although it has the value 1.
        if (a.numbers_from != "0" && a.numbers_from != "1")
            throw usage_error{"--numbers-from wants 0 or 1, not '" + a.numbers_from + "'"};
        o.numbers_from = a.numbers_from == "0" ? 0 : 1;
    }
    if (!a.chainsaw_set.empty()) {
        // True for an empty format as well: the set can be chosen only when chainsaw-benchmark is
        // named, even if the table would be recognised as one.
        if (format != chopping_format::chainsaw_benchmark)
            throw usage_error{"--chainsaw-set chooses the set of --chopping-format chainsaw-benchmark"};
        if (a.chainsaw_set != "true" && a.chainsaw_set != "pred")
            throw usage_error{"--chainsaw-set wants true or pred, not '" + a.chainsaw_set + "'"};
        o.chainsaw_true = a.chainsaw_set == "true";
    }
    if (!a.sep.empty()) o.field_separator = field_separator(a.sep);
    // The id column has a default but the chopping column has none, so it must be given.
    if (generic && a.chopping_column.empty())
        throw usage_error{"--chopping-format generic wants --chopping-column N (and --id-column N, default 1)"};
    if (!a.ted_levels.empty()) {
        // An empty format passes here, unlike with --chainsaw-set, so levels can be chosen for a
        // table whose format is still to be recognised.
        if (format && *format != chopping_format::ted_consensus && *format != chopping_format::ted_domains)
            throw usage_error{"--ted-levels chooses levels of ted-consensus and ted-domains tables, not of " +
                              a.chopping_format};
        const auto levels = parse_ted_levels(a.ted_levels);
        if (!levels)
            throw usage_error{"--ted-levels wants levels high, medium and low separated by ',', not '" + a.ted_levels +
                              "'"};
        set_ted_levels(*levels, o);
    }
    if (!a.id_column.empty()) o.id_column = column(a.id_column, "--id-column");
    if (!a.chopping_column.empty()) o.chopping_column = column(a.chopping_column, "--chopping-column");
    if (!a.domain_sep.empty()) o.domain_separator = separator(a.domain_sep, "--domain-sep");
    if (!a.segment_sep.empty()) o.segment_separator = separator(a.segment_sep, "--segment-sep");
    // Comes after every assignment so that the library judges the final combination and not a
    // half-filled one.
    if (const std::string why = chopping_options_error(o); !why.empty()) throw usage_error{why};
}

namespace {

// The options of how a chopping table is read that take a text, but its format: each an
// entry.
struct text_option {
    // One row of table_options: enough to register an option whose value is kept as plain text
    // until set_chopping_options interprets it.
    const char* name;
    // A pointer to member, so the constant table can be bound to whichever input_args is passed
    // in.
    std::string input_args::*field;
    const char* help;
    const char* value_name;
};

// A new row is enough for the option to be accepted and shown in the help, but it has no effect
// until set_chopping_options reads its field. That function's tests of what was given, and its
// message, need the option as well.
const text_option table_options[] = {
    {"--chainsaw-set", &input_args::chainsaw_set,
     "chainsaw-benchmark tables: the set of domains read, pred (default: pred_dbounds, pred_dnames) or true "
     "(true_dbounds, true_dnames)",
     "SET"},
    {"--numbers-from", &input_args::numbers_from,
     "What the table's residue numbers count from: 1 (default) or 0, read one higher and written 1-based "
     "(chainsaw-benchmark: 0 unless given)",
     "N"},
    {"--sep", &input_args::sep,
     "generic tables: what separates fields: ',' (comma, RFC 4180 quotes taken off), tab, or whitespace (runs of "
     "blanks and tabs); default: tabs in a line that has one, else runs of blanks",
     "SEP"},
    {"--ted-levels", &input_args::ted_levels,
     "Consensus levels taken from ted-consensus and ted-domains tables, separated by ',' (default high,medium, the "
     "TED set; the low level may hold overlapping domains)",
     "LEVELS"},
    {"--id-column", &input_args::id_column, "generic tables: the 1-based column of the chain id (default 1)", "N"},
    {"--chopping-column", &input_args::chopping_column, "generic tables: the 1-based column of the chopping", "N"},
    {"--domain-sep", &input_args::domain_sep, "generic tables: the character between domains (default ',')", "C"},
    {"--segment-sep", &input_args::segment_sep,
     "generic tables: the character between the segments of a domain (default '_')", "C"},
};

}  // namespace

// Registers the shared options on a command, with the texts that differ between commands taken
// from words. Values are written into a when the command line is parsed, so a must outlive the
// parser. The order of the calls is the order of the help, and options_given follows it too. The
// option --dssp is returned so that the caller can go on to set rules on it.
option_ref add_input_options(option_adder& command, input_args& a, const input_option_words& words) {
    command.option("files", a.files, std::string(domain_file_kind().help));
    for (std::size_t k = 0; k < input_kinds().size(); ++k) {
        const input_kind& kind = input_kinds()[k];
        // Domain files are the positional argument above and get no option here, so their slot in
        // a.sources is not filled from the command line. The test compares addresses, so it relies
        // on domain_file_kind() being the very element held in input_kinds().
        if (&kind == &domain_file_kind()) continue;
        command.option("--" + std::string(kind.name), a.sources[k], std::string(kind.help))
            .type_name(std::string(kind.value_name));
    }
    command.flag("-0,--null", a.null_separated,
                 "Names in --files-from LIST end with a NUL byte, as find -print0 writes them");
    command.flag("--kesto", a.kesto, "Run only the small-insertion screen (with --mirel: both)");
    command.flag("--mirel", a.mirel, "Run only the single-domain screen (with --kesto: both)");
    command
        .option("--chopping-format", a.chopping_format,
                "Format of the --choppings table: " + chopping_format_names() +
                    " (default: recognised from its header row or the shape of its lines; generic never is)")
        .type_name("NAME");
    // The texts are stored unchecked; a wrong value is reported later by set_chopping_options as a
    // usage_error.
    for (const text_option& o : table_options) command.option(o.name, a.*o.field, o.help).type_name(o.value_name);
    command.flag("--header", a.header,
                 "The --choppings table's first line (blank and '#' lines aside) is a header row, never a row");
    command.flag("--no-header", a.no_header,
                 "No line of the --choppings table is a header row but a format's own header names (default: a "
                 "generic table's first line is one when its chopping field holds no digit)");
    const option_ref dssp = command.option("--dssp", a.dssp_dir, words.dssp).type_name("DIR");
    command.option("--structures", a.structures_dir, words.structures).type_name("DIR");
    command
        .option("--max-input-size", a.max_input_size,
                "The most bytes read from one domain, DSSP or structure file, after inflating gzip (K, M, G: "
                "KiB, MiB, GiB; 0: no bound); a larger file is an ERROR row (default 256M)")
        .type_name("SIZE");
    // The range check runs during parsing, so 0 or a number above max_jobs fails as a CLI11 error
    // before set_input_options is reached.
    command.option("-j,--jobs", a.jobs, "Worker threads (default: the CPUs this process may run on)")
        .type_name("N")
        .check(CLI::Range(1u, max_jobs));
    command.option("--shard", a.shard, "Take only the K-th of N equal slices of the inputs").type_name("K/N");
    command.option("--format", a.format, words.format).check(CLI::IsMember(words.formats));
    command.flag("--source-column", a.source_column,
                 "Add a last column, source, naming the input each row came from (the --choppings table, "
                 "the list, the file), so that rows of several tables can be told apart");
    command
        .option("-o,--output", a.output,
                "Write the rows to FILE instead of standard output (a regular file is replaced "
                "once the run ends; it may not be an input or the --report file)")
        .type_name("FILE");
    command.option("--report", a.report, words.report).type_name("FILE");
    command.flag("-q,--quiet", a.quiet, "No progress line and no summary on standard error");
    return dssp;
}

// Turns the parsed texts into screen_options, throwing usage_error at the first value that cannot
// be used; options may then be partly filled. The shard and size texts are parsed even when not
// given, so the defaults in input_args have to be valid texts as well.
void set_input_options(const input_args& a, screen_options& options) {
    const auto shard = parse_shard(a.shard);
    if (!shard) throw usage_error{"--shard wants K/N with 1 <= K <= N, not '" + a.shard + "'"};
    // Each flag alone switches the other screen off, and none or both run both. With --kesto only,
    // kesto is true and mirel is false || !true, which is false; the two can never both be off.
    options.checks.kesto = a.kesto || !a.mirel;
    options.checks.mirel = a.mirel || !a.kesto;
    options.numbering.dssp_dir = a.dssp_dir;
    options.numbering.structures_dir = a.structures_dir;
    options.shard = shard->shard;
    options.shards = shard->shards;
    options.null_separated = a.null_separated;
    // Has to follow the assignments above, because it examines the folders and screens stored in
    // options and not the texts in a.
    check_options(options);
    set_chopping_options(a, options);
    options.output.source_column = a.source_column;
    const auto max_size = parse_size(a.max_input_size);
    if (!max_size)
        throw usage_error{"--max-input-size wants a size in bytes, with K, M or G for KiB, MiB or GiB, not '" +
                          a.max_input_size + "'"};
    // A size of 0 is stored as it is and means no bound.
    options.max_input_size = *max_size;
}

}  // namespace voral::cli
