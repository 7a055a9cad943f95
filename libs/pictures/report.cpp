#include "voral/report.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "report_assets.h"
#include "gzip_base64.h"
#include "report_data.h"

namespace voral {

namespace {

// The page's places for what the writer puts in, in the order they come.
constexpr std::string_view page_slots[] = {"@CSS@", "@ROWS@", "@NUMBERINGS@", "@JS@"};

// The page between slot k - 1 and slot k (k = 0: from the start; k = 4: to the end).
std::string_view page_piece(std::size_t k) {
    const std::string_view page = pictures::report_html;
    const std::size_t from = k == 0 ? 0 : page.find(page_slots[k - 1]) + page_slots[k - 1].size();
    const std::size_t to = k == std::size(page_slots) ? page.size() : page.find(page_slots[k]);
    return page.substr(from, to - from);
}

// Rows are deflated in members of about this size: large enough to deflate well, small
// enough not to hold much of a large report.
constexpr std::size_t report_flush_bytes = 1u << 20;

}  // namespace

report_writer::report_writer(std::string path)
    : path_(std::move(path)), rows_gz_(std::make_unique<pictures::gzip_base64>()) {
    for (std::string_view slot : page_slots)
        if (pictures::report_html.find(slot) == std::string_view::npos)
            throw std::logic_error("report page lacks " + std::string(slot));
    out_ = std::fopen(path_.c_str(), "wb");
    if (!out_) throw write_error(path_ + ": " + std::strerror(errno));
    buffer_.append(page_piece(0));
    buffer_.append(pictures::report_css);
    buffer_.append(page_piece(1));
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_ = "[";
}

// A report not finished (the run failed) is no report: the part written goes.
report_writer::~report_writer() {
    if (!out_) return;
    std::fclose(out_);
    std::remove(path_.c_str());
}

int report_writer::numbering_index(const domain_map& map) {
    // A record met before, most often; else an equal numbering of the same file; else new.
    if (const auto at = known_.find(map.numbering.get()); at != known_.end()) return at->second.second;
    std::vector<int>& same_path = by_path_[map.numbering_path];
    int index = -1;
    for (int k : same_path)
        if (*numberings_[static_cast<std::size_t>(k)] == numbering_of(map)) {
            index = k;
            break;
        }
    if (index < 0) {
        numberings_.push_back(map.numbering ? map.numbering : std::make_shared<const std::vector<brookn>>());
        index = static_cast<int>(numberings_.size() - 1);
        same_path.push_back(index);
    }
    if (map.numbering) known_.emplace(map.numbering.get(), std::pair{map.numbering, index});
    return index;
}

void report_writer::add(const screen_row& row) {
    if (!out_) throw std::logic_error("report_writer::add after finish");
    if (rows_++) buffer_ += ',';
    pictures::append_row_json(buffer_, row, row.map ? numbering_index(*row.map) : -1);
    if (buffer_.size() >= report_flush_bytes) {
        rows_gz_->add_member(buffer_, encoded_);
        std::fwrite(encoded_.data(), 1, encoded_.size(), out_);
        buffer_.clear();
        encoded_.clear();
    }
}

void report_writer::finish() {
    if (!out_) throw std::logic_error("report_writer::finish twice");
    buffer_ += ']';
    rows_gz_->add_member(buffer_, encoded_);
    buffer_ = std::move(encoded_);
    buffer_.append(page_piece(2));
    buffer_ += '[';
    for (std::size_t k = 0; k < numberings_.size(); ++k) {
        if (k) buffer_ += ",\n";
        pictures::append_numbering_json(buffer_, *numberings_[k]);
    }
    buffer_ += ']';
    buffer_.append(page_piece(3));
    buffer_.append(pictures::report_js);
    buffer_.append(page_piece(4));
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
    bool written = std::fflush(out_) == 0 && !std::ferror(out_);
    written = std::fclose(out_) == 0 && written;
    const int error = errno;
    out_ = nullptr;
    if (!written) throw write_error(path_ + ": " + std::strerror(error));
}

}  // namespace voral
