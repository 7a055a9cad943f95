#pragma once
// `voral screen --viewer-scripts DIR`: a PyMOL and a ChimeraX script for each FAIL row,
// in a folder of the user's choosing, named after the row's input and its place in the run.

#include <cstddef>
#include <string>

#include "voral/screen_batch.h"
#include "voral/viewer_scripts.h"

namespace voral::cli {

// Why dir cannot take the scripts, or "" when it can; a dir that is missing is made
// (with its parents) here, so that a misspelt or read-only folder is one usage error
// before any input is screened.
std::string prepare_script_folder(const std::string& dir);

class viewer_writer {
public:
    // models: under sequential numbering, which reads no file, the --structures folder
    // whose model of a row the scripts open ("" for none).
    viewer_writer(std::string dir, std::string models) : dir_(std::move(dir)), models_(std::move(models)) {}

    // Writes <name>.pml and <name>.cxc for a row that FAILs either screen; other rows
    // are passed by. After the first file that cannot be written it writes no more, and
    // problem() says which file and why.
    void add(const screen_row& row);

    const std::string& problem() const { return problem_; }
    std::size_t rows_written() const { return rows_; }

private:
    std::string dir_;
    std::string models_;
    script_names names_;
    std::string problem_;
    std::size_t rows_ = 0;
};

}  // namespace voral::cli
