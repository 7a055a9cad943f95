#include "rows_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace voral::cli {

namespace {

// Text by its length: a NUL in a name must not cut a row.
void write_text(const std::string& text, std::FILE* out) { std::fwrite(text.data(), 1, text.size(), out); }

}  // namespace

rows_output::rows_output(const std::string& path, std::string header) : header_(std::move(header)) {
    try {
        if (!path.empty()) out_ = file_.emplace(path).stream();
    } catch (const output_error& e) {
        throw run_error{e.what()};
    }
    // Rows come a run at a time, some kilobytes, more than stdio's own buffer holds: a
    // larger one writes them in fewer calls. A terminal keeps its line buffering.
    if (!isatty(fileno(out_))) std::setvbuf(out_, nullptr, _IOFBF, 1u << 16);
}

void rows_output::write(const std::string& rows) {
    if (!header_written_) write_text(header_, out_);
    header_written_ = true;
    write_text(rows, out_);
}

void rows_output::finish(bool whole) {
    if (whole && !header_written_) write(std::string());
    try {
        if (file_ && header_written_) file_->commit();
    } catch (const output_error& e) {
        throw run_error{e.what()};
    }
    if (!file_ && (std::fflush(out_) != 0 || std::ferror(out_)))
        throw run_error{std::string("standard output: ") + std::strerror(errno)};
}

}  // namespace voral::cli
