#include "dssp_source.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "voral/mem_stream.h"
#include "voral/dssp_text.h"
#include "voral/getfile.h"
#include "voral/input.h"
#include "voral/text_util.h"

namespace voral::batch {

dssp_place settle_dssp_place(const screen_options& options) {
    if (!options.dssp_dir.empty()) return {options.dssp_dir, "", ""};
    if (!options.dssp_dirs.empty()) return {"", options.dssp_dirs, ""};
    const char* env = std::getenv("VORALDIR");
    if (!env) return {"", "", "VORALDIR is not set and no DSSP folder or directories file was given"};
    // As the screens build it: a trailing '/' stays, an empty VORALDIR gives "/dssp_files".
    return {"", std::string(env) + "/dssp_files", ""};
}

namespace {

std::string find_in_dir(const std::string& code, const std::string& dir) {
    std::string lower = code, upper = code;
    std::transform(lower.begin(), lower.end(), lower.begin(), utol);
    std::transform(upper.begin(), upper.end(), upper.begin(), ltou);
    for (const std::string& c : std::array{code, lower, upper}) {
        std::string path = dir + "/" + c + ".dssp";
        if (QAV_testfile(path)) return path;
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
        out.path = find_in_dir(code, place.dir);
        if (out.path.empty()) {
            out.error = "no DSSP file " + code + ".dssp in " + place.dir;
            return out;
        }
    } else {
        mem_stream msg;
        out.path = QAV_getfile(code, place.dirfile, 4, msg.get());
        if (out.path.empty()) {
            out.error = "no DSSP file for " + code + " found through " + place.dirfile;
            if (const std::string said = one_line(msg.str()); !said.empty())
                out.error += " (" + said + ")";
            return out;
        }
    }
    try {
        out.numbering = read_dssp_numbering_file(out.path);
    } catch (const read_error& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace voral::batch
