// The places named for DSSP files, checked before a run: a folder or a directories file
// that is not there would otherwise make every row an ERROR of the same cause.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "dssp_source.h"
#include "voral/screen_batch.h"

namespace voral {

std::string dssp_dir_problem(const std::string& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return "";
    return std::filesystem::exists(dir, ec) ? "not a directory" : "no such directory";
}

std::string dssp_dirs_problem(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return "a directory, not a directories file";
    std::FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return std::strerror(errno);
    std::fclose(f);
    return "";
}

// A $VORALDIR/dssp_files that is not there is left to the rows, as the screens leave it:
// an input without domains still gets its verdict.
std::string numbering_place_problem(const screen_options& options) {
    if (options.numbering.kind != numbering_kind::files) return "";
    return batch::settle_dssp_place(options).error;
}

}  // namespace voral
