#include "command_line.h"

#include <string>
#include <vector>

#include "voral/version.h"

namespace voral::cli {

command_line::command_line(const named_options& named, std::string_view called) {
    const bool every = named.every();
    const std::string version_text = std::string("voral ") + voral::version();
    if (every) app.set_version_flag("-V,--version", version_text);
    app.require_subcommand(1);
    app.footer("See voral(1).");
    screen_app = app.add_subcommand(
        "screen",
        "Run the kesto and mirel screens over domain files, a CathDomall file or a chopping table, one row per input");
    if (every || called == "screen") {
        if (every) screen_app->set_version_flag("-V,--version", version_text);
        option_adder screen_options(*screen_app, named);
        add_screen_options(screen_options, screen);
        screen_app->footer(
            "Exit status: 0 every input got a verdict, 1 some input is an ERROR row, 2 usage error\n"
            "or an input list, table or the output could not be read or written.\n");
    }
    measure_app = app.add_subcommand(
        "measure",
        "Measure every domain of domain files, a CathDomall file or a chopping table over its chain's structure "
        "(TED's size, md5, packing density, normalised Rg, mean pLDDT; compactness; DSSP counts) beside the "
        "chain's kesto and mirel verdicts, one row per domain");
    if (every || called == "measure") {
        if (every) measure_app->set_version_flag("-V,--version", version_text);
        option_adder measure_options(*measure_app, named);
        add_measure_options(measure_options, measure);
        measure_app->footer(
            "Exit status: 0 every domain was measured and screened, 1 some row is an ERROR, 2 usage error\n"
            "or an input list, table or the output could not be read or written.\n");
    }
}

std::unique_ptr<command_line> parse_named(int argc, const char* const* argv) {
    if (argc < 2) return nullptr;
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.front() != "screen" && words.front() != "measure") return nullptr;
    const named_options named = named_options::in(words);
    if (named.every()) return nullptr;
    auto line = std::make_unique<command_line>(named, words.front());
    try {
        line->app.parse(argc, argv);
    } catch (const CLI::ParseError&) {
        return nullptr;
    }
    return line;
}

}  // namespace voral::cli
