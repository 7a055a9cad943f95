#pragma once
// The HTML report of a screening run: one self-contained file (styles, script and data
// inline, nothing fetched) with the verdict counts, plots of kesto's ratios and of the
// domains and segments per chain, a table of the rows and the domain map of the row
// chosen in it. Rows go in as they arrive, to the file in a compact form (JSON arrays,
// deflated), so the writer keeps only one copy of each distinct numbering in memory.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "voral/rdssp.h"
#include "voral/screen_batch.h"

namespace voral {

namespace pictures {
class gzip_base64;
}

// A report file that could not be written: the path and the system's reason.
struct write_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class report_writer {
public:
    // Opens path for writing at once, so that a path that cannot be written is known
    // before any screening; throws write_error when it cannot be opened.
    explicit report_writer(std::string path);
    report_writer(const report_writer&) = delete;
    report_writer& operator=(const report_writer&) = delete;
    ~report_writer();  // unfinished, removes the file

    void add(const screen_row& row);
    // Writes the numberings and the rest of the page and closes the file; throws
    // write_error when the file could not be written whole.
    void finish();

    std::size_t rows() const { return rows_; }

private:
    int numbering_index(const domain_map& map);

    std::string path_;
    std::FILE* out_ = nullptr;
    std::size_t rows_ = 0;
    std::string buffer_;  // rows not yet deflated, taken in large pieces
    std::unique_ptr<pictures::gzip_base64> rows_gz_;
    std::string encoded_;
    // Each distinct numbering once, by the file it came from; rows refer to its index.
    std::unordered_map<std::string, std::vector<int>> by_path_;
    std::vector<std::shared_ptr<const std::vector<brookn>>> numberings_;
    // The index of each shared numbering record met (each worker shares its own copy),
    // held so that an address is not reused while it is known.
    std::unordered_map<const std::vector<brookn>*, std::pair<std::shared_ptr<const std::vector<brookn>>, int>> known_;
};

}  // namespace voral
