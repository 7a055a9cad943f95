#pragma once
// Scripts that show a screened row in a molecular viewer: a PyMOL script (.pml) and a
// ChimeraX command file (.cxc) that open the structure, colour each domain, name the
// insertion and host of a kesto FAIL (and the segments of a mirel FAIL) as selections,
// and turn the view to them with the other chains in grey, so that a reviewer sees at
// once what the screens saw. Both are made from the row's domain map
// (output_options::keep_map); the residues are the ones the domain file wrote, so a
// segment the numbering lacks is still selected in the structure.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "voral/domain_map.h"
#include "voral/screen_batch.h"

namespace voral {

// The colours of domains, in order, in every picture of a row: the Okabe-Ito palette
// (safe for the common colour-vision deficiencies) without its black, then again. The
// viewer scripts give the insertion and host of a FAIL two of them of their own.
inline constexpr std::array<std::string_view, 7> domain_palette = {"#E69F00", "#56B4E9", "#009E73", "#F0E442",
                                                                   "#0072B2", "#D55E00", "#CC79A7"};
inline std::string_view domain_colour(std::size_t domain) { return domain_palette[domain % domain_palette.size()]; }

// What a segment of a map covers: the whole structure (ALL), a whole chain (CHAIN c,
// the chain of its first boundary), or its residues from first to last.
enum class segment_cover { all, chain, range };
segment_cover cover_of(const map_segment& s);

// The file a viewer should open for a map: the structure file its assignment names,
// else its numbering's file when that is a structure file (PDB or mmCIF, gzipped or
// not), else "".
std::string viewer_structure_path(const domain_map& map);

// The text of the scripts for a row; a row without a map gets a script that says so
// and does nothing else.
std::string pymol_script(const screen_row& row);
std::string chimerax_script(const screen_row& row);

// Names for the scripts of the rows of one run, each safe as a file name inside one
// folder whatever the row's input says: letters, digits, '.', '-' and '_' only, never
// starting with '.', and never the same name twice in one run (nor two that differ only
// in case, for folders that ignore case). A name depends on the row alone, not on the
// rows before it, so that the shards of a run (--shard), writing into one folder, give
// the names the whole run gives.
class script_names {
public:
    // A stem for the row of input at place (screen_row::place): the last part of the
    // input's path without the domain file's suffixes, made safe and cut to 100 bytes,
    // then "-<place + 1>". A domain file named as f.domains, in lower case and with
    // nothing to make safe, is "f" alone, as no other input can take that stem; named
    // again in one run it is numbered.
    std::string next(std::string_view input, std::size_t place);

private:
    std::unordered_set<std::string> taken_;  // lower case
};

}  // namespace voral
