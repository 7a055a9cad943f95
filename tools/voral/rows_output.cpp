#include "rows_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "progress.h"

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

void run_into(rows_output& table, bool quiet, const std::function<void(const progress_fn&)>& run) {
    progress_line progress(stderr);
    const progress_fn on_progress =
        !quiet && isatty(STDERR_FILENO)
            ? progress_fn([&](std::size_t done, std::size_t total) { progress.update(done, total); })
            : progress_fn();
    std::optional<std::string> unreadable;
    try {
        run(on_progress);
    } catch (const read_error& e) {
        unreadable = e.what();
    }
    progress.clear();
    table.finish(!unreadable);
    if (unreadable) throw run_error{*unreadable};
}

}  // namespace voral::cli
