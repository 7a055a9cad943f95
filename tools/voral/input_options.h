#pragma once
// The options `voral screen` and `voral measure` share, declared once: their inputs
// (domain files and every input kind's option), how a chopping table is read, the
// folders of structures and DSSP files, the screens, workers, shards, the output and its
// format, the report; and their reading into the library's screen_options.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_errors.h"
#include "option_adder.h"
#include "voral/input_kinds.h"
#include "voral/report.h"
#include "voral/screen_options.h"

namespace voral::cli {

struct input_args {
    std::vector<std::string> files;
    // The file given to each kind's option (--files-from, --cath-domall, ...), by kind.
    std::vector<std::string> sources = std::vector<std::string>(input_kinds().size());
    bool null_separated = false;
    std::string max_input_size = "256M";
    bool kesto = false;
    bool mirel = false;
    std::string dssp_dir;
    std::string structures_dir;
    unsigned jobs = 0;
    std::string shard = "1/1";
    std::string format = "tsv";
    std::string output;
    std::string report;
    bool quiet = false;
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

// What a command says its shared options do, where the commands differ.
struct input_option_words {
    std::string dssp;                  // --dssp DIR
    std::string structures;            // --structures DIR
    std::string report;                // --report FILE
    std::vector<std::string> formats;  // --format's names, the first the default
    std::string format;                // --format
};

// Declares the shared options on command, into a. Returns --dssp's option, which a
// command's own options may exclude.
option_ref add_input_options(option_adder& command, input_args& a, const input_option_words& words);

// A size in bytes, "0" for no bound, with an optional K, M or G (powers of 1024).
std::optional<std::uint64_t> parse_size(std::string_view text);

// The sources of the run: the domain files given as arguments, then the file of each
// kind's option. A kind whose inputs are its own file's (a table) goes alone.
std::vector<input_source> sources_of(const input_args& a);

// The kind whose own options are group (input_kind::own_options), and whether a source
// of it is given.
const input_kind& owner_of(std::string_view group);
bool owner_given(const input_args& a, std::string_view group);

// The run's options for its inputs: the screens asked for (both without either), the
// folders, the shard, the list's separator, the input size bound, the chopping table's
// reading, the source column. Throws usage_error naming the option at fault.
void set_input_options(const input_args& a, screen_options& options);

// The options checked before any input is read, as the library checks them, each named
// as the commands spell it.
void check_options(const screen_options& options);

// The options of chopping tables, checked before anything is read.
void set_chopping_options(const input_args& a, screen_options& options);

// Outputs that would write over an input or over each other are refused before anything
// is written: the table's file or standard output (when the rows go there), the report's.
void check_outputs(const input_args& a, const std::vector<input_source>& sources, const screen_options& options);

// The report's title line: the inputs, the other options given and the date.
report_heading heading_of(const input_args& a);

// Every option given but the inputs, as "--name" and its values, in the order of --help.
std::vector<std::string> options_given(const CLI::App& command);

}  // namespace voral::cli
