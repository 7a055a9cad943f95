/*
 * Builds the parser of the program, either whole or cut down to the options that the words name.
 * parse_named tries the small parser first and returns null whenever it cannot settle the line,
 * leaving the answer to the whole one. Each subcommand is added by add_command, which ties its
 * options to the argument struct lying beside the parser in command_line. The parsed values are
 * therefore read from that same object, which has to stay alive and in place.
 */
#include "command_line.h"

#include <string>
#include <vector>

#include "voral/version.h"

namespace voral::cli {

namespace {

// What voral --help and a command's own --help say of the command.
struct command_words {
    const char* name;
    const char* description;
    const char* footer;
};

constexpr command_words screen_words{
    "screen",
    "Run the kesto and mirel screens over domain files, a CathDomall file or a chopping table, one row per input",
    "Exit status: 0 every input got a verdict, 1 some input is an ERROR row, 2 usage error\n"
    "or an input list, table or the output could not be read or written.\n"};
constexpr command_words measure_words{
    "measure",
    "Measure every domain of domain files, a CathDomall file or a chopping table over its chain's structure "
    "(TED's size, md5, packing density, normalised Rg, mean pLDDT; compactness; DSSP counts) beside the "
    "chain's kesto and mirel verdicts, one row per domain",
    "Exit status: 0 every domain was measured and screened, 1 some row is an ERROR, 2 usage error\n"
    "or an input list, table or the output could not be read or written.\n"};

std::string version_text() { return std::string("voral ") + voral::version(); }

// A subcommand with its options, where it is built: when it is the one called, or every
// option is (null else: after a subcommand's name the other's is a file's).
template <class Args>
CLI::App* add_command(CLI::App& app, const command_words& words, const named_options& named, std::string_view called,
                      void (*add_options)(option_adder&, Args&), Args& args) {
    // The null goes into screen_app or measure_app, so a caller must test the pointer before
    // asking whether that command was used.
    if (!named.every() && called != words.name) return nullptr;
    CLI::App* command = app.add_subcommand(words.name, words.description);
    if (named.every()) command->set_version_flag("-V,--version", version_text());
    option_adder options(*command, named);
    add_options(options, args);
    command->footer(words.footer);
    return command;
}

}  // namespace

command_line::command_line(const named_options& named, std::string_view called) {
    if (named.every()) app.set_version_flag("-V,--version", version_text());
    app.require_subcommand(1);
    app.footer("See voral(1).");
    screen_app = add_command(app, screen_words, named, called, add_screen_options, screen);
    measure_app = add_command(app, measure_words, named, called, add_measure_options, measure);
}

std::unique_ptr<command_line> parse_named(int argc, const char* const* argv) {
    // Keeps words from being empty, since front() is called on it next.
    if (argc < 2) return nullptr;
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.front() != "screen" && words.front() != "measure") return nullptr;
    const named_options named = named_options::in(words);
    // A named set that amounts to every option would build the whole parser here, so that work is
    // left to the caller.
    if (named.every()) return nullptr;
    auto line = std::make_unique<command_line>(named, words.front());
    try {
        line->app.parse(argc, argv);
    } catch (const CLI::ParseError&) {
        // CLI11 throws requests for help and version as kinds of ParseError too, so they also end
        // up here and print nothing.
        return nullptr;
    }
    return line;
}

}  // namespace voral::cli
