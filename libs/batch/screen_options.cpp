// The words of screen_options and the check both front ends make of them before a run.

#include "voral/screen_options.h"

#include <algorithm>
#include <array>

namespace voral {

namespace {

// Indexed by the enumerator's value, so the words must stand in the enum's order. A kind counted
// in numbering_kind_count but given no word here still compiles, with an empty name.
constexpr std::array<std::string_view, numbering_kind_count> numbering_kind_words = {"files", "sequential"};

}  // namespace

std::string_view numbering_kind_name(numbering_kind kind) {
    return numbering_kind_words[static_cast<std::size_t>(kind)];
}

std::optional<numbering_kind> numbering_kind_named(std::string_view name) {
    for (std::size_t k = 0; k < numbering_kind_count; ++k)
        if (numbering_kind_words[k] == name) return static_cast<numbering_kind>(k);
    return std::nullopt;
}

std::vector<std::string> numbering_kind_names() { return {numbering_kind_words.begin(), numbering_kind_words.end()}; }

// Returns the first fault met, so later ones show only once it is mended; nullopt means no fault
// was found.
std::optional<screen_options_fault> screen_options_problem(const screen_options& options) {
    const check_options& c = options.checks;
    const numbering_options& n = options.numbering;
    if (!c.kesto && !c.mirel) return screen_options_fault{screen_option::screens, "", "run at least one screen"};
    if (!n.dssp_dir.empty() && !n.dssp_dirs.empty())
        return screen_options_fault{screen_option::dssp_and_dssp_dirs, "",
                                    "give the folder of DSSP files or the directories file, not both"};
    // The assignment to why sits behind the emptiness test, so a folder that was not given is not
    // examined. An empty answer from the check means no problem.
    if (std::string why; !n.dssp_dir.empty() && !(why = dssp_dir_problem(n.dssp_dir)).empty())
        return screen_options_fault{screen_option::dssp_dir, n.dssp_dir, why};
    if (std::string why; !n.dssp_dirs.empty() && !(why = dssp_dirs_problem(n.dssp_dirs)).empty())
        return screen_options_fault{screen_option::dssp_dirs, n.dssp_dirs, why};
    if (std::string why; !n.structures_dir.empty() && !(why = dssp_dir_problem(n.structures_dir)).empty())
        return screen_options_fault{screen_option::structures_dir, n.structures_dir, why};
    // Tested whatever the numbering kind, so a run on numbering files is refused for a bound of 0
    // too.
    if (n.max_residues < 1) return screen_options_fault{screen_option::max_residues, "", "must be 1 or more"};
    return std::nullopt;
}

std::optional<ted_levels> parse_ted_levels(std::string_view text) {
    if (text.empty()) return std::nullopt;
    ted_levels out;
    // The bound is <= so that a trailing comma yields one more, empty level, which is refused:
    // "high," has size 5 and comes round again at 5, while "high" ends with at 5 past size 4.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view level = text.substr(at, comma - at);
        if (level == "high")
            out.high = true;
        else if (level == "medium" || level == "med")
            out.medium = true;
        else if (level == "low")
            out.low = true;
        else
            return std::nullopt;
        at = comma + 1;
    }
    return out;
}

// Overwrites all three switches, so a level not named is turned off.
void set_ted_levels(const ted_levels& levels, chopping_options& options) {
    options.high = levels.high;
    options.medium = levels.medium;
    options.low = levels.low;
}

}  // namespace voral
