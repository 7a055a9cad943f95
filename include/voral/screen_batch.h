#pragma once
// The batch engine behind `voral screen` and the Python module: screens one input (a
// domain description file or one chain of a CathDomall file) into a result row, and
// many inputs with worker threads, rows in input order (voral/input_kinds.h has every
// kind of input and the general form, screen_sources). Nothing here ends the process
// or writes to the standard streams: every failure becomes an ERROR row with its reason.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voral/domain_map.h"
#include "voral/chopping.h"
#include "voral/input.h"
#include "voral/screen_options.h"
#include "voral/verdict.h"

namespace voral {

// The most worker threads a run may ask for (`voral screen -j`, Python's jobs=).
constexpr unsigned max_jobs = 1024;

// "K/N" with 1 <= K <= N, both decimal (no blanks, signs or zero): the shard and shards
// of screen_options.
struct shard_spec {
    unsigned shard = 1;
    unsigned shards = 1;
};
std::optional<shard_spec> parse_shard(std::string_view text);

// One row of output. kesto: pass, fail, error or not_run; mirel: the same and none for
// a file without domains.
struct screen_row {
    std::string input;  // the path as given, or the CathDomall chain name
    std::string code;   // the protein's PDB code ("" when unknown)
    verdict kesto = verdict::not_run;
    verdict mirel = verdict::not_run;
    std::string reason;  // why FAIL or ERROR; under lenient, remarks on what was screened anyway
    // The numbers of the reason, each empty when its screen did not FAIL. kesto: the
    // first small insertion it met, the discontinuous domain in whose gap it stands,
    // their sizes in DSSP positions, and host_size / insertion_size as kesto computes it
    // (single precision) and compares it with 1.6. mirel: the lone domain's segments.
    std::string insertion;
    std::optional<long long> insertion_size;
    std::string host;
    std::optional<long long> host_size;
    std::optional<float> ratio;
    std::optional<int> segments;
    // The number of domains the input holds (0 for none), empty when they could not be
    // read: a table whose every chain has one single-residue domain is read wrong.
    std::optional<int> domains;
    // kesto's ratio for an insertion candidate (a single-run domain that starts a gap of
    // a discontinuous one), PASS rows included: on FAIL the ratio above, else the largest
    // of the candidates it tested; empty when kesto met none. For the report's plot; the
    // command's rows do not show it.
    std::optional<float> candidate_ratio;
    // Under keep_map, the domains placed on the numbering, for every row that got as far
    // as its numbering (ERROR rows for unmatched boundaries included); else empty.
    std::shared_ptr<const domain_map> map;
    // The input's place among all the run's inputs, from 0 (a file of the list, a line of
    // a CathDomall file, a chain of a table), counted over every shard: a shard's rows
    // keep the places they have in the whole run.
    std::size_t place = 0;
    // Every domain screened is a single residue (each segment "n-n" or "n"): what a
    // column that holds no chopping gives ("292" of an nres column). False for an ERROR
    // row and a row without domains.
    bool single_residue_domains = false;
    // Under source_column, the source the row came from as given (a table, a list, a
    // domain file); else empty.
    std::string source;
    bool error() const { return kesto == verdict::error || mirel == verdict::error; }
};

// The structure file of code in a folder of structures, found as --structures finds it
// (the code's own file, else for a chain identifier such as 1cnsA its entry's file, of
// which that chain), without reading it; path "" when the folder has none.
struct structure_file {
    std::string path;
    char chain = '\0';  // '\0': the whole file is the code's
};
structure_file find_structure_file(const std::string& code, const std::string& dir);

// The bytes a row holds on its own: its texts, and under keep_map its map (a numbering
// shared with a cache or with other rows is not counted). What waits to be written is
// bounded by it: a row repeats its input's name, which may be long.
std::size_t held_bytes(const screen_row& row);

// Whether a table's column may be the wrong one: the rows with domains among the first
// 1,000 rows (or the whole table, when shorter), fed in order, all had single-residue
// domains only.
class single_residue_watch {
public:
    static constexpr std::size_t rows_looked_at = 1000;
    void add(const screen_row& row);
    bool doubtful() const { return with_domains_ > 0 && !other_; }

private:
    std::size_t rows_ = 0, with_domains_ = 0;
    bool other_ = false;
};

// One domain description file ("-" for standard input).
screen_row screen_file(const std::string& path, const screen_options& options);

// Many files with jobs worker threads (0: the CPUs the process may run on); rows in input order.
// progress, when given, is called from one thread with the number of rows done.
std::vector<screen_row> screen_many(const std::vector<std::string>& paths, const screen_options& options, unsigned jobs,
                                    const std::function<void(std::size_t)>& progress = {});

// Every chain of a CathDomall file, one row per chain line (a malformed line is an
// ERROR row naming its line), in file order. Throws read_error when the file itself
// cannot be read.
std::vector<screen_row> screen_cath_domall(const std::string& path, const screen_options& options, unsigned jobs,
                                           const std::function<void(std::size_t)>& progress = {});

// The streaming forms of the two above, for inputs by the million: each row goes to
// sink as soon as the rows before it are done, on the calling thread, and only a small
// window of rows is held, the CathDomall file read as it is screened. progress gets
// (inputs done, inputs in the slice or 0 when not counted); for a CathDomall file an
// input is a line that is not blank, comments included.
using row_sink = std::function<void(screen_row&&)>;
using progress_fn = std::function<void(std::size_t done, std::size_t total)>;
void screen_many(const std::vector<std::string>& paths, const screen_options& options, unsigned jobs,
                 const row_sink& sink, const progress_fn& progress = {});
void screen_cath_domall(const std::string& path, const screen_options& options, unsigned jobs, const row_sink& sink,
                        const progress_fn& progress = {});

}  // namespace voral
