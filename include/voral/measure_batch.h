#pragma once
// `voral measure` as a library: every domain of every chain an input gives, measured over
// its chain's structure (voral/measures.h) beside the chain's verdicts, one measure_row a
// domain in input order. The inputs are voral screen's, through the same kinds
// (voral/input_kinds.h). Nothing here ends the process or writes to the standard streams:
// a chain that cannot be measured gives ERROR rows with their reason.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "voral/engine.h"
#include "voral/input_kinds.h"
#include "voral/measure_rows.h"
#include "voral/screen_options.h"

namespace voral {

struct measure_options {
    // How the inputs are read (table, shard, sizes), which screens run, and where files
    // are: numbering.structures_dir, where a chain's structure is found by its id as
    // --structures finds it (mmCIF or PDB, gzip or not; empty: the structure file each
    // domain names, in domain files); numbering.dssp_dir, where its classic DSSP file is
    // found for the counts (empty: none). The screens place the domains on the numbering
    // of the structure they are measured over, whatever numbering says otherwise.
    screen_options screen;
    // Each row gets its chain's residues and their pLDDT (a report's maps).
    bool chain_residues = false;
};

// The rows of one chain of a unit of kind, in the order of its domains: an ERROR row per
// domain (one for the chain when none is known) when its structure cannot be found or
// read or its domains cannot be, naming the file or the line. place is the unit's place
// among the run's inputs.
std::vector<measure_row> measure_chain(const input_kind& kind, unit_chain chain, const measure_options& options,
                                       std::size_t place = 0);

// The rows of a unit of kind, chain by chain; none for a unit that is no input (a comment
// line). place is the unit's place among the run's inputs, which a unit of one chain
// takes (a block of a table's chains knows its chains' own).
std::vector<measure_row> measure_unit(const input_kind& kind, input_unit&& unit, const measure_options& options,
                                      std::size_t place = 0);

using measure_sink = std::function<void(measure_row&&)>;

// Measures every unit of sources with jobs worker threads (0: the CPUs the process may run on) on the
// engine (voral/engine.h): each channel formats a row on the worker that measured it and
// writes the text of a run of rows on the calling thread, in input order, before sink (if
// any) gets those rows. Shards, progress and the bounds on what waits are the engine's.
// Throws read_error when a source cannot be read, after the rows of the units before.
void measure_sources(const std::vector<input_source>& sources, const measure_options& options, unsigned jobs,
                     const std::vector<engine::channel<measure_row>>& channels, const measure_sink& sink,
                     const progress_fn& progress = {});

}  // namespace voral
