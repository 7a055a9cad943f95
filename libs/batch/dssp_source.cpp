#include "dssp_source.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "voral/mem_stream.h"
#include "voral/dssp_text.h"
#include "voral/getfile.h"
#include "voral/input.h"
#include "voral/text_util.h"
#include "reasons.h"

namespace voral::batch {

dssp_place settle_dssp_place(const screen_options& options) {
    const read_limits limits{options.max_input_size, read_limits{}.max_line};
    if (!options.dssp_dir.empty()) return {options.dssp_dir, "", "", limits};
    if (!options.dssp_dirs.empty()) return {"", options.dssp_dirs, "", limits};
    const char* env = std::getenv("VORALDIR");
    if (!env) return {"", "", no_dssp_place(), limits};
    // As the screens build it: a trailing '/' stays, an empty VORALDIR gives "/dssp_files".
    return {"", std::string(env) + "/dssp_files", "", limits};
}

namespace {

// The first of the names that reads; when none does, refused holds the first that
// exists but cannot be read ("<path>: <reason>"), a later readable name winning over it.
std::string find_in_dir(const std::string& code, const std::string& dir, std::string& refused) {
    std::string lower = code, upper = code;
    std::transform(lower.begin(), lower.end(), lower.begin(), utol);
    std::transform(upper.begin(), upper.end(), upper.begin(), ltou);
    for (const std::string& c : std::array{code, lower, upper}) {
        std::string path = dir + "/" + c + ".dssp";
        if (QAV_testfile(path)) return path;
        if (refused.empty())
            if (const std::string why = unreadable_reason(path); !why.empty()) refused = path + ": " + why;
    }
    return {};
}

}  // namespace

dssp_numbering load_dssp(const std::string& code, const dssp_place& place) {
    dssp_numbering out;
    if (!place.error.empty()) {
        out.error = place.error;
        return out;
    }
    if (!place.dir.empty()) {
        std::string refused;
        out.path = find_in_dir(code, place.dir, refused);
        if (out.path.empty()) {
            out.error = refused.empty() ? no_dssp_in_dir(code, place.dir) : unreadable_dssp(refused);
            return out;
        }
    } else {
        mem_stream msg;
        std::string refused;
        out.path = detail::lookup_structure_file(code, place.dirfile, 4, msg.get(), false, &refused);
        if (out.path.empty()) {
            out.error = refused.empty() ? no_dssp_through(code, place.dirfile, one_line(msg.str()))
                                        : unreadable_dssp(refused);
            return out;
        }
    }
    try {
        out.numbering = read_dssp_numbering_file(out.path, place.limits);
    } catch (const read_error& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace voral::batch
