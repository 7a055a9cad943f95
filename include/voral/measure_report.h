#pragma once
// The HTML report of measured domains (`voral measure --report`): one self-contained file
// like the screen's (voral/report.h), with the distributions of avg_plddt, packing_density
// and normed_radius_gyration and TED's thresholds marked on them, a table of the rows, and
// the domain map of the chain chosen in it, each residue shaded by its pLDDT. Rows go to
// the file as they arrive, grouped by chain: the writer holds only the chain it is on.

#include <memory>
#include <string>

#include "voral/measure_rows.h"
#include "voral/report.h"

namespace voral {

namespace pictures {
class page_file;
}

class measure_report_writer {
public:
    // Opens path for writing at once, so that a path that cannot be written is known
    // before anything is measured; throws write_error when it cannot be opened.
    explicit measure_report_writer(std::string path, const report_heading& heading = {});
    measure_report_writer(const measure_report_writer&) = delete;
    measure_report_writer& operator=(const measure_report_writer&) = delete;
    ~measure_report_writer();  // unfinished, removes the file (a regular one: not a pipe)

    // A row, in the run's order. A chain's residues (row.chain_residues) are written once
    // for the rows that share them and follow one another.
    void add(const measure_row& row);
    // Writes the rest of the page and closes the file; throws write_error when the file
    // could not be written whole.
    void finish();

    std::size_t rows() const { return rows_; }

private:
    std::unique_ptr<pictures::page_file> file_;
    std::size_t rows_ = 0;
    // The chain whose rows are being written; null with none or for rows without one.
    std::shared_ptr<const chain_plddt> chain_;
};

}  // namespace voral
