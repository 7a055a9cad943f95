#pragma once
// The kinds of input the batch engine screens. A kind is a reader that cuts its source
// (a file, or "-" for standard input) into units, and a screen that turns one unit into
// a row. `voral screen` makes a command-line option of every kind and the Python module
// a kind= name of it, so a new kind is a reader and one entry in input_kinds().

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "voral/rdssp.h"
#include "voral/screen_batch.h"

namespace voral {

namespace engine {
template <class Row>
struct channel;
}
namespace batch {
struct table_block;  // libs/batch/chopping_units.h
}

// One unit of a source: a domain file's path, or a line of a table, with the number of
// its line in the source (0 for a source that is the unit itself).
struct input_unit {
    std::string text;
    std::size_t line = 0;
    std::string error;  // the reader's complaint about this unit: an ERROR row says it
    // The block of a chopping table's lines this unit is, as the table's reader cut it
    // (a block of whole chains, read by its kind's screen on a worker); null for the others.
    std::shared_ptr<batch::table_block> block;
};

// Cuts a source into units, in order, one per call; nothing at the end. Throws
// read_error when the source cannot be read, or holds a line far longer than any the
// kind can have.
class unit_reader {
public:
    virtual ~unit_reader() = default;
    virtual std::optional<input_unit> next() = 0;
};

// The DSSP numbering of one protein, or why there is none (error not empty).
struct dssp_numbering {
    std::string path;
    std::vector<brookn> numbering;
    std::string error;
    // Which reading of a file this is, so that rows can share it without comparing it:
    // equal serials are one numbering. 0: not counted (compare the numbering itself).
    std::uint64_t serial = 0;
};

namespace batch {
class recent_numberings;
class sequential_records;
}  // namespace batch

// The numbering of a protein by its code: a worker's cache in front of the DSSP files;
// and the records through which the maps of its rows share numberings (under keep_map),
// none when not given: the numberings of the proteins the worker met last, its own, and
// the sequential numberings by length, of the whole run.
struct numbering_lookup {
    std::function<const dssp_numbering&(const std::string& code)> find;
    std::shared_ptr<batch::recent_numberings> recent = {};
    std::shared_ptr<batch::sequential_records> sequential = {};

    numbering_lookup() = default;
    template <class F>
    requires std::is_invocable_r_v<const dssp_numbering&, F&, const std::string&> numbering_lookup(F f)
        : find(std::move(f)) {}  // NOLINT: a function is a lookup without records
    const dssp_numbering& operator()(const std::string& name) const { return find(name); }
};

// The lookups of count workers over the DSSP files options name (dssp_dir, dssp_dirs,
// structures_dir, else $VORALDIR/dssp_files, settled once for all), each with a cache
// of its own: one lookup serves one thread at a time. Their sequential records are one.
std::vector<numbering_lookup> numbering_lookups(const screen_options& options, unsigned count);

// A unit's chain as `voral measure` takes it: its domains, read once, and what the kind's
// screen_chain takes to screen them (the unit's parsed record).
struct unit_chain {
    std::string input;                // a screened row's input: the path, or the chain's name
    std::string code;                 // the chain's id, by which its structure is found ("A0A009DWL0", "1cnsA")
    std::vector<domain_loc> domains;  // ids as the input gives them, or <chain>_NN
    std::string error;                // why no domain could be read (naming the file or the line); then none
    std::any parsed;
    std::size_t place = 0;  // among the run's inputs
};

struct input_kind {
    std::string_view name;        // the option without its "--", and Python's kind=
    std::string_view value_name;  // what the option's value is: "FILE", "LIST"
    std::string_view help;        // one line for --help
    bool alone;                   // its units are the run's own: no other source goes with it
    std::unique_ptr<unit_reader> (*open)(const std::string& source, const screen_options& options);
    // The rows of a unit, appended to out, each with its place among the run's inputs:
    // none for a unit that is no input (a comment line), one for most, and one a chain
    // for a block of a table's chains. place is the unit's own, which a row of one
    // input takes.
    void (*screen)(input_unit&& unit, std::size_t place, const numbering_lookup& lookup, const screen_options& options,
                   std::vector<screen_row>& out);
    // The chains of a unit for `voral measure`, appended to out as screen's rows are, each
    // with its place; and the row screen gives such a chain, against lookup's numbering.
    void (*chains)(input_unit&& unit, std::size_t place, const screen_options& options, std::vector<unit_chain>& out);
    screen_row (*screen_chain)(const unit_chain& chain, const numbering_lookup& lookup, const screen_options& options);
    // The options that go with this kind alone, screen_options' concern they fill ("table"
    // for a chopping table), for a front end to refuse them without it; empty for none.
    std::string_view own_options = {};
};

// Every kind.
std::span<const input_kind> input_kinds();

// The kind of that name, or nullptr.
const input_kind* input_kind_named(std::string_view name);

// Domain description files, the kind `voral screen` takes as its arguments; and the
// other kinds by name, for the calls made for one of them.
const input_kind& domain_file_kind();
const input_kind& cath_domall_kind();
const input_kind& choppings_kind();

// A source and its kind.
struct input_source {
    const input_kind* kind;
    std::string path;
};

// Screens the units of sources, one after another, with jobs worker threads (0: the CPUs
// the process may run on), each row to sink in input order on the calling thread; only a small
// window of rows and units is held, whatever the sources' size. progress gets (units
// done, units in the run), the second 0 when the sources were not counted beforehand:
// they are counted only for a shard or a progress line, and standard input never is
// (a shard of it is read into memory). Throws read_error when a source cannot be read,
// after the rows of the units before the failure.
void screen_sources(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
                    const row_sink& sink, const progress_fn& progress = {});

// The same with rows as text, for a caller that writes them (`voral screen`): each
// channel (voral/engine.h) formats a row on the worker thread that screened it, on
// several threads at once, and writes, on the calling thread and in input order, the
// text of a run of rows before the sink gets those rows. The formatting then takes no
// time of the thread that reads the sources and delivers the rows.
void screen_sources(const std::vector<input_source>& sources, const screen_options& options, unsigned jobs,
                    const std::vector<engine::channel<screen_row>>& channels, const row_sink& sink,
                    const progress_fn& progress = {});

}  // namespace voral
