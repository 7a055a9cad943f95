#include "voral/report.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "report_assets.h"
#include "report_data.h"

namespace voral {

namespace {

// The page's places for what the writer puts in, in the order they come.
constexpr std::string_view page_slots[] = {"@CSS@", "@HEADING@", "@PALETTE@", "@COLUMNS@", "@ROWS@", "@NUMBERINGS@", "@JS@"};

// The page between slot k - 1 and slot k (k = 0: from the start; k = 7: to the end).
std::string_view page_piece(std::size_t k) {
    const std::string_view page = pictures::report_html;
    const std::size_t from = k == 0 ? 0 : page.find(page_slots[k - 1]) + page_slots[k - 1].size();
    const std::size_t to = k == std::size(page_slots) ? page.size() : page.find(page_slots[k]);
    return page.substr(from, to - from);
}

// Rows are written in pieces of about this size, so that a large report is not held whole.
constexpr std::size_t report_flush_bytes = 1u << 18;

}  // namespace

report_writer::report_writer(std::string path, const report_heading& heading)
    : path_(std::move(path)), recent_(4096) {
    for (std::string_view slot : page_slots)
        if (pictures::report_html.find(slot) == std::string_view::npos)
            throw std::logic_error("report page lacks " + std::string(slot));
    out_ = std::fopen(path_.c_str(), "wb");
    if (!out_) throw write_error(path_ + ": " + std::strerror(errno));
    struct stat st;
    remove_unfinished_ = ::fstat(fileno(out_), &st) == 0 && S_ISREG(st.st_mode);
    buffer_.append(page_piece(0));
    buffer_.append(pictures::report_css);
    buffer_.append(page_piece(1));
    pictures::append_heading_json(buffer_, heading.inputs, heading.options, heading.date);
    buffer_.append(page_piece(2));
    pictures::append_palette_json(buffer_);
    buffer_.append(page_piece(3));
    pictures::append_columns_json(buffer_);
    buffer_.append(page_piece(4));
    buffer_ += '[';
}

// A report not finished (the run failed) is no report: the part written goes, unless
// it went to a pipe or a device (/dev/stdout), which is not ours to remove.
report_writer::~report_writer() {
    if (!out_) return;
    std::fclose(out_);
    if (remove_unfinished_) std::remove(path_.c_str());
}

int report_writer::numbering_index(const domain_map& map) {
    // A record met before, most often: each worker shares its copy of a protein's
    // numbering, or of a sequential numbering, between the rows it screens. They are
    // held, so that no address is reused while it is known here, each in a place its
    // address gives.
    const std::vector<brookn>* record = map.numbering.get();
    auto& place = recent_[(reinterpret_cast<std::uintptr_t>(record) >> 4) % recent_.size()];
    if (record && place.first.get() == record) return place.second;
    // Else the numbering by its text: equal numberings, from any file or made for any
    // row (a chopping's sequential numbering is made anew for each), share one entry.
    std::string text;
    pictures::append_numbering_json(text, numbering_of(map));
    const auto [at, added] = by_text_.try_emplace(std::move(text), static_cast<int>(by_text_.size()));
    if (added) numberings_.push_back(&at->first);
    if (record) place = {map.numbering, at->second};
    return at->second;
}

void report_writer::format_row(const screen_row& row, std::string& run) {
    pictures::append_row_fields(run, row);
    run += '\n';  // never in a row's JSON, where a newline is escaped
}

void report_writer::add(const screen_row& row) {
    one_row_.clear();
    format_row(row, one_row_);
    take_run(one_row_);
    add_formatted(row);
}

void report_writer::take_run(std::string_view run) {
    if (run_at_ < run_.size()) throw std::logic_error("report_writer::take_run before the last run's rows were added");
    run_.assign(run);  // a copy: the run's text goes back to the thread that made it
    run_at_ = 0;
}

void report_writer::add_formatted(const screen_row& row) {
    if (!out_) throw std::logic_error("report_writer::add after finish");
    const std::size_t end = run_.find('\n', run_at_);
    if (end == std::string::npos) throw std::logic_error("report_writer::add_formatted without a formatted row");
    if (rows_++) buffer_ += ',';
    buffer_.append(run_, run_at_, end - run_at_);
    run_at_ = end + 1;
    pictures::close_row_json(buffer_, row.map ? numbering_index(*row.map) : -1);
    if (buffer_.size() >= report_flush_bytes) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
        buffer_.clear();
    }
}

void report_writer::finish() {
    if (!out_) throw std::logic_error("report_writer::finish twice");
    buffer_ += ']';
    buffer_.append(page_piece(5));
    buffer_ += '[';
    for (std::size_t k = 0; k < numberings_.size(); ++k) {
        if (k) buffer_ += ",\n";
        buffer_ += *numberings_[k];
    }
    buffer_ += ']';
    buffer_.append(page_piece(6));
    buffer_.append(pictures::shared_js);
    buffer_.append(pictures::report_js);
    buffer_.append(page_piece(7));
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
    bool written = std::fflush(out_) == 0 && !std::ferror(out_);
    written = std::fclose(out_) == 0 && written;
    const int error = errno;
    out_ = nullptr;
    if (!written) throw write_error(path_ + ": " + std::strerror(error));
}

}  // namespace voral
