#pragma once
// The HTML report of a screening run: one self-contained file (styles, script and data
// inline, nothing fetched) with the verdict counts, plots of kesto's ratios and of the
// domains and segments per chain, a table of the rows and the domain map of the row
// chosen in it. Rows go in as they arrive, to the file in a compact form (JSON arrays),
// so the writer keeps only one copy of each distinct numbering in memory. In a run of the
// engine the report is one of its channels.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "voral/engine.h"
#include "voral/rdssp.h"
#include "voral/screen_batch.h"

namespace voral {

namespace pictures {
class page_file;
}

// A report file that could not be written: the path and the system's reason.
struct write_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The page's title line: what was screened, how, and when. Every text is shown as it
// is given, as data.
struct report_heading {
    std::vector<std::string> inputs;   // the files screened, as named
    std::vector<std::string> options;  // the run's other arguments, as written
    std::string date;                  // when the run began
};

class report_writer {
public:
    // Opens path for writing at once, so that a path that cannot be written is known
    // before any screening; throws write_error when it cannot be opened.
    explicit report_writer(std::string path, const report_heading& heading = {});
    report_writer(const report_writer&) = delete;
    report_writer& operator=(const report_writer&) = delete;
    ~report_writer();  // unfinished, removes the file (a regular one: not a pipe)

    void add(const screen_row& row);

    // The report as a channel of the engine (voral/engine.h): each row formatted on the
    // worker that made it, with what its numbering is known by, and added in order on
    // the calling thread. The writer must outlive the run.
    engine::channel<screen_row> channel();
    // Writes the numberings and the rest of the page and closes the file; throws
    // write_error when the file could not be written whole.
    void finish();

private:
    // What one thread's formatting keeps from row to row: the room and ratios of its rows,
    // and the numberings whose text it has given the writer.
    struct format_state;
    static void format_row(const screen_row& row, std::string& run, format_state& state);
    void add_run(std::string_view run);
    int numbering_index(std::uint64_t key, std::string_view json);

    std::unique_ptr<pictures::page_file> file_;
    bool rows_started_ = false;
    std::string one_row_;                  // add's row formatted, its room kept from row to row
    std::unique_ptr<format_state> state_;  // add's
    // Each distinct numbering once, as the page's JSON of it, with its index; and those
    // texts in index order. Rows refer to the index.
    std::unordered_map<std::string, int> by_text_;
    std::vector<const std::string*> numberings_;
    // The indexes of the numberings met, by what they are known by (a file's reading, a
    // sequential numbering's chain and length): equal numberings of two readings share
    // the index of their text.
    std::unordered_map<std::uint64_t, int> by_key_;
};

}  // namespace voral
