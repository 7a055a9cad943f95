#pragma once
// The command line of `voral`: its parser, the subcommands screen and measure, and what
// they read into.

#include <CLI/CLI.hpp>
#include <memory>
#include <string_view>

#include "measure_command.h"
#include "named_options.h"
#include "screen_command.h"

namespace voral::cli {

struct command_line {
    CLI::App app{"voral: screen protein domain assignments (kesto, mirel) by the thousand", "voral"};
    CLI::App* screen_app = nullptr;
    CLI::App* measure_app = nullptr;
    screen_args screen;
    measure_args measure;

    // The parser of the options named, for the subcommand called so (both when
    // named.every(): every option of each; the other subcommand's app is null).
    command_line(const named_options& named, std::string_view called);
    command_line(const command_line&) = delete;
    command_line& operator=(const command_line&) = delete;
};

// The words parsed by a parser of the options they name (the words after the program's
// name: a subcommand, then its own), or null when that parse fails or asks for help or
// the version: then the whole parser, command_line({}, ...), gives CLI11's answer.
std::unique_ptr<command_line> parse_named(int argc, const char* const* argv);

}  // namespace voral::cli
