// voral: the package's command for people and pipelines. Its subcommand `screen` runs
// the small-insertion (kesto) and single-domain (mirel) screens over many domain
// description files or a CathDomall file, one row per input, with reasons
// (screen_command.cpp); `measure` gives TED's measures of each of their domains
// (measure_command.cpp).

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "command_line.h"

namespace {

using namespace voral::cli;

// Help ends with exactly one line feed, whatever the CLI11 version makes of the footer.
int print_help(const CLI::App& app, const CLI::ParseError& e) {
    // CLI11 reports a request for help as an exception, and its name tells the plain form from the
    // one that spells out the subcommands as well.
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

int run(command_line& line, bool measuring) {
    if (measuring) {
        line.measure.given = options_given(*line.measure_app);
        return run_measure(line.measure);
    }
    line.screen.given = options_given(*line.screen_app);
    return run_screen(line.screen);
}

}  // namespace

int main(int argc, char** argv) {
    const bool measuring = argc > 1 && std::strcmp(argv[1], "measure") == 0;
    const auto fail = [measuring](const std::string& message) {
        return measuring ? usage(message, "measure", measure_usage) : usage(message);
    };
    // CLI11 would call a misspelt command a missing one.
    if (argc > 1 && argv[1][0] != '-' && std::strcmp(argv[1], "screen") != 0 && !measuring)
        return usage(std::string("unknown command '") + argv[1] + "'");
    std::unique_ptr<command_line> line = parse_named(argc, argv);
    if (!line) {
        line = std::make_unique<command_line>(voral::cli::named_options{}, argc > 1 ? argv[1] : "");
        try {
            line->app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            if (e.get_name() == "CallForHelp" || e.get_name() == "CallForAllHelp") return print_help(line->app, e);
            if (e.get_exit_code() == 0) return line->app.exit(e);  // --version: standard output
            return fail(e.what());
        }
    }
    try {
        return run(*line, measuring);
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
