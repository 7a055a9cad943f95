#include "dssp_source.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>

#include "voral/mem_stream.h"
#include "voral/dssp_text.h"
#include "voral/getfile.h"
#include "voral/numbering.h"
#include "voral/input.h"
#include "voral/text_util.h"
#include "reasons.h"

namespace voral::batch {

dssp_place settle_dssp_place(const screen_options& options) {
    const read_limits limits{options.max_input_size, read_limits{}.max_line};
    const std::string& structures = options.numbering.structures_dir;
    if (!options.numbering.dssp_dir.empty()) return {options.numbering.dssp_dir, "", "", limits, structures};
    if (!options.numbering.dssp_dirs.empty()) return {"", options.numbering.dssp_dirs, "", limits, structures};
    // Structures alone: the numbering is theirs, and VORALDIR is not asked.
    if (!structures.empty()) return {"", "", "", limits, structures};
    const char* env = std::getenv("VORALDIR");
    if (!env) return {"", "", no_dssp_place(), limits, ""};
    // As the screens build it: a trailing '/' stays, an empty VORALDIR gives "/dssp_files".
    return {"", std::string(env) + "/dssp_files", "", limits, ""};
}

namespace {

// A file to read the numbering from, and the one chain to take from it.
struct numbering_file {
    std::string path;
    char chain = all_chains;
};

// The first of the names (each "%" standing for the code) that reads, the code spelt as
// given, in lower case, then in upper case; when none does, refused holds the first that
// exists but cannot be read ("<path>: <reason>"), a later readable name winning over it.
template <std::size_t N>
std::string find_in_dir(const std::string& code, const std::string& dir, const char* const (&names)[N],
                        std::string& refused) {
    std::string lower = code, upper = code;
    std::transform(lower.begin(), lower.end(), lower.begin(), utol);
    std::transform(upper.begin(), upper.end(), upper.begin(), ltou);
    for (const std::string& c : std::array{code, lower, upper}) {
        for (const char* name : names) {
            const std::string_view pattern(name);
            const std::size_t at = pattern.find('%');
            std::string path = dir + "/" + std::string(pattern.substr(0, at)) + c + std::string(pattern.substr(at + 1));
            if (QAV_testfile(path)) return path;
            if (refused.empty())
                if (const std::string why = unreadable_reason(path); !why.empty()) refused = path + ": " + why;
        }
    }
    return {};
}

// A PDB chain identifier: a PDB code (a digit and three letters or digits) and a chain.
bool is_pdb_chain_id(const std::string& code) {
    return code.size() == 5 && isdigit(static_cast<unsigned char>(code[0])) &&
           std::all_of(code.begin() + 1, code.begin() + 4,
                       [](char c) { return isalnum(static_cast<unsigned char>(c)); }) &&
           isalnum(static_cast<unsigned char>(code[4]));
}

// In a folder: the file of the code itself, else, for a chain identifier, the entry's
// file with only that chain taken.
template <std::size_t N>
numbering_file find_for_code(const std::string& code, const std::string& dir, const char* const (&names)[N],
                             std::string& refused) {
    if (std::string path = find_in_dir(code, dir, names, refused); !path.empty()) return {path, all_chains};
    if (is_pdb_chain_id(code))
        if (std::string path = find_in_dir(code.substr(0, 4), dir, names, refused); !path.empty())
            return {path, code[4]};
    return {};
}

// Where the lookup ends, with out.path and the chain set, or out.error when nothing
// is found.
numbering_file find_numbering_file(const std::string& code, const dssp_place& place, dssp_numbering& out) {
    std::string refused;
    bool refused_structure_file = false;
    numbering_file found;
    std::string not_found;
    if (!place.dir.empty()) {
        found = find_for_code(code, place.dir, dssp_names, refused);
        not_found = no_dssp_in_dir(code, place.dir);
    } else if (!place.dirfile.empty()) {
        mem_stream msg;
        detail::tried_paths tried;
        // The directories file names files by the first four characters of a code: a
        // chain identifier finds its entry's file, of which the chain is taken.
        found.path = detail::lookup_structure_file(code, place.dirfile, 4, msg.get(), false, &refused, &tried);
        if (is_pdb_chain_id(code)) found.chain = code[4];
        if (found.path.empty())
            not_found = no_dssp_through(code, place.dirfile, one_line(msg.str()), tried.first, tried.count);
    }
    if (found.path.empty() && !place.structures.empty()) {
        std::string refused_structure;
        found = find_for_code(code, place.structures, structure_names, refused_structure);
        if (refused.empty()) {
            refused = std::move(refused_structure);
            refused_structure_file = !refused.empty();
        }
        const std::string none = no_structure_in_dir(code, place.structures);
        not_found = not_found.empty() ? none : not_found + "; " + none;
    }
    if (found.path.empty())
        out.error = refused.empty()          ? not_found
                    : refused_structure_file ? unreadable_structure(refused)
                                             : unreadable_dssp(refused);
    return found;
}

}  // namespace

bool read_numbering(dssp_numbering& out, char chain, const std::function<std::vector<brookn>()>& read) {
    try {
        out.numbering = read();
    } catch (const read_error& e) {
        out.error = e.what();
        return false;
    }
    if (std::none_of(out.numbering.begin(), out.numbering.end(), [](const brookn& b) { return !is_break(b); }))
        out.error = empty_numbering(out.path, chain);
    return true;
}

dssp_numbering load_dssp(const std::string& code, const dssp_place& place) {
    dssp_numbering out;
    if (!place.error.empty()) {
        out.error = place.error;
        return out;
    }
    const numbering_file file = find_numbering_file(code, place, out);
    if (file.path.empty()) return out;
    out.path = file.path;
    if (!read_numbering(out, file.chain, [&] { return numbering_in_file(file.path, place.limits, file.chain); }))
        return out;
    static std::atomic<std::uint64_t> readings{0};
    out.serial = ++readings;
    return out;
}

}  // namespace voral::batch

namespace voral {

structure_file find_structure_file(const std::string& code, const std::string& dir) {
    std::string refused;
    const batch::numbering_file found = batch::find_for_code(code, dir, batch::structure_names, refused);
    return {found.path, found.chain};
}

structure_file batch::find_dssp_file(const std::string& code, const std::string& dir) {
    std::string refused;
    const numbering_file found = find_for_code(code, dir, dssp_names, refused);
    return {found.path, found.chain};
}

}  // namespace voral
