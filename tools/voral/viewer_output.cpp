#include "viewer_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace voral::cli {

namespace {

// A script file, replaced when it is there from an earlier run. A symbolic link in its
// place is refused rather than followed: the folder holds what the run writes.
std::string write_script(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return path + ": " + std::strerror(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text; the loop sends the rest.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before close, which may change errno; a return of 0 sets none, hence EIO.
            const int e = n < 0 ? errno : EIO;
            ::close(fd);
            return path + ": " + std::strerror(e);
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) return path + ": " + std::strerror(errno);
    return "";
}

// The row with the model found for it in models, when its assignment names no
// structure file: the scripts then open that.
screen_row with_model(const screen_row& row, const std::string& models) {
    if (models.empty() || !row.map || !row.map->structure_path.empty()) return row;
    const structure_file found = find_structure_file(row.code, models);
    if (found.path.empty()) return row;
    domain_map map = *row.map;
    map.structure_path = found.path;
    map.structure_chain = found.chain;
    screen_row out = row;
    out.map = std::make_shared<const domain_map>(std::move(map));
    return out;
}

}  // namespace

std::string prepare_script_folder(const std::string& dir) {
    namespace fs = std::filesystem;
    if (dir.empty()) return "no folder named";
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        // A false return without an error means the folder already exists, which is fine.
        if (!fs::create_directories(dir, ec) && ec) return "cannot be made: " + ec.message();
    }
    if (!fs::is_directory(dir, ec)) return "not a directory";
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::string("cannot be written: ") + std::strerror(errno);
    return "";
}

void viewer_writer::add(const screen_row& row) {
    if (!problem_.empty() || (row.kesto != verdict::fail && row.mirel != verdict::fail)) return;
    const std::string stem = dir_ + "/" + names_.next(row.input, row.place);
    const screen_row shown = with_model(row, models_);
    problem_ = write_script(stem + ".pml", pymol_script(shown));
    if (problem_.empty()) problem_ = write_script(stem + ".cxc", chimerax_script(shown));
    if (problem_.empty()) ++rows_;
}

}  // namespace voral::cli
