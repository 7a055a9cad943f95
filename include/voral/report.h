#pragma once
// The HTML report of a screening run: one self-contained file (styles, script and data
// inline, nothing fetched) with the verdict counts, plots of kesto's ratios and of the
// domains and segments per chain, a table of the rows and the domain map of the row
// chosen in it. Rows go in as they arrive, to the file in a compact form (JSON arrays),
// so the writer keeps only one copy of each distinct numbering in memory.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "voral/rdssp.h"
#include "voral/screen_batch.h"

namespace voral {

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

    // The same in steps, so that rows can be formatted on the threads that made them:
    // format_row (safe on any thread) appends a row's text to a run of rows; take_run
    // takes such a run, and add_formatted adds its rows, one a call, in their order.
    static void format_row(const screen_row& row, std::string& run);
    void take_run(std::string_view run);
    void add_formatted(const screen_row& row);
    // Writes the numberings and the rest of the page and closes the file; throws
    // write_error when the file could not be written whole.
    void finish();

    std::size_t rows() const { return rows_; }

private:
    int numbering_index(const domain_map& map);

    std::string path_;
    std::FILE* out_ = nullptr;
    bool remove_unfinished_ = false;  // out_ is a regular file
    std::size_t rows_ = 0;
    std::string buffer_;  // the page not yet written, taken in large pieces
    std::string run_;     // rows formatted elsewhere, from run_at_ on not yet added
    std::size_t run_at_ = 0;
    std::string one_row_;  // add's row formatted, its room kept from row to row
    // Each distinct numbering once, as the page's JSON of it, with its index; and those
    // texts in index order. Rows refer to the index.
    std::unordered_map<std::string, int> by_text_;
    std::vector<const std::string*> numberings_;
    // Numbering records met lately, with their indexes.
    std::vector<std::pair<std::shared_ptr<const std::vector<brookn>>, int>> recent_;
};

}  // namespace voral
