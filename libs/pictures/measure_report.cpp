#include "voral/measure_report.h"

#include <string_view>

#include "measure_report_data.h"
#include "page_file.h"
#include "page_frame.h"
#include "report_assets.h"
#include "report_data.h"

namespace voral {

namespace {

// The page's places for what the writer puts in between the head and the foot, in the
// order they come.
constexpr std::string_view measure_slots[] = {"@THRESHOLDS@", "@CHAINS@"};

std::string_view measure_piece(std::size_t k) {
    return pictures::page_piece(pictures::measure_report_html, measure_slots, k);
}

}  // namespace

measure_report_writer::measure_report_writer(std::string path, const report_heading& heading) {
    pictures::check_page_slots(pictures::measure_report_html, measure_slots);
    file_ = std::make_unique<pictures::page_file>(std::move(path));
    std::string& page = file_->buffer();
    std::string columns;
    pictures::append_measure_columns_json(columns);
    // The screen report's styles, then this page's own.
    const std::string_view styles[] = {pictures::report_css, pictures::measure_report_css};
    pictures::append_page_head(page, "voral measure report", styles, heading, columns);
    page.append(measure_piece(0));
    pictures::append_thresholds_json(page);
    page.append(measure_piece(1));
    page += '[';
}

measure_report_writer::~measure_report_writer() = default;

// The rows are chains, each [chain, [row...]]: a chain's residues are written once, when
// its first row comes, and a row after another of a different chain opens the next.
void measure_report_writer::add(const measure_row& row) {
    if (file_->finished()) throw std::logic_error("measure_report_writer::add after finish");
    std::string& page = file_->buffer();
    if (rows_ > 0 && row.chain_residues == chain_) {
        page += ',';
    } else {
        if (rows_ > 0) page += "]],\n";
        chain_ = row.chain_residues;
        page += '[';
        pictures::append_chain_json(page, chain_.get());
        page += ",[";
    }
    pictures::append_measure_row_json(page, row, chain_.get());
    ++rows_;
    file_->write_if_large();
}

void measure_report_writer::finish() {
    if (file_->finished()) throw std::logic_error("measure_report_writer::finish twice");
    chain_.reset();
    std::string& page = file_->buffer();
    if (rows_ > 0) page += "]]";
    page += ']';
    page.append(measure_piece(2));
    pictures::finish_page(*file_, pictures::measure_report_js);
}

}  // namespace voral
