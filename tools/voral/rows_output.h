#pragma once
// The files a command's run writes: its table, to -o FILE or standard output, and its
// report, each opened before any input is read and put in place when the run ends.

#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "command_errors.h"
#include "output_files.h"
#include "voral/screen_batch.h"

namespace voral::cli {

// The table: to path (written beside it and put in place at the end; "" for standard
// output), its header line going out with the first rows, so that an input that cannot
// be read leaves no table behind, or at the end when there is no row.
class rows_output {
public:
    // Throws run_error when path cannot be readied.
    rows_output(const std::string& path, std::string header);
    // A run of rows' text, after the header.
    void write(const std::string& rows);
    // The run's end: with whole (every input was read), a table without rows still gets
    // its header; the file is put in place, or standard output flushed. Throws run_error.
    void finish(bool whole);

private:
    std::optional<output_file> file_;
    std::FILE* out_ = stdout;
    std::string header_;
    bool header_written_ = false;
};

// Runs run with a progress line on standard error when it is a terminal (unless quiet),
// then puts the table in place. A source that cannot be read (read_error) stops the run:
// the rows before it are kept (with no row yet, no table is left), and run_error says it.
void run_into(rows_output& table, bool quiet, const std::function<void(const progress_fn&)>& run);

// A report file and its writer (report_writer, measure_report_writer), opened at once so
// that a path that cannot be written is a usage error, not a run thrown away at its end.
// The file outlives its writer, which removes what it wrote when it is not finished.
template <class Writer>
class report_output {
public:
    template <class... Args>
    void open(const std::string& path, Args&&... args) {
        try {
            file_.emplace(path);
            writer_.emplace(file_->write_path(), std::forward<Args>(args)...);
        } catch (const std::runtime_error& e) {  // output_error, write_error
            throw usage_error{"--report " + std::string(e.what())};
        }
    }
    explicit operator bool() const { return writer_.has_value(); }
    Writer* operator->() { return &*writer_; }
    // The report whole and in place; run_error when it cannot be.
    void finish() {
        if (!writer_) return;
        try {
            writer_->finish();
            file_->commit();
        } catch (const std::runtime_error& e) {  // write_error, output_error
            throw run_error{e.what()};
        }
    }

private:
    std::optional<output_file> file_;
    std::optional<Writer> writer_;
};

}  // namespace voral::cli
