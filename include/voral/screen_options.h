#pragma once
// The options of a screening run (voral/screen_batch.h), in one small record per concern:
// where the numbering comes from, which screens run, what a row carries, how a chopping
// table is read. The front ends (`voral screen`, the Python module) fill them in, parse
// their words with the parsers here and check them with screen_options_problem, so that
// both take the same values and refuse the same ones.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voral/chopping.h"
#include "voral/input.h"

namespace voral {

// Where the residue numbering of a protein comes from. files: its numbering file (DSSP),
// found as numbering_options says. sequential: residue n is at position n, no file read;
// what AlphaFold models and chains numbered 1..N have. A residue number below 1 or with
// an insertion code cannot be sequential, nor one past the chain's residue count where
// the input gives it: the row is an ERROR.
enum class numbering_kind { files, sequential };
inline constexpr std::size_t numbering_kind_count = 2;

// "files", "sequential".
std::string_view numbering_kind_name(numbering_kind kind);
std::optional<numbering_kind> numbering_kind_named(std::string_view name);
// Every name, in order, for a front end's list of choices.
std::vector<std::string> numbering_kind_names();

// Where DSSP files are found, first match wins: dssp_dir (files <code>.dssp, .dssp.gz,
// .cif, .cif.gz or .mmcif, code in any case), else the directories file dssp_dirs, else
// $VORALDIR/dssp_files. structures_dir: a folder of structure files (<code>.cif, .pdb,
// .ent, pdb<code>.ent, each also gzip) whose numbering is the one mkdssp would write;
// with dssp_dir or dssp_dirs it serves the proteins without a DSSP file, alone it is
// the only place (VORALDIR is then not asked).
struct numbering_options {
    numbering_kind kind = numbering_kind::files;
    std::string dssp_dir;
    std::string dssp_dirs;
    std::string structures_dir;
    // Sequential numbering: the most residues a chain may have (its residue count, else
    // the highest residue its domains name). A chain past it is an ERROR row, so that a
    // table cannot ask for a numbering of billions of positions; far above any protein.
    int max_residues = 100000;
    std::size_t cache_proteins = 64;     // DSSP numberings kept per worker (least recently used)
    std::size_t cache_bytes = 8u << 20;  // and at most this many bytes of them per worker
};

// Which screens run, and how strictly an assignment is read.
struct check_options {
    bool kesto = true;
    bool mirel = true;
    bool lenient = false;  // unmatched boundaries, assignments the screens read otherwise:
                           // the verdict as the screens give it, with a remark
};

// What a row carries beside its verdicts.
struct output_options {
    // Give each row the map of its domains on the numbering (screen_row::map), for a
    // report or a picture; off, rows carry none and cost nothing more.
    bool keep_map = false;
    // Give each row the name of the source it came from (screen_row::source), so that
    // rows of several tables can be told apart.
    bool source_column = false;
};

// How chopping tables are read: reading's levels, generic columns and separators, and
// its format unless detect, when the format is recognised from each table's first lines.
struct table_options {
    chopping_options reading;
    bool detect = true;
    // The format given, nothing when it is to be recognised.
    std::optional<chopping_format> given_format() const {
        return detect ? std::nullopt : std::optional<chopping_format>(reading.format);
    }
    void give_format(chopping_format f) {
        reading.format = f;
        detect = false;
    }
};

struct screen_options {
    numbering_options numbering;
    check_options checks;
    output_options output;
    table_options table;
    // Screen only the shard-th (from 1) of shards equal slices of the inputs, by
    // position: the rows of slices 1..shards, concatenated, are the rows of the whole.
    unsigned shard = 1;
    unsigned shards = 1;
    bool null_separated = false;  // lists of domain files: names end with NUL, not a line feed
    // The most bytes taken from one domain or DSSP file, counted after inflation: a file
    // over it is an ERROR row. 0: no bound. Lists and tables are read as streams and
    // have no such bound, only one on the length of their lines.
    std::uint64_t max_input_size = read_limits{}.max_size;
};

// Why a dssp_dir or a dssp_dirs of numbering_options cannot serve, or "" when it can: a
// folder that is not a directory, a directories file that cannot be opened. Callers
// check before a run, so that a misspelt folder is one error, not an ERROR row per input.
std::string dssp_dir_problem(const std::string& dir);
std::string dssp_dirs_problem(const std::string& file);
// The same for the run as a whole: why options, numbering from files, name no place a
// numbering file could come from (no folder or directories file given and VORALDIR not
// set), or "" when there is one or none is needed.
std::string numbering_place_problem(const screen_options& options);

// What screen_options_problem found wrong: the option, the place it names (for the
// folders and the directories file) and why. Each front end words the option by its own
// name ("--dssp" or "dssp"); why is the same for both.
enum class screen_option { screens, dssp_and_dssp_dirs, dssp_dir, dssp_dirs, structures_dir, max_residues };
struct screen_options_fault {
    screen_option option;
    std::string place;
    std::string why;
};
// The first fault of options, in the order above, or nothing: no screen to run, a
// folder of DSSP files and a directories file both given (the one would hide the other),
// a folder or directories file that cannot serve, max_residues below 1. Called before a
// run, so that one mistake is one error, not an ERROR row per input.
std::optional<screen_options_fault> screen_options_problem(const screen_options& options);

// "high,medium" and the like (each of high, medium or med, and low, separated by ','):
// the consensus levels of ted-consensus and ted-domains tables taken; nothing when the
// text is empty or names another word.
struct ted_levels {
    bool high = false;
    bool medium = false;
    bool low = false;
};
std::optional<ted_levels> parse_ted_levels(std::string_view text);
void set_ted_levels(const ted_levels& levels, chopping_options& options);

}  // namespace voral
