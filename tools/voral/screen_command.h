#pragma once
// `voral screen`: the kesto and mirel screens of every input, one row per input, with
// reasons (voral/screen_batch.h does the work).

#include <optional>
#include <string>

#include "input_options.h"

namespace voral::cli {

inline constexpr const char* screen_usage =
    "usage: voral screen [options] FILE...\n"
    "       voral screen [options] --files-from LIST\n"
    "       voral screen [options] --cath-domall FILE\n"
    "       voral screen [options] --choppings FILE [--chopping-format NAME]\n";

// screen's arguments: those it shares with measure, then its own.
struct screen_args : input_args {
    bool lenient = false;
    std::string dssp_dirs;
    std::string only;                           // the rows the table keeps: all when empty
    std::optional<std::string> viewer_scripts;  // folder for the scripts of FAIL rows
    std::string numbering = "files";
    int max_residues = screen_options{}.numbering.max_residues;
};

void add_screen_options(option_adder& screen, screen_args& a);

// The run: its exit status, 0 when every input got a verdict, 1 when some input is an
// ERROR row. Throws usage_error for a command line the run refuses and run_error for a
// list or an output that cannot be read or written.
int run_screen(const screen_args& a);

}  // namespace voral::cli
